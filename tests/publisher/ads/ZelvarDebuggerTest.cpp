/*
 * Runs the debugger against the dummy mediation service instead of the scripted one, from opening
 * the panel to a watched rewarded video. Rows are looked up by name in the "Zelvar" category,
 * first before and then after the optional part is expanded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/DebugPanel.h"
#include "publisher/ads/ZelvarDebugger.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace AdsTesting {
namespace {

using ::testing::IsSupersetOf;

class ZelvarDebuggerTest : public AdsFixture {
protected:
    static Engine::DebugPanel& Panel() { return Engine::DebugPanel::Instance(); }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& o : Panel().OptionsIn("Zelvar")) out.push_back(o->Name());
        return out;
    }
};

TEST_F(ZelvarDebuggerTest, RowsShowTheServiceTheSwitchAndTheRewardedVideo) {
    Panel().Initialize();
    // With automatic loading off, the load button below is what makes the rewarded video
    // available.
    Config().AutoLoadRewardedVideoAfterInit = false;
    // Without a delay the dummy finishes the load within the single Step after the button press.
    UseDummy().LoadRewardedVideoDelay = 0;
    StartZelvar();
    Z::ZelvarDebugger::Instance().Initialize();
    Advance(5.1);
    EXPECT_THAT(Names(), IsSupersetOf({"DummyMediationService", "NoAds"}));
    EXPECT_EQ(Panel().Find("NoAds")->DisplayText(), "true");
    ASSERT_TRUE(Panel().Press("ExpandOptions"));
    EXPECT_THAT(Names(), IsSupersetOf({"OpenDebugMenu", "RewardedVideoRetryAttempt", "RewardedVideoIsLoaded"}));
    ASSERT_TRUE(Panel().Press("RewardedVideoLoad"));
    Step();
    EXPECT_EQ(Panel().Find("RewardedVideoIsLoaded")->DisplayText(), "true");
    ASSERT_TRUE(Panel().Press("RewardedVideoShow"));
    // The dummy ends the ad as watched during the press itself, so no time has to pass before the
    // message is there.
    EXPECT_THAT(Said("Zelvar"), ::testing::Contains("Rewarded Video watched"));
}

}  // namespace
}  // namespace AdsTesting
