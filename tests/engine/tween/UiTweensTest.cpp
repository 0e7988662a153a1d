/*
 * Checks the tweens that fade, colour and fill UI components and sprites. Each test creates the
 * components, starts tweens on them, steps the simulated clock and reads the fields back. The
 * component itself is the tween's target, so DOKill takes it directly.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace TweenTest {
namespace {

using UiTweens = TweenWorld;

TEST_F(UiTweens, FadesColoursAndFillsReachTheirEnds) {
    GameObject* go = GameObject::Create("panel");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<Image>();
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    auto* text = GameObject::Create("label")->AddComponent<Text>();
    image->fillAmount = 0;
    DOFade(group, 0, 1).SetEase(Ease::Linear);
    DOFillAmount(image, 1, 1).SetEase(Ease::Linear);
    // The image starts opaque with red at 1, so halfway red is 0.5 and alpha, going from 1 to 0.5,
    // is 0.75.
    DOColor(image, Color{0, 0, 1, 0.5f}, 1).SetEase(Ease::Linear);
    DOFade(sprite, 0.2f, 1);
    DOColor(sprite, Color::red(), 1);  // also moves alpha: the later tween wins each frame
    // Sprite and text keep the default ease, so they are compared only at the end.
    DOFade(text, 0, 1);
    StepTo(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(image->fillAmount, 0.5f, 1e-4);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4);
    EXPECT_NEAR(image->color.a, 0.75f, 1e-4);
    StepTo(1.0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    EXPECT_EQ(image->color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(sprite->color, Color::red());
    EXPECT_FLOAT_EQ(text->color.a, 0);
}

TEST_F(UiTweens, FillAmountStaysInRangeAndComponentsAreTargets) {
    auto* image = GameObject::Create("bar")->AddComponent<Image>();
    DOFillAmount(image, 1, 1).SetEase(Ease::OutBack);  // overshoots, the image clamps
    StepTo(0.7);
    EXPECT_LE(image->fillAmount, 1.0f);
    // At 0.7 s of 1 s the tween is still running, so there is one to kill.
    EXPECT_EQ(DOKill(image), 1);
    // The cast picks the CanvasGroup overload; a bare nullptr would fit several.
    EXPECT_FALSE(DOFade(static_cast<CanvasGroup*>(nullptr), 0, 1).IsActive());
    EXPECT_TRUE(Log::Contains("DOFade", LogType::Error));
}

}  // namespace
}  // namespace TweenTest
