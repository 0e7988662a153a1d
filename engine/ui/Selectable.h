#pragma once
// Base of the interactive controls (Button, Toggle, Slider). Interactable when its own flag and
// every canvas group above allow it. The event system selects it on a pointer down.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    PQ_COMPONENT(Selectable)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    Selectable() = default;
    // A copy is not pressed.
    Selectable(const Selectable& o) : Component(o), interactable(o.interactable), targetGraphic(o.targetGraphic) {}

    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }

    // The collider callbacks stay reachable beside the UI handlers of the same names.
    using Component::OnPointerDown;
    using Component::OnPointerUp;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override { _pressed = false; }

    void Reflect(Visitor& v) override {
        v.Field("interactable", interactable);
        v.Field("targetGraphic", targetGraphic);
    }

private:
    bool _pressed = false;
};

}  // namespace Engine
