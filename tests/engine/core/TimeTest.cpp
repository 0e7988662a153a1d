/*
 * Checks how a raw frame step becomes game time: it is cut to maximumDeltaTime and then multiplied
 * by timeScale, while unscaled and real time take the step whole.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "engine/core/Time.h"
#include "tests/engine/core/TestWorld.h"

using namespace Engine;

namespace {

struct StepCase {
    std::string name;
    float timeScale;
    float maximumDeltaTime;
    double step;
    double deltaTime;  // the scaled game step the frame reports
};
// gtest finds this by argument-dependent lookup and prints the case name in place of the struct's
// bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// WorldTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TimeStep : public EngineTest::WorldTest, public ::testing::WithParamInterface<StepCase> {};

// Two frames, so the totals show the clamp too; unscaled and real time always keep the true step.
TEST_P(TimeStep, GameStepIsClampedWhileUnscaledAndRealTimeStayTrue) {
    const StepCase& c = GetParam();
    Time::timeScale = c.timeScale;
    Time::maximumDeltaTime = c.maximumDeltaTime;
    Step(c.step);
    Step(c.step);
    EXPECT_NEAR(Time::deltaTime, c.deltaTime, 1e-6);
    EXPECT_NEAR(Time::time, 2 * c.deltaTime, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime, c.step, 1e-6);
    EXPECT_NEAR(Time::unscaledTime, 2 * c.step, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2 * c.step, 1e-6);
}

constexpr float kDefault = 1.0f / 3.0f;
constexpr float kInfinite = std::numeric_limits<float>::infinity();

// In ScaleAppliesAfterTheCut, 5 is cut to 1/3 and doubled to 2/3; scaling first would give 10, cut
// to 1/3. A maximum of zero means no limit, so 5 stays 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeStep,
    ::testing::Values(StepCase{"ShortFrameKeepsItsStep", 1, kDefault, 0.1, 0.1},
                      StepCase{"StallIsCutToTheMaximum", 1, kDefault, 5, kDefault},
                      StepCase{"ScaleAppliesAfterTheCut", 2, kDefault, 5, 2 * kDefault},
                      StepCase{"PausedGameStandsStill", 0, kDefault, 5, 0},
                      StepCase{"RaisedMaximum", 1, 1, 5, 1},
                      StepCase{"ZeroMaximumLimitsNothing", 1, 0, 5, 5},
                      StepCase{"InfiniteMaximumLimitsNothing", 1, kInfinite, 5, 5}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(TimeDefaults, ResetRestoresTheMaximumStep) {
    Time::maximumDeltaTime = 2;
    Time::Reset();
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime, 1.0f / 3.0f);
}

}  // namespace
