#pragma once
// Tweens of UI and renderer state, in the same style as the transform helpers:
//   DOFade(canvasGroup, 0, 0.3f);  DOColor(image, Color::red(), 0.5f);  DOFillAmount(bar, 1, 0.7f);
// Each targets its component (DOKill(component) ends it; destroying it kills the tween without
// completion). A null component gives an error log and an empty handle.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class SpriteRenderer;

// The group's alpha.
Tween DOFade(CanvasGroup* group, float endValue, float duration);
// The colour's alpha (Image, Text and other graphics; sprite renderers).
Tween DOFade(Graphic* graphic, float endValue, float duration);
Tween DOFade(SpriteRenderer* renderer, float endValue, float duration);
// The whole colour, alpha included.
Tween DOColor(Graphic* graphic, Color endValue, float duration);
Tween DOColor(SpriteRenderer* renderer, Color endValue, float duration);
// The fill amount, kept within 0..1 by the image.
Tween DOFillAmount(Image* image, float endValue, float duration);

}  // namespace Engine
