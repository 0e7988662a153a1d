#pragma once
// Places the active children with a RectTransform in sibling order from the top-left corner inside
// the padding, `spacing` apart: in a row (horizontal) or a column (vertical). Each child keeps its
// size and gets top-left anchors. Runs when enabled, every LateUpdate and on ForceRebuildLayoutImmediate.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    void Reflect(Visitor& v) {
        v.Field("left", left);
        v.Field("right", right);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
};

class HorizontalOrVerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    RectOffset padding;

    void SetLayout();
    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }

    void Reflect(Visitor& v) override {
        v.Field("spacing", spacing);
        v.Field("padding", padding);
    }

protected:
    virtual bool IsVertical() const = 0;
};

}  // namespace Engine
