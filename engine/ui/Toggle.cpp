/*
 * Holds an on/off state and keeps it in step with its group, its graphic and its listeners. A
 * toggle is a group member only while enabled, and turning on makes the group switch the others
 * off.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = _group.Get()) {
        g->RegisterToggle(this);
        if (_isOn) g->NotifyToggleOn(this, false);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
}

void Toggle::Set(bool value, bool notify) {
    bool before = _isOn;
    _isOn = value;
    ToggleGroup* g = _group.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The new state is already stored, so the group's count includes it. Switching off the
        // last one on is reverted here, and since the state then equals the old one, no event is
        // raised.
        if (_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            _isOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    UpdateGraphic();
    if (notify && _isOn != before) onValueChanged.Raise(_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace Engine
