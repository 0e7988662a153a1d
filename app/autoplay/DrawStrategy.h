#pragma once
// Draw mechanics: the hint runs along the targets in list order. The finger draws one stroke
// through them in that order, in small steps so that every frame's point lies on the way.
#include "app/autoplay/MechanicStrategy.h"

namespace App::Autoplay {

class DrawStrategy : public MechanicStrategy {
public:
    // Pixels the finger moves a frame at most.
    static constexpr float kStep = 20;

    std::string_view Name() const override { return "draw"; }
    std::optional<std::string> Act(const HintView& hint, Engine::InputSimulator& input) override;
};

}  // namespace App::Autoplay
