#pragma once
// Erase levels: the hint rubs over a cover; the player rubs that cover away, and every cover that
// looks like it (the same image), in one stroke, the finger held below the eraser by the
// surface's offset so the brush passes over every part of each cover. A cover rubbed with a tool
// (drag-erase) is rubbed alone, the stroke starting with a press on its tool.
#include <vector>

#include "app/autoplay/MechanicStrategy.h"

class ScratchCardManager;

namespace App::Autoplay {

class EraseStrategy : public MechanicStrategy {
public:
    std::string_view Name() const override { return "erase"; }
    std::optional<std::string> Act(const HintView& hint, Engine::InputSimulator& input) override;

    // The hint path's middle, in world units; nothing for a hint without a path.
    static std::optional<Engine::Vector3> PathCentre(const HintView& hint);
    // Screen points of a finger whose scratch point sweeps the cover of a surface in rows, the
    // rows as far apart as the brush allows, reaching its edges.
    static std::vector<Engine::Vector2> RubPath(const ::ScratchCardManager& surface);
};

}  // namespace App::Autoplay
