#pragma once
// A UI element's rectangle, kept beside its Transform.
//
// Layout model: the parent rectangle is the nearest ancestor's RectTransform rectangle (the
// whole screen for an object without one, and for a root Canvas, which always covers the
// screen). The anchors pick a sub-rectangle of the parent (0..1 of its size); the element's
// size is that sub-rectangle's size plus sizeDelta; its pivot sits at the anchors' pivot point
// plus anchoredPosition. The Transform's local scale (x, y) scales the element about its pivot
// and everything under it. Rotation and Transform position are not used for UI.
// Screen rectangles are in pixels from the bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Engine {

class RectTransform : public Component {
    PQ_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};

    // The element's rectangle in its own units, relative to the pivot (as game code reads `rect`).
    Rect rect() const;
    // The rectangle on screen, through the parent chain and scales.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    // Pixels per own unit on screen (product of the local scales up the chain, this one included).
    Vector2 ScreenScale() const;
    // The same for the parent: anchoredPosition and sizeDelta are measured in these units.
    Vector2 ParentScreenScale() const;
    // The nearest ancestor RectTransform, or null.
    RectTransform* ParentRect() const;

    // Sets sizeDelta so the element's size along the axis is the given value.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Moves the element by a screen-pixel offset (converted to the parent's units).
    void MoveByScreenDelta(Vector2 screenDelta);

    void Reflect(Visitor& v) override {
        v.Field("anchoredPosition", anchoredPosition);
        v.Field("sizeDelta", sizeDelta);
        v.Field("pivot", pivot);
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
    }

private:
    struct Frame {
        Rect screen;
        Vector2 scale;
    };
    Frame ParentFrame() const;
    Frame ComputeFrame() const;
};

}  // namespace Engine
