/*
 * Sizes an image from its sprite and keeps its fill in range.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) {
        Log::Error(sprite ? "Image::SetNativeSize: the object has no RectTransform" : "Image::SetNativeSize: no sprite is set",
                   this);
        return false;
    }
    // Goes through the anchors instead of writing sizeDelta directly, so a stretched image also
    // ends up at the sprite's size.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->size.y);
    return true;
}

void Image::SetFillAmount(float value) { fillAmount = Mathf::Clamp01(value); }

}  // namespace Engine
