#pragma once
// Tap mechanics (tap, tap-rotate, find-difference): one tap on the visible, enabled button under
// the hint.
#include "app/autoplay/MechanicStrategy.h"

namespace App::Autoplay {

class TapStrategy : public MechanicStrategy {
public:
    std::string_view Name() const override { return "tap"; }
    std::optional<std::string> Act(const HintView& hint, Engine::InputSimulator& input) override;

    // The frontmost UI graphic under the point belongs to a button a player can press now.
    static bool EnabledButtonAt(Engine::Vector2 screen);
    // A tap on the centre of a control's rectangle when a player can press it there now; says
    // where ("tap at (540, 1100)").
    static std::optional<std::string> TapControl(const Engine::Component* control, Engine::InputSimulator& input);
};

}  // namespace App::Autoplay
