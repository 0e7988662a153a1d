/*
 * Builds tweens for alpha, colour and fill amount out of one getter and one setter per property.
 * Each function passes its component, a helper name, the end value and the duration to
 * StartObjectTween. Two templates cover the types that have a `color` member, so graphics and
 * sprite renderers share the same code.
 */
#include "engine/tween/UiTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/ObjectTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine {

namespace {

// Graphics and sprite renderers both carry a public `color`.
template <class O>
Tween FadeColor(O* object, const char* helper, float endValue, float duration) {
    // Writes the alpha channel alone, so red, green and blue can be changed by other code while
    // the fade runs.
    return detail::StartObjectTween<float>(
        object, helper, [](O& o) { return o.color.a; }, [](O& o, float a) { o.color.a = a; }, endValue, duration);
}
// Writes all four channels on each update. Run together with a fade on the same object, whichever
// is applied later in the frame decides the alpha.
template <class O>
Tween TweenColor(O* object, const char* helper, Color endValue, float duration) {
    return detail::StartObjectTween<Color>(
        object, helper, [](O& o) { return o.color; }, [](O& o, Color c) { o.color = c; }, endValue, duration);
}

}  // namespace

Tween DOFade(CanvasGroup* group, float endValue, float duration) {
    return detail::StartObjectTween<float>(
        group, "DOFade", [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; }, endValue,
        duration);
}
Tween DOFade(Graphic* graphic, float endValue, float duration) { return FadeColor(graphic, "DOFade", endValue, duration); }
Tween DOFade(SpriteRenderer* renderer, float endValue, float duration) {
    return FadeColor(renderer, "DOFade", endValue, duration);
}
Tween DOColor(Graphic* graphic, Color endValue, float duration) {
    return TweenColor(graphic, "DOColor", endValue, duration);
}
Tween DOColor(SpriteRenderer* renderer, Color endValue, float duration) {
    return TweenColor(renderer, "DOColor", endValue, duration);
}
Tween DOFillAmount(Image* image, float endValue, float duration) {
    // Reads the field but writes through SetFillAmount, so the image can limit values from an ease
    // that overshoots.
    return detail::StartObjectTween<float>(
        image, "DOFillAmount", [](Image& i) { return i.fillAmount; }, [](Image& i, float v) { i.SetFillAmount(v); },
        endValue, duration);
}

}  // namespace Engine
