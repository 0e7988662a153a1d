#pragma once
// Drag mechanics: the hint runs from the draggable to its box. The finger picks up the draggable
// it finds there and carries it so that the draggable, which hangs above the finger by its
// offset (or slides on its line without one), ends over the box; then it lets go.
#include "app/autoplay/MechanicStrategy.h"

namespace App::Autoplay {

class DragStrategy : public MechanicStrategy {
public:
    // Frames the finger takes to carry the draggable, and holds it over the box before letting go.
    static constexpr int kCarryFrames = 24;
    static constexpr int kSettleFrames = 4;

    std::string_view Name() const override { return "drag"; }
    std::optional<std::string> Act(const HintView& hint, Engine::InputSimulator& input) override;
};

}  // namespace App::Autoplay
