#include "app/autoplay/TapStrategy.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/Behaviours/CustomButton.h"

namespace App::Autoplay {

bool TapStrategy::EnabledButtonAt(Engine::Vector2 screen) {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) return false;
    const auto hits = events->RaycastAll(screen);
    if (hits.empty()) return false;
    // The press goes to the frontmost graphic; its own or an ancestor's button takes it.
    Engine::GameObject* hit = hits.front().gameObject.Get();
    const Engine::Button* button = hit ? hit->GetComponentInParent<Engine::Button>() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    // The game's own buttons are switched by their own flag as well.
    const auto* custom = dynamic_cast<const PelliquinStudio::Scripts::CustomButton*>(button);
    return !custom || custom->isEnabled;
}

std::optional<std::string> TapStrategy::Act(const HintView& hint, Engine::InputSimulator& input) {
    if (!EnabledButtonAt(hint.Screen)) return std::nullopt;
    input.Tap(hint.Screen);
    return "tap at (" + std::to_string(std::lround(hint.Screen.x)) + ", " + std::to_string(std::lround(hint.Screen.y)) + ")";
}

}  // namespace App::Autoplay
