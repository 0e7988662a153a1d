/*
 * Turns pointer drags and wheel steps into a new anchored position for the content, and converts
 * between that position and a 0..1 scroll value. Drags and wheel steps go through MoveContentTo,
 * which clamps and reports the move, while the normalized setters shift the content directly.
 * Edges are compared as screen rectangles, so content and view may sit under different parents and
 * scales.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
float Min(const Rect& r, int axis) { return axis == 0 ? r.xMin() : r.yMin(); }
float Max(const Rect& r, int axis) { return axis == 0 ? r.xMax() : r.yMax(); }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// With a view spanning 0..100 and content spanning -50..250, room is 200 and the result is (0 +
// 50) / 200 = 0.25.
float ScrollRect::Normalized(int axis) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return 0;
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    float room = Size(cr, axis) - Size(vr, axis);
    // Without room there is nothing to divide by, so the answer is just one end or the other.
    if (room <= 0) return Min(vr, axis) > Min(cr, axis) ? 1.0f : 0.0f;
    return (Min(vr, axis) - Min(cr, axis)) / room;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    float room = Size(cr, axis) - Size(vr, axis);
    if (room <= 0) return;
    Vector2 delta;
    // The inverse of Normalized: for a view at 0, room 200 and value 0.25, the content's low edge
    // must land at -50.
    At(delta, axis) = Min(vr, axis) - Mathf::Clamp01(value) * room - Min(cr, axis);
    c->MoveByScreenDelta(delta);
    onValueChanged.Raise(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

// The move is applied first and then corrected, because the clamp needs the screen rectangles that
// result from it.
void ScrollRect::MoveContentTo(Vector2 anchored) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c) return;
    Vector2 before = c->anchoredPosition;
    c->anchoredPosition = anchored;
    if (movementType == ScrollMovementType::Clamped && v) {
        Rect cr = c->ScreenRect(), vr = v->ScreenRect();
        Vector2 fix;
        for (int axis = 0; axis < 2; ++axis) {
            if (Size(cr, axis) <= Size(vr, axis)) {
                At(c->anchoredPosition, axis) = At(before, axis);
                continue;
            }
            // Content larger than the view can leave a gap at one end only, so at most one of
            // these two corrections applies per axis.
            if (Min(cr, axis) > Min(vr, axis)) At(fix, axis) = Min(vr, axis) - Min(cr, axis);
            if (Max(cr, axis) < Max(vr, axis)) At(fix, axis) = Max(vr, axis) - Max(cr, axis);
        }
        c->MoveByScreenDelta(fix);
    }
    // Compared after clamping, so pushing against an edge raises nothing.
    if (!(c->anchoredPosition == before)) onValueChanged.Raise(normalizedPosition());
}

bool ScrollRect::IsInteractable() const {
    return isActiveAndEnabled() && CanvasGroup::Evaluate(gameObject()).interactable;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !IsInteractable()) return;
    _dragging = true;
    // From the press, so the content follows the finger from where it went down, travel inside
    // the drag threshold included.
    _pointerStart = e.pressPosition;
    _contentStart = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!_dragging || !c || !IsInteractable()) return;
    Vector2 scale = c->ParentScreenScale();
    Vector2 travel = e.position - _pointerStart;
    Vector2 target = c->anchoredPosition;
    // Travel is in pixels and the anchored position in parent units: 60 pixels at scale 2 move the
    // content 30 units. A zero scale keeps the current position.
    if (horizontal && scale.x != 0) target.x = _contentStart.x + travel.x / scale.x;
    if (vertical && scale.y != 0) target.y = _contentStart.y + travel.y / scale.y;
    MoveContentTo(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !IsInteractable()) return;
    // Wheel up shows what is above: the content moves down.
    Vector2 d{e.scrollDelta.x, -e.scrollDelta.y};
    Vector2 target = c->anchoredPosition;
    if (horizontal) target.x += d.x * scrollSensitivity;
    if (vertical) target.y += d.y * scrollSensitivity;
    MoveContentTo(target);
}

}  // namespace Engine
