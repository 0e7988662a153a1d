#pragma once
// At most one toggle of the group is on; with allowSwitchOff false, clicking the one that is on keeps it on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace Engine {

class Toggle;

class ToggleGroup : public Component {
    PQ_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // A copy starts with no members: its toggles join it when they are enabled.
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    // Turns every toggle off (allowed even without allowSwitchOff, as a reset).
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

    void Reflect(Visitor& v) override { v.Field("allowSwitchOff", allowSwitchOff); }

private:
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace Engine
