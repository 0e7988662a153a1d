#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider's rectangle.
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
    PQ_COMPONENT(Slider)
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;  // its anchorMax follows the value along the direction's axis
    Event<float> onValueChanged;

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    // A range whose ends are swapped is put in order; the value is clamped into it.
    void SetRange(float min, float max);
    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(t))); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void Reflect(Visitor& v) override {
        Selectable::Reflect(v);
        v.Field("minValue", _min);
        v.Field("maxValue", _max);
        v.Field("value", _value);
        v.Field("wholeNumbers", wholeNumbers);
        v.Field("fillRect", fillRect);
    }

private:
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& e);
    float _min = 0, _max = 1, _value = 0;
};

}  // namespace Engine
