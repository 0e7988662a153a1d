/*
 * Derives screen rectangles from anchors, pivot, size and scale. ComputeFrame recurses through the
 * nearest ancestor rectangles until it meets a root canvas or runs out of parents, where the
 * screen itself is the frame. Nothing is cached, so each query walks the chain again and sees
 * current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// A zero divisor gives 0 on that axis, so a rectangle scaled to nothing yields no infinities.
Vector2 Div(Vector2 a, Vector2 b) { return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f}; }
}  // namespace

RectTransform* RectTransform::ParentRect() const {
    GameObject* go = gameObject();
    for (GameObject* p = go ? go->ParentObject() : nullptr; p; p = p->ParentObject())
        if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    if (RectTransform* p = ParentRect()) return p->ComputeFrame();
    return Frame{Canvas::ScreenRect(), {1, 1}};
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    // An enabled root canvas fills the screen at scale 1, whatever its own anchors and size say.
    if (GameObject* go = gameObject())
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas())
            return Frame{Canvas::ScreenRect(), {1, 1}};
    Frame p = ParentFrame();
    Vector2 parentSize = Div(p.screen.size(), p.scale);
    // A parent 800 pixels wide at scale 2 is 400 units; anchors 0 to 1 with sizeDelta -20 give 380
    // units, or 760 pixels at local scale 1.
    Vector2 size = Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
    Vector2 anchorPivot{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                        Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    Vector2 pivotOnScreen = p.screen.min() + Mul(p.screen.size(), anchorPivot) + Mul(anchoredPosition, p.scale);
    Vector3 local = transform() ? transform()->localScale() : Vector3::one();
    Vector2 scale = Mul(p.scale, {local.x, local.y});
    Vector2 screenSize = Mul(size, scale);
    Vector2 min = pivotOnScreen - Mul(screenSize, pivot);
    // A negative scale makes screenSize negative, so the corners are put in order here.
    Rect r = Rect::MinMaxRect(std::min(min.x, min.x + screenSize.x), std::min(min.y, min.y + screenSize.y),
                              std::max(min.x, min.x + screenSize.x), std::max(min.y, min.y + screenSize.y));
    return Frame{r, scale};
}

Rect RectTransform::ScreenRect() const { return ComputeFrame().screen; }
Vector2 RectTransform::ScreenScale() const { return ComputeFrame().scale; }
Vector2 RectTransform::ParentScreenScale() const { return ParentFrame().scale; }

Rect RectTransform::rect() const {
    Frame f = ComputeFrame();
    // The screen size is already positive, so the scale's sign is dropped to keep a mirrored
    // rectangle's size positive too.
    Vector2 size = Div(f.screen.size(), {std::fabs(f.scale.x), std::fabs(f.scale.y)});
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Frame p = ParentFrame();
    Vector2 parentSize = Div(p.screen.size(), p.scale);
    // Inverts the size formula of ComputeFrame: for size 100 in a parent of 400 with anchors 0.25
    // to 0.75, sizeDelta becomes 100 - 200 = -100.
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::MoveByScreenDelta(Vector2 screenDelta) { anchoredPosition += Div(screenDelta, ParentScreenScale()); }

}  // namespace Engine
