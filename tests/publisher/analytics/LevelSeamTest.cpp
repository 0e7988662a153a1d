/*
 * Drives the level calls of LevelUtility through the analytics module and checks what the
 * attribution and analytics services receive. Quintrel::Inject connects the two sides in SetUp and
 * the services are registered afterwards, so they are found although they come later. A missing
 * service costs its own event and leaves a log line. ElementsAre compares the whole call list of
 * one service in order, but says nothing about the order between two services.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "publisher/analytics/QuintrelLevelAnalytics.h"
#include "publisher/framework/LevelUtility.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace QuintrelTesting {
namespace {

using OrvendellGames::GameUtilities::Utilities::LevelUtility;
using ::testing::ElementsAre;

class LevelSeam : public QuintrelFixture {
protected:
    void SetUp() override {
        QuintrelFixture::SetUp();
        Quintrel::Inject();  // the module's load hook fills the seam
    }
};

TEST_F(LevelSeam, LevelEventsReachTheAttributionAndAnalyticsServices) {
    auto adjust = Add<RecordingAdjust>();
    auto firebase = Add<RecordingFirebase>();
    // Pads the number to three digits in the attribution names only: level 5 gives level005_start
    // there and level5 for analytics.
    Quintrel::Config()->DefaultLevelEventFormatter = "D3";
    LevelUtility::LevelStartExtraParameters = AnalyticsParameters{{"mode", "hard"}, {"tries", 2}};
    LevelUtility::SendLevelStartEvents(5);
    LevelUtility::SendLevelCompleteEvents(5);
    LevelUtility::LevelFailExtraParameters = AnalyticsParameters{{"reason", "time"}};
    LevelUtility::SendLevelFailEvents(6);
    LevelUtility::LevelUp(true, false);
    EXPECT_THAT(adjust->calls, ElementsAre(Call{"SendCustom", "level005_start", "-"},
                                           Call{"SendCustom", "level005_complete", "-"},
                                           Call{"SendCustom", "level006_fail", "-"},
                                           Call{"SendCustom", "level002_up", "-"}));
    // An empty text means a parameter set without entries, while the "-" of the attribution calls
    // means no set at all.
    EXPECT_THAT(firebase->calls, ElementsAre(Call{"SendLevelStart", "level5", "mode=hard,tries=2"},
                                             Call{"SendLevelEnd(success)", "level5", ""},
                                             Call{"SendLevelEnd(fail)", "level6", "reason=time"},
                                             Call{"SendLevelUp", "2", ""}));
}

TEST_F(LevelSeam, MissingServicesSkipTheirEventsOnly) {
    auto firebase = Add<RecordingFirebase>();  // no attribution service
    LevelUtility::SendLevelStartEvents(1);
    EXPECT_THAT(firebase->calls, ElementsAre(Call{"SendLevelStart", "level1", ""}));
    EXPECT_TRUE(Logged("No attribution service is registered; level1_start is not sent"));
}

TEST_F(LevelSeam, NoServicesAtAllSendsNothingAndDoesNotFail) {
    LevelUtility::SendLevelCompleteEvents(3);
    EXPECT_TRUE(Logged("No attribution service is registered; level3_complete is not sent"));
    EXPECT_TRUE(Logged("No analytics service is registered; level_end is not sent"));
}

TEST_F(LevelSeam, LevelPastTheSignedRangeIsRefusedNotWrapped) {
    auto firebase = Add<RecordingFirebase>();
    OrvendellGames::QuintrelModule::QuintrelLevelAnalytics seam;
    // 2 to the power of 63 is one more than a signed 64-bit level can hold and would turn negative
    // if converted. The next call passes the largest value that fits, and that one is sent.
    seam.SendLevelUp(uint64_t{1} << 63, {});
    seam.SendLevelUp((uint64_t{1} << 63) - 1, {});
    EXPECT_THAT(firebase->calls, ElementsAre(Call{"SendLevelUp", "9223372036854775807", ""}));
    EXPECT_TRUE(Logged("Level 9223372036854775808 is past the analytics level range; level_up is not sent"));
}

}  // namespace
}  // namespace QuintrelTesting
