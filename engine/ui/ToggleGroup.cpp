/*
 * Keeps the list of member toggles and switches the others off when one turns on. Toggles register
 * themselves, and the loops run over a copy of the list, so a listener that changes membership
 * does not disturb them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, since Toggle::Set would otherwise turn the last one back on.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == toggle || !t->isOn()) continue;
        // Set directly, because Toggle::Set would consult the group again.
        t->_isOn = false;
        t->UpdateGraphic();
        if (notify) t->onValueChanged.Raise(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    for (auto& r : _toggles)
        if (r.Get() == toggle) return;
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // References whose toggle is gone are dropped along the way.
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

void ToggleGroup::EnsureValidState() {
    auto all = Toggles();
    if (!allowSwitchOff && !all.empty() && !AnyTogglesOn()) all.front()->SetIsOn(true);
}

}  // namespace Engine
