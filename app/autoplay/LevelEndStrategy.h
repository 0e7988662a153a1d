#pragma once
// The level-end screens, answered as a player who goes on with the main series: on the win panel
// the next control, on the lose panel the retry control, and on the hard-level offer the
// no-thanks control. It presses the control bound to the level flow's operation, once it is
// visible, enabled and in front, and presses a screen once: the next level's start hides it.
#include "app/autoplay/ScreenStrategy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace App::Autoplay {

class LevelEndStrategy : public ScreenStrategy {
public:
    std::string_view Name() const override { return "level end"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;

private:
    // The screen pressed last, while it stays shown.
    Engine::Ref<Engine::GameObject> _pressed;
};

}  // namespace App::Autoplay
