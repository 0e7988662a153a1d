#pragma once
// A view that moves its content by dragging or scrolling. During a drag the content sits at its
// position at the drag's start plus the pointer's travel since it went down (not a sum of frame
// deltas), so a subclass may rewrite the event's position (e.g. to combine several fingers). Clamped movement
// keeps content larger than the view covering it; on an axis where the content is not larger it
// does not move. There is no inertia: the content stops when the drag ends. Under a canvas group
// that is not interactable it neither drags nor scrolls.
// Normalized positions: 0 shows the content's left / bottom edge, 1 its right / top edge.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

enum class ScrollMovementType { Unrestricted = 0, Clamped = 2 };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
    PQ_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the own RectTransform when unset
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Clamped;
    float scrollSensitivity = 1;
    Event<Vector2> onValueChanged;  // the normalized position after a move

    ScrollRect() = default;
    // A copy is not dragging.
    ScrollRect(const ScrollRect& o)
        : Component(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal), vertical(o.vertical),
          movementType(o.movementType), scrollSensitivity(o.scrollSensitivity) {}

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    bool isDragging() const { return _dragging; }
    // Enabled on an active object, under interactable canvas groups.
    bool IsInteractable() const;
    void StopMovement() {}

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnDisable() override { _dragging = false; }

    void Reflect(Visitor& v) override {
        v.Field("content", content);
        v.Field("viewport", viewport);
        v.Field("horizontal", horizontal);
        v.Field("vertical", vertical);
        v.Field("movementType", movementType);
        v.Field("scrollSensitivity", scrollSensitivity);
    }

private:
    RectTransform* View() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    // Puts the content's anchored position there, clamped as the movement type asks.
    void MoveContentTo(Vector2 anchored);

    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
};

}  // namespace Engine

PQ_ENUM_NAMES(Engine::ScrollMovementType, {"Unrestricted", 0}, {"Clamped", 2});
