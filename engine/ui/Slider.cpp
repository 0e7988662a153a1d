/*
 * Keeps a slider's value inside its range and mirrors it in the fill rectangle. Pointer presses
 * and drags become a 0..1 fraction in FollowPointer, which reaches Set through SetNormalizedValue,
 * where the value is stored.
 */
#include "engine/ui/Slider.h"

#include <utility>

#include "engine/ui/RectTransform.h"

namespace Engine {

void Slider::SetRange(float min, float max) {
    if (min > max) std::swap(min, max);
    _min = min;
    _max = max;
    Set(_value, true);
}

// An empty range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::Set(float v, bool notify) {
    float nv = Mathf::Clamp(v, _min, _max);
    if (wholeNumbers) nv = std::round(nv);
    bool changed = nv != _value;
    _value = nv;
    if (RectTransform* fill = fillRect.Get()) {
        bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
        float t = normalizedValue();
        (vertical ? fill->anchorMax.y : fill->anchorMax.x) = t;
    }
    // Raised last, so listeners already see the new value and fill.
    if (changed && notify) onValueChanged.Raise(_value);
}

void Slider::FollowPointer(const PointerEventData& e) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    Rect r = rt->ScreenRect();
    // For a rectangle starting at x 100 and 200 wide, a pointer at 150 gives 0.25 left to right
    // and 0.75 right to left. Pointers beyond the ends are clamped by SetNormalizedValue.
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.width > 0 ? (e.position.x - r.x) / r.width : 0; break;
        case SliderDirection::RightToLeft: t = r.width > 0 ? 1 - (e.position.x - r.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (e.position.y - r.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? 1 - (e.position.y - r.y) / r.height : 0; break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    FollowPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) { FollowPointer(eventData); }

}  // namespace Engine
