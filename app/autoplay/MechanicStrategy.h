#pragma once
// How the autoplay driver acts on one kind of mechanic: given where the hint points, it scripts
// the player's input for one action, using only what a player could see there (visible, enabled
// pieces). A new mechanic gets a strategy of its own, registered with the driver under its
// MechanicType.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/InputSimulator.h"
#include "game/Scripts/Utilities/HintUtilities/HintModule.h"

namespace App::Autoplay {

// Where the hint points, as the player sees it.
struct HintView {
    // The hint as the level holds it (one position or a path), in world units.
    PelliquinStudio::Scripts::Utilities::HintUtilities::HintModule Hint;
    // The pointer's target on screen, in pixels from the bottom-left.
    Engine::Vector2 Screen;
};

class MechanicStrategy {
public:
    virtual ~MechanicStrategy() = default;
    virtual std::string_view Name() const = 0;
    // Scripts one action and says what it did ("tap at (540, 1200)"); nothing when there is
    // nothing to act on at the hint yet.
    virtual std::optional<std::string> Act(const HintView& hint, Engine::InputSimulator& input) = 0;
};

}  // namespace App::Autoplay
