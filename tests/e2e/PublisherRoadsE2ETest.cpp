// Whole runs on the shipped simulation with a few of its files replaced by those of a folder of
// simulation/ here: the roads the shipped run does not take.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/boot/Boot.h"
#include "platform/sdk/applovin/Applovin.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/app/boot/BootFixture.h"
#include "tests/support/SourceTree.h"

namespace {

using App::Boot;

class PublisherRoadsE2ETest : public BootTesting::BootFixture {
protected:
    // The shipped simulation files, with those of simulation/<overlay> in their place.
    Boot::Options With(const std::string& overlay) const {
        const std::filesystem::path copy = folder / ("simulation-" + overlay);
        std::filesystem::copy(TestSupport::SourcePath("assets/Simulation"), copy, std::filesystem::copy_options::recursive);
        std::filesystem::copy(TestSupport::SourcePath("tests/e2e/simulation/" + overlay), copy,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Boot::Options o = Options();
        o.SimulationDir = copy.string();
        return o;
    }
    // Frames of the fast run until `done` holds, at most `frames`.
    void RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames && !done(); ++frame) Boot::StepFast(*world);
    }
    static long FirstLine(const std::string& logger, const std::string& text) {
        const auto entries = Engine::Log::Captured();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].Tag == logger && entries[i].Message.rfind(text, 0) == 0) return static_cast<long>(i);
        return -1;
    }
};

// A remote-configuration fetch that never answers fails at the client's fetch time-out, and the
// chain behind remote configuration goes on to the game scene.
TEST_F(PublisherRoadsE2ETest, ASilentRemoteConfigurationFetchStillReachesTheGameScene) {
    const Boot::Result result = Boot::Start(*world, With("silent-fetch"));
    ASSERT_TRUE(result.Ok()) << result.Error;
    RunUntil([] { return Boot::ReachedGameScene(); }, 1200);
    ASSERT_TRUE(Boot::ReachedGameScene());
    EXPECT_GE(FirstLine("Solvane-Firebase", "Error occured while Fetch. Error code: 0 The fetch timed out after 5000 ms"),
              0);
    EXPECT_TRUE(OrvendellGames::SolvaneModule::Solvane::Instance().Ready());
}

// The shipped run takes the game's road: the no-ads switch is on, so every format but the
// rewarded video is refused and no banner view is ever made, and the rewarded video is served.
TEST_F(PublisherRoadsE2ETest, TheShippedRunRefusesEveryFormatButTheRewardedVideo) {
    Boot::Options shipped = Options();
    shipped.SimulationDir.clear();
    const Boot::Result result = Boot::Start(*world, shipped);
    ASSERT_TRUE(result.Ok()) << result.Error;
    // The shipped run shows no video of its own: the rewarded video is served when it loads.
    RunUntil([&] { return FirstLine("Zelvar-Applovin", "OnRewardedAdLoaded") >= 0; }, 3000);
    EXPECT_GE(FirstLine("Zelvar-Applovin", "OnRewardedAdLoaded"), 0);
    EXPECT_GE(FirstLine("Zelvar", "NoAds Status: True"), 0);
    for (const char* format : {"Banner", "Interstitial", "App open", "Mrec"})
        EXPECT_GE(FirstLine("Zelvar", std::string(format) + " is disabled"), 0) << format;
    EXPECT_EQ(Platform::Sdk::Applovin::Instance().Calls().Count("CreateBanner"), 0u);
}

// With the no-ads switch off the run shows the banner: the fast unit first while the other formats
// wait, then the rotation over the fast and default units, which switches to the default unit (it
// earns more) at its first poll.
TEST_F(PublisherRoadsE2ETest, WithAdsOnTheRunShowsTheFastBannerThenRotates) {
    const Boot::Result result = Boot::Start(*world, With("banner"));
    ASSERT_TRUE(result.Ok()) << result.Error;
    const std::string switched = "[MULTIBANNERAD] Current banner switched to \"desktop-banner\"";
    RunUntil([&] { return FirstLine("Zelvar-Applovin", switched) >= 0; }, 3000);
    const long fastShown = FirstLine("Zelvar-Applovin", "[UNITBANNERAD] Attempt to show banner: desktop-fast-banner");
    const long released = FirstLine("Zelvar-Applovin", "[BANNERBUSINESS] Fast banner loaded or timed out");
    const long paid = FirstLine("Zelvar-Applovin", "[UNITBANNERAD] OnBannerAdRevenuePaid: desktop-fast-banner");
    const long rewardedLoad = FirstLine("Zelvar-Applovin", "OnRewardedAdLoaded");
    ASSERT_GE(fastShown, 0);
    EXPECT_GT(released, fastShown);
    EXPECT_GT(paid, fastShown);
    EXPECT_GT(rewardedLoad, released) << "the rewarded video waits for the fast banner";
    EXPECT_GT(FirstLine("Zelvar-Applovin", switched), released);
}

}  // namespace
