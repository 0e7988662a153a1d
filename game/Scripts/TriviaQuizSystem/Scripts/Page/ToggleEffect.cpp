/*
 * Ties the virtual OnValueChanged to the object's toggle; the toggle found on enabling is kept, so
 * disabling unsubscribes from that same one.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/ToggleEffect.h"

namespace PelliquinStudio::TriviaQuizSystem {

void ToggleEffect::OnEnable() {
    _toggle = Engine::Ref<Engine::Toggle>(GetComponent<Engine::Toggle>());
    if (Engine::Toggle* toggle = _toggle.Get()) toggle->onValueChanged.Add(this, &ToggleEffect::OnValueChanged);
}

void ToggleEffect::OnDisable() {
    if (Engine::Toggle* toggle = _toggle.Get()) toggle->onValueChanged.Remove(this, &ToggleEffect::OnValueChanged);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
