/*
 * Lays children out by overwriting their anchors, size and position, with a running offset along
 * the main axis.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    if (!transform() || !GetComponent<RectTransform>()) return;
    bool vertical = IsVertical();
    float offset = 0;
    for (Transform* t : transform()->children()) {
        GameObject* child = t->gameObject();
        auto* rt = child ? child->GetComponent<RectTransform>() : nullptr;
        if (!rt || !child->activeSelf()) continue;
        // Read before the anchors change, because a stretched child's size depends on them.
        Rect r = rt->rect();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = {r.width, r.height};
        // With left padding 10, spacing 5 and two centred children 100 wide, x is 60, then 165.
        float x = padding.left + (vertical ? 0 : offset) + rt->pivot.x * r.width;
        float y = -(padding.top + (vertical ? offset : 0) + (1 - rt->pivot.y) * r.height);
        rt->anchoredPosition = {x, y};
        offset += (vertical ? r.height : r.width) + spacing;
    }
}

}  // namespace Engine
