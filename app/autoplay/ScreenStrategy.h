#pragma once
// How the autoplay driver answers a screen that opens over the level road (an offer, a reward, a
// notice): it looks at what is open and, as a player would, presses one of its visible, enabled
// buttons through the input simulator. The driver asks its screen strategies before anything else
// each frame, since an open screen holds level input. A feature's screens get a strategy of their
// own, added to the driver.
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputSimulator.h"

namespace App::Autoplay {

class ScreenStrategy {
public:
    virtual ~ScreenStrategy() = default;
    virtual std::string_view Name() const = 0;
    // Scripts one press and says what it did; nothing when none of its screens is open.
    virtual std::optional<std::string> Act(Engine::InputSimulator& input) = 0;
    // The player is taken up by what a press opened (a video playing) and touches nothing else;
    // asked once a frame, before Act.
    virtual bool Holds() { return false; }
    // The press Act scripted last takes the player away from the level in play to another (a
    // chapter chosen); asking clears it.
    virtual bool LeftTheLevel() { return false; }
};

}  // namespace App::Autoplay
