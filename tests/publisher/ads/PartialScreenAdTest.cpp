/*
 * Checks the banner and medium rectangle facades, and how a full-screen ad takes the screen from a
 * showing banner and gives it back. Most tests run over the simulated service, which logs what
 * happens to its ads: they take a mark in that log, act, and compare the lines added since. Where
 * exact events or counters matter, the test uses the hand-driven fake and raises the service ad's
 * events itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/publisher/ads/FormatsFixture.h"

namespace AdsTesting {
namespace {

class PartialScreenFixture : public FormatsFixture {
protected:
    // The simulated service with the switch off: banner and medium rectangle load at start.
    void ReadyDummy() {
        // Set before the start; with the switch on the banner is disabled.
        Zelvar::NoAdsOnReady(false);
        UseDummy();
        StartZelvar();
        Advance(3.2);  // the simulated load delay
    }
    // The mark has to come from DummyMark: it is a line count within one tag, so a count taken
    // with Mark() would cut this log at the wrong place.
    std::vector<std::string> DummySince(size_t mark) const { return SaidSince(mark, "Zelvar-Dummy"); }
    size_t DummyMark() const { return Said("Zelvar-Dummy").size(); }
};

TEST_F(PartialScreenFixture, LoadedBannerShowsItselfAndTheMrecWaits) {
    ReadyDummy();
    EXPECT_TRUE(Banner().IsShowing());
    EXPECT_TRUE(Mrec().IsLoaded());
    EXPECT_FALSE(Mrec().IsShowing());
    Banner().Show(std::nullopt);
    EXPECT_TRUE(Logged("Banner is already showing"));
    Mrec().Show(std::string("debug"));
    EXPECT_TRUE(Mrec().IsShowing());
}

TEST_F(PartialScreenFixture, HideAndDestroyReachTheServiceAd) {
    ReadyDummy();
    const size_t mark = DummyMark();
    Banner().Hide();
    Banner().Destroy();
    // The repeated call stops at the facade, which logs that the banner is already destroyed; the
    // service's log gains a single destroy line.
    Banner().Destroy();
    EXPECT_EQ(DummySince(mark), (std::vector<std::string>{"Dummy Banner is hidden", "Dummy Banner is destroyed"}));
    EXPECT_TRUE(Logged("Banner is already destroyed"));
    EXPECT_TRUE(Banner().IsDestroyed());
    // Later calls still pass the guards; the simulated banner loads again.
    Banner().Load();
    EXPECT_FALSE(Banner().IsDestroyed());
}

TEST_F(PartialScreenFixture, DestroyWorksWhileDisabled) {
    UseDummy();
    StartZelvar();  // the switch on, as in the game
    ASSERT_FALSE(Banner().Enabled());
    Banner().Destroy();
    Mrec().Destroy();
    EXPECT_TRUE(Banner().IsDestroyed());
    EXPECT_TRUE(Mrec().IsDestroyed());
    // Hide, unlike Destroy, does not get past the disabled check.
    Banner().Hide();
    EXPECT_TRUE(Logged("Banner is disabled"));
}

TEST_F(PartialScreenFixture, DestroyWithoutAServiceDoesNothing) {
    StartZelvar();
    // Taken after the start, so that the lines logged while starting do not count.
    const size_t mark = Mark();
    Banner().Destroy();
    Mrec().Destroy();
    EXPECT_EQ(SaidSince(mark), std::vector<std::string>{});
    EXPECT_FALSE(Banner().IsDestroyed());
}

TEST_F(PartialScreenFixture, EachPaidBannerImpressionCountsOnce) {
    auto fake = ReadyFull();
    auto ad = std::make_shared<Z::AdDTO>();
    ad->Format = "BANNER";
    ad->Id = "unit-b";
    int raised = 0;
    Banner().RevenueDataObtained.Add([&](Z::AdDTO::Ptr, Z::AdRevenueDTO::Ptr) { ++raised; });
    // The same ad object goes with three revenue records: the count follows the revenue events,
    // not the ad or its id.
    for (double revenue : {0.001, 0.002, 0.003}) {
        auto record = std::make_shared<Z::AdRevenueDTO>();
        record->Revenue(revenue);
        fake->banner->RevenueDataObtained.Raise(ad, record);
    }
    // The medium rectangle's event must leave the banner's handler and count at 3, yet it adds a
    // revenue report of its own: 3 + 1 gives the 4 expected from Adjust.
    auto mrecAd = std::make_shared<Z::AdDTO>();
    mrecAd->Format = "MREC";
    fake->mrec->RevenueDataObtained.Raise(mrecAd, std::make_shared<Z::AdRevenueDTO>());
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(Zelvar::BannerImpressionCount(), 3);
    EXPECT_EQ(journal.Starting("Adjust:AdRevenue").size(), 4u) << "the medium rectangle runs the pipeline too";
}

// A full-screen ad comes up over the simulated banner and closes at once.
struct HandOverCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    const char* name;
    std::function<void()> show;
    // Both the state set up before the show and the state expected after the close.
    bool bannerShowing;
    std::vector<std::string> said;
};

class HandOverTest : public PartialScreenFixture, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, BannerComesBackOnlyWhenItWasShowing) {
    const HandOverCase& c = GetParam();
    ReadyDummy();
    ASSERT_TRUE(Banner().IsShowing());
    // Hidden before the mark is taken, so this hide does not appear among the compared lines.
    if (!c.bannerShowing) Banner().Hide();
    const size_t mark = DummyMark();
    c.show();
    EXPECT_EQ(DummySince(mark), c.said);
    EXPECT_EQ(Banner().IsShowing(), c.bannerShowing);
}

// The lambdas run inside the test body, after the service is ready. In the expected logs the
// banner is hidden after the ad reports Shown and returns after Closed; the app open ad causes
// neither line.
INSTANTIATE_TEST_SUITE_P(
    FullScreen, HandOverTest,
    ::testing::Values(
        HandOverCase{"RewardedOverShowingBanner", [] { Zelvar::RewardedVideo().Show(std::nullopt); }, true,
                     {"Dummy Rewarded Video Shown", "Dummy Banner is hidden", "Dummy Rewarded Video Closed",
                      "Dummy Banner is shown"}},
        HandOverCase{"RewardedOverHiddenBanner", [] { Zelvar::RewardedVideo().Show(std::nullopt); }, false,
                     {"Dummy Rewarded Video Shown", "Dummy Rewarded Video Closed"}},
        HandOverCase{"InterstitialOverShowingBanner", [] { Zelvar::Interstitial().Show(std::nullopt); }, true,
                     {"Dummy Interstitial Shown", "Dummy Banner is hidden", "Dummy Interstitial Closed",
                      "Dummy Banner is shown"}},
        HandOverCase{"InterstitialOverHiddenBanner", [] { Zelvar::Interstitial().Show(std::nullopt); }, false,
                     {"Dummy Interstitial Shown", "Dummy Interstitial Closed"}},
        HandOverCase{"AppOpenLeavesTheBanner", [] { Zelvar::AppOpen().Show(std::nullopt); }, true,
                     {"Dummy AppOpen Shown", "Dummy AppOpen Closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag stays from one show to the next: a video that comes up while the banner is hidden
// leaves it hidden even after an earlier video had brought it back.
TEST_F(PartialScreenFixture, EachShowDecidesTheHandOverAfresh) {
    auto fake = ReadyFull();
    // Set directly, so shows is still 0. The first video hides the banner and its close shows it
    // again, making shows 1. After the explicit Hide the second video finds nothing to hide; a
    // flag left over from the first would bring the count to 2.
    fake->banner->showing = true;
    fake->rewarded->Shown.Raise(nullptr);
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(fake->banner->shows, 1);
    Banner().Hide();
    fake->rewarded->Shown.Raise(nullptr);
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(fake->banner->shows, 1);
    EXPECT_FALSE(Banner().IsShowing());
}

}  // namespace
}  // namespace AdsTesting
