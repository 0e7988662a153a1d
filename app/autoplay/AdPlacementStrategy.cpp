/*
 * Taps the current level's ad placement once, at the centre of its rectangle on screen. Act runs
 * through a chain of conditions and returns nothing at the first that does not hold, so it can be
 * asked again on a later frame until they all do. The level is remembered when the tap is sent,
 * which is what stops a second one.
 */
#include "app/autoplay/AdPlacementStrategy.h"

#include <cmath>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/AdPlacement/GadsmeCustomInteraction.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"

namespace App::Autoplay {

std::optional<std::string> AdPlacementStrategy::Act(Engine::InputSimulator& input) {
    using namespace PelliquinStudio::Scripts;
    if (!LevelBehaviour::AdPlacementsShown() || !Platform::Sdk::GadsmeSDK::IsInitialized()) return std::nullopt;
    const GameManager* hub = GameManager::Instance();
    LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    LevelBehaviour* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level || level == _tapped.Get() || level->IsLevelCompleted() || InputController::IsInputDeactivated())
        return std::nullopt;
    const auto* placement = level->GetComponentInChildren<Utilities::AdPlacement::GadsmeCustomInteraction>();
    const auto* rect = placement ? placement->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    // Only once it is what the player sees there: no loading screen or panel in front.
    const Engine::Vector2 at = rect->ScreenRect().center();
    const Engine::EventSystem* events = Engine::EventSystem::current();
    const std::vector<Engine::RaycastResult> hits = events ? events->RaycastAll(at) : std::vector<Engine::RaycastResult>{};
    // The first hit must be the placement's own object; a hit on another object in front, even a
    // child of it, puts the tap off.
    if (hits.empty() || hits.front().gameObject.Get() != placement->gameObject()) return std::nullopt;
    // Set only here, after every check has passed: a level turned away earlier still gets its tap
    // later.
    _tapped = Engine::Ref<LevelBehaviour>(level);
    input.Tap(at);
    return "ad placement: tap at (" + std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")";
}

}  // namespace App::Autoplay
