/*
 * Turns a screen point or a UI control into one simulated tap, sent only when an enabled button
 * would take it. Act starts from the hint and TapControl from a control's rectangle; both end in
 * TapAt, which asks EnabledButtonAt before touching the input.
 */
#include "app/autoplay/TapStrategy.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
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
    // A plain Button passes on IsInteractable alone; a CustomButton needs isEnabled as well, so an
    // interactable one with the flag off is refused.
    return !custom || custom->isEnabled;
}

namespace {

std::optional<std::string> TapAt(Engine::Vector2 at, Engine::InputSimulator& input) {
    if (!TapStrategy::EnabledButtonAt(at)) return std::nullopt;
    input.Tap(at);
    return "tap at (" + std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")";
}

}  // namespace

std::optional<std::string> TapStrategy::Act(const HintView& hint, Engine::InputSimulator& input) { return TapAt(hint.Screen, input); }

std::optional<std::string> TapStrategy::TapControl(const Engine::Component* control, Engine::InputSimulator& input) {
    // A null control is allowed and gives no tap: TimedEventStrategy passes one for a page it has
    // no answer to.
    const auto* rect = control ? control->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return TapAt(rect->ScreenRect().center(), input);
}

}  // namespace App::Autoplay
