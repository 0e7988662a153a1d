#pragma once
// An on/off control. A click flips it unless it is on in a group that does not allow switching
// off. The checkmark graphic is enabled while it is on.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
    PQ_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return _group.Get(); }
    // Leaves the old group and joins the new one (null for none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    void Reflect(Visitor& v) override {
        Selectable::Reflect(v);
        v.Field("isOn", _isOn);
        v.Field("group", _group);
        v.Field("graphic", graphic);
    }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();
    bool _isOn = true;
    Ref<ToggleGroup> _group;
};

}  // namespace Engine
