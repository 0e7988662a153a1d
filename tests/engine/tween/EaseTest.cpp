#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using Engine::Ease;

namespace {

struct EaseCase {
    Ease ease;
    float half;  // the standard formula's value at t = 0.5
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndpointsAndMidpointMatchTheStandardCurves) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(Engine::Easing::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Easing::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Engine::Easing::Evaluate(c.ease, 0.5f), c.half, 1e-4f) << Engine::EnumToString(c.ease);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEase, EaseTable,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.2928932f}, EaseCase{Ease::OutSine, 0.7071068f},
                      EaseCase{Ease::InOutSine, 0.5f}, EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InQuart, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.9375f}, EaseCase{Ease::InOutQuart, 0.5f},
                      EaseCase{Ease::InQuint, 0.03125f}, EaseCase{Ease::OutQuint, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.5f}, EaseCase{Ease::InExpo, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.96875f}, EaseCase{Ease::InOutExpo, 0.5f},
                      EaseCase{Ease::InCirc, 0.1339746f}, EaseCase{Ease::OutCirc, 0.8660254f},
                      EaseCase{Ease::InOutCirc, 0.5f}, EaseCase{Ease::InBack, -0.0876975f},
                      EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
                      EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::OutElastic, 1.015625f},
                      EaseCase{Ease::InOutElastic, 0.5f}, EaseCase{Ease::InBounce, 0.234375f},
                      EaseCase{Ease::OutBounce, 0.765625f}, EaseCase{Ease::InOutBounce, 0.5f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return Engine::EnumToString(info.param.ease); });

TEST(Ease, QuarterPointsShowTheCurveShape) {
    // Off the symmetric midpoint the in-out curves follow their in half.
    EXPECT_NEAR(Engine::Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(Engine::Easing::Evaluate(Ease::InOutCubic, 0.75f), 0.9375f, 1e-6f);
    EXPECT_NEAR(Engine::Easing::Evaluate(Ease::OutBounce, 0.25f), 0.47265625f, 1e-6f);
}

TEST(Ease, OutOfRangeProgressClampsToTheEnds) {
    EXPECT_EQ(Engine::Easing::Evaluate(Ease::OutBack, -1.0f), 0.0f);
    EXPECT_EQ(Engine::Easing::Evaluate(Ease::OutBack, 2.0f), 1.0f);
    EXPECT_EQ(Engine::Easing::Evaluate(Ease::InQuad, std::nanf("")), 0.0f);
}

}  // namespace
