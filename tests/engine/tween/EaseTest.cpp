/*
 * Compares Easing::Evaluate, which maps progress from 0 to 1 onto an eased value, with known
 * points of each listed curve. The table at INSTANTIATE_TEST_SUITE_P feeds one EaseCase at a time
 * to the parameterized test, and two plain tests cover selected points at a tighter tolerance and
 * progress outside the range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using Engine::Ease;

namespace {

struct EaseCase {
    Ease ease;
    // The standard closed-form curve at t = 0.25, 0.5 and 0.75. The midpoint alone cannot tell a
    // symmetric in-out curve from a wrong one: they all give 0.5 there.
    float quarter, half, threeQuarters;
};

// Empty on purpose: it only ties the EaseCase parameter type to the TEST_P below.
class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndpointsAndQuarterPointsMatchTheStandardCurves) {
    const EaseCase& c = GetParam();
    // Against zero this comparison leaves practically no tolerance, so a curve that merely comes
    // close fails. The bare InExpo formula gives 2^-10, about 0.001, at t = 0 and needs its end
    // pinned.
    EXPECT_FLOAT_EQ(Engine::Easing::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Easing::Evaluate(c.ease, 1.0f), 1.0f);
    // The tolerance absorbs float rounding in sines, powers and roots.
    EXPECT_NEAR(Engine::Easing::Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(Engine::Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(Engine::Easing::Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-5f);
}

// An ease is covered by the table test only if it has a row here. An out curve mirrors its in
// curve, Out(t) = 1 - In(1 - t), which helps to check a new row: InQuad is 0.5625 at 0.75, so
// OutQuad is 0.4375 at 0.25. Back and elastic values below 0 or above 1 are intended. The lambda
// names each test after its ease, and those names must be unique.
INSTANTIATE_TEST_SUITE_P(
    EveryEase, EaseTable,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.25f, 0.5f, 0.75f},
        EaseCase{Ease::InSine, 0.076120467f, 0.29289322f, 0.61731657f},
        EaseCase{Ease::OutSine, 0.38268343f, 0.70710678f, 0.92387953f},
        EaseCase{Ease::InOutSine, 0.14644661f, 0.5f, 0.85355339f},
        EaseCase{Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        EaseCase{Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        EaseCase{Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        EaseCase{Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        EaseCase{Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        EaseCase{Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        EaseCase{Ease::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
        EaseCase{Ease::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
        EaseCase{Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
        EaseCase{Ease::InQuint, 0.0009765625f, 0.03125f, 0.23730469f},
        EaseCase{Ease::OutQuint, 0.76269531f, 0.96875f, 0.99902344f},
        EaseCase{Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
        EaseCase{Ease::InExpo, 0.0055242717f, 0.03125f, 0.1767767f},
        EaseCase{Ease::OutExpo, 0.8232233f, 0.96875f, 0.99447573f},
        EaseCase{Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
        EaseCase{Ease::InCirc, 0.031754163f, 0.1339746f, 0.33856217f},
        EaseCase{Ease::OutCirc, 0.66143783f, 0.8660254f, 0.96824584f},
        EaseCase{Ease::InOutCirc, 0.066987298f, 0.5f, 0.9330127f},
        EaseCase{Ease::InBack, -0.064136563f, -0.0876975f, 0.18259031f},
        EaseCase{Ease::OutBack, 0.81740969f, 1.0876975f, 1.0641366f},
        EaseCase{Ease::InOutBack, -0.099681844f, 0.5f, 1.0996818f},
        EaseCase{Ease::InElastic, -0.0055242717f, -0.015625f, 0.088388348f},
        EaseCase{Ease::OutElastic, 0.91161165f, 1.015625f, 1.0055243f},
        EaseCase{Ease::InOutElastic, 0.011969444f, 0.5f, 0.98803056f},
        EaseCase{Ease::InBounce, 0.02734375f, 0.234375f, 0.52734375f},
        EaseCase{Ease::OutBounce, 0.47265625f, 0.765625f, 0.97265625f},
        EaseCase{Ease::InOutBounce, 0.1171875f, 0.5f, 0.8828125f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return Engine::EnumToString(info.param.ease); });

TEST(Ease, QuarterPointsShowTheCurveShape) {
    // Off the symmetric midpoint the in-out curves follow their in half.
    EXPECT_NEAR(Engine::Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    // The second half mirrors the first: 1 - 4 * 0.25^3 = 0.9375.
    EXPECT_NEAR(Engine::Easing::Evaluate(Ease::InOutCubic, 0.75f), 0.9375f, 1e-6f);
    // Still on the first arc of the bounce: 7.5625 * 0.25^2 = 0.47265625.
    EXPECT_NEAR(Engine::Easing::Evaluate(Ease::OutBounce, 0.25f), 0.47265625f, 1e-6f);
}

// OutBack passes 1 inside the range (1.0876975 at 0.5), so the progress must be clamped and not
// the result.
TEST(Ease, OutOfRangeProgressClampsToTheEnds) {
    EXPECT_EQ(Engine::Easing::Evaluate(Ease::OutBack, -1.0f), 0.0f);
    EXPECT_EQ(Engine::Easing::Evaluate(Ease::OutBack, 2.0f), 1.0f);
    // NaN fails every comparison, so a clamp built from plain comparisons can let it through.
    EXPECT_EQ(Engine::Easing::Evaluate(Ease::InQuad, std::nanf("")), 0.0f);
}

}  // namespace
