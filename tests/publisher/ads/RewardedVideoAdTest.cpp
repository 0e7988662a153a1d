/*
 * Checks the rewarded video facade by the order of what it does: its events and the watched and
 * aborted callbacks write into one list, which the tests compare as a whole. The road tests run
 * load, show and reward over the simulated service with its switches set per case. The others
 * mostly use ReadyFake, where the test raises the service ad's events by hand and Advance lets the
 * retry waits pass. The rest covers the analytics reports and the banner that gives way to a
 * video.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "publisher/framework/RoutineManager.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace AdsTesting {
namespace {

using OrvendellGames::Tinkwell::Managers::RoutineManager;

// Everything the facade raises, in order, with the callbacks' calls among them.
class RewardedFixture : public AdsFixture {
protected:
    // Handlers hear only what is raised after they are added, so call this before the step whose
    // events matter, and once per test, or entries come twice.
    void Watch() {
        auto& r = Rewarded();
        r.Loaded.Add([this] { seen.push_back("Loaded"); });
        r.FailedToLoad.Add([this] { seen.push_back("FailedToLoad"); });
        r.Shown.Add([this](Z::AdDTO::Ptr) { seen.push_back("Shown"); });
        r.FailedToShow.Add([this] { seen.push_back("FailedToShow"); });
        r.Closed.Add([this](bool watched) { seen.push_back(watched ? "Closed(true)" : "Closed(false)"); });
    }
    // The callback is tied to owner, so resetting owner silences every pair made through here.
    AdCallback Note(const std::string& what) {
        return AdCallback(owner, [this, what] { seen.push_back(what); });
    }
    void ShowWithPair(const std::string& tag = "hard_level") { Rewarded().Show(Note("watched"), Note("aborted"), tag); }
    // The module ready on a fake service whose rewarded ad is enabled.
    std::shared_ptr<FakeMediationService> ReadyFake() {
        // With both automatic loads off, loads starts at 0 and moves only when the test or a retry
        // asks for a load.
        Config().AutoLoadRewardedVideoAfterInit = false;
        Config().AutoLoadRewardedVideoAfterClose = false;
        auto fake = UseFake();
        StartZelvar();
        // Comes after the start, because an answer given before the module has registered its
        // callback would reach nobody.
        fake->Answer(InitializationResult::Initialized);
        Watch();
        return fake;
    }

    // The number is never read; what counts is whether the object is still alive.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> seen;
};

// The first five flags choose the setup and the rest is what the test expects. Cases fill the
// fields by position, so a new field in the middle would shift them.
struct RoadCase {
    const char* name;
    bool service = true;
    bool initialize = true;
    bool load = true;
    bool show = true;
    bool reward = true;
    bool loadedBeforeShow = true;
    std::vector<std::string> seen;
    bool pairKept = false;  // no close or failure came to clear it
};

class RewardedRoadTest : public RewardedFixture, public ::testing::WithParamInterface<RoadCase> {};

// The game's road over the simulated service: load at start, show with a pair, the reward.
TEST_P(RewardedRoadTest, FollowsTheSimulatedServiceSwitches) {
    const RoadCase& c = GetParam();
    if (c.service) {
        auto& dummy = UseDummy();
        dummy.InitializeSuccessfully = c.initialize;
        dummy.LoadRewardedVideoSuccessfully = c.load;
        dummy.ShowRewardedVideoSuccessfully = c.show;
        dummy.GiveRewardAfterRewardedVideo = c.reward;
    }
    // Otherwise the close could start another load in the middle of the check.
    Config().AutoLoadRewardedVideoAfterClose = false;
    StartZelvar();
    // After the start, since the facade is set up by then, but before Advance, so that the Loaded
    // or FailedToLoad event is caught.
    Watch();
    Advance(3.2);  // the simulated load delay
    EXPECT_EQ(Rewarded().IsLoaded(), c.loadedBeforeShow);
    // The simulated show runs from Shown to Closed within this call: the list is compared right
    // after it, with no time passing.
    ShowWithPair();
    EXPECT_EQ(seen, c.seen);
    // The facade lets go of both callbacks together, once a close or a failed show has used one of
    // them.
    EXPECT_EQ(static_cast<bool>(Rewarded().OnWatched()), c.pairKept);
    EXPECT_EQ(static_cast<bool>(Rewarded().OnAborted()), c.pairKept);
}

// In the expected lists the callback stands before the event that ends the show: "watched" or
// "aborted" before Closed, "aborted" before FailedToShow. In the last two rows nothing is shown,
// so the list stays empty and the pair is still held.
INSTANTIATE_TEST_SUITE_P(
    Switches, RewardedRoadTest,
    ::testing::Values(
        RoadCase{"Rewarded", true, true, true, true, true, true, {"Loaded", "Shown", "watched", "Closed(true)"}},
        RoadCase{"NotRewarded", true, true, true, true, false, true, {"Loaded", "Shown", "aborted", "Closed(false)"}},
        RoadCase{"ShowFails", true, true, true, false, true, true, {"Loaded", "aborted", "FailedToShow"}},
        // No readiness test: the simulated ad shows what it has not loaded.
        RoadCase{"LoadFails", true, true, false, true, true, false, {"FailedToLoad", "Shown", "watched", "Closed(true)"}},
        RoadCase{"InitializationFails", true, false, true, true, true, false, {}, true},
        RoadCase{"NoService", false, true, true, true, true, false, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedFixture, NoServiceKeepsThePairAndShowsNothing) {
    StartZelvar();
    ShowWithPair();
    EXPECT_TRUE(Rewarded().OnWatched());
    EXPECT_FALSE(Rewarded().Enabled());
    EXPECT_FALSE(Rewarded().IsLoaded());
    EXPECT_EQ(Rewarded().Data(), nullptr);
}

TEST_F(RewardedFixture, AlreadyLoadedIsNotLoadedAgain) {
    auto fake = ReadyFake();
    // Only the flag is set, with no Loaded event: the facade asks the service ad itself and does
    // not pass the load on.
    fake->rewarded->loaded = true;
    Rewarded().Load();
    EXPECT_EQ(fake->rewarded->loads, 0);
    EXPECT_TRUE(Logged("Rewarded Video is already loaded"));
}

TEST_F(RewardedFixture, NoAdsSwitchLeavesTheRewardedVideoEnabled) {
    ReadyFake();
    EXPECT_TRUE(Zelvar::NoAds());
    EXPECT_TRUE(Rewarded().Enabled());
}

TEST_F(RewardedFixture, FailedShowCallsTheFailureOnceThenRaisesAndClears) {
    auto fake = ReadyFake();
    ShowWithPair();
    EXPECT_EQ(fake->rewarded->tags, (std::vector<std::optional<std::string>>{"hard_level"}));
    fake->rewarded->FailedToShow.Raise();
    // A close after the failure checks that the pair is gone: had it been kept, this true would
    // have added "watched". The facade still passes the Closed event on.
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"aborted", "FailedToShow", "Closed(true)"}));
}

TEST_F(RewardedFixture, OnlyTheLastPairIsCalled) {
    auto fake = ReadyFake();
    Rewarded().Show(Note("first watched"), Note("first aborted"), "a");
    // The second show replaces the pair before anything closes, and the first pair gets no call at
    // all, not even "first aborted".
    Rewarded().Show(Note("second watched"), Note("second aborted"), "b");
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"second watched", "Closed(true)"}));
}

TEST_F(RewardedFixture, CallbackWhoseOwnerIsGoneDoesNothing) {
    auto fake = ReadyFake();
    Engine::GameObject* panel = Engine::GameObject::Create("panel");
    // One owner is an engine object and, further down, the other is a shared pointer; losing
    // either silences the callback, while Closed is still raised.
    Rewarded().Show(AdCallback(panel, [this] { seen.push_back("panel watched"); }), Note("aborted"), "a");
    Engine::Destroy(panel);
    Step();
    fake->rewarded->Closed.Raise(true);
    Rewarded().Show(Note("watched"), Note("aborted"), "b");
    // Drops the fixture's reference. Had the callback kept the owner alive with a share of its
    // own, "watched" would appear in the list.
    owner.reset();
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"Closed(true)", "Closed(true)"}));
}

TEST_F(RewardedFixture, CallbackThatShowsAgainKeepsItsNewPair) {
    auto fake = ReadyFake();
    // The callback runs while the facade is still handling the close, so the old pair must be
    // taken out before the call. Clearing it afterwards would wipe the pair set here, and the
    // second close would call nothing.
    Rewarded().Show(AdCallback(owner, [this] {
                        seen.push_back("first watched");
                        Rewarded().Show(Note("second watched"), Note("second aborted"), "again");
                    }),
                    Note("first aborted"), "a");
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(fake->rewarded->shows, 2);
    fake->rewarded->Closed.Raise(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"first watched", "Closed(true)", "second aborted", "Closed(false)"}));
}

TEST_F(RewardedFixture, RetryWaitsDoubleUpToSixtyFourSeconds) {
    auto fake = ReadyFake();
    // The wait is 2 to the power of the attempt, held at 64: attempt 6 gives 64, and attempt 7
    // stays there instead of going to 128.
    const std::vector<int> waits{2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < waits.size(); ++i) {
        const int before = fake->rewarded->loads;
        fake->rewarded->FailedToLoad.Raise();
        EXPECT_EQ(Rewarded().RetryAttempt(), static_cast<int>(i + 1));
        EXPECT_EQ(Said("Zelvar").back(), "Retrying to load RewardedVideoAd in " + std::to_string(waits[i]) + " seconds");
        // Checks both sides of the due time. For the first wait of 2 seconds, no load has come at
        // 1.7 and one has by 2.1.
        Advance(waits[i] - 0.3);
        EXPECT_EQ(fake->rewarded->loads, before) << "after failure " << i + 1;
        Advance(0.4);
        EXPECT_EQ(fake->rewarded->loads, before + 1) << "after failure " << i + 1;
    }
}

TEST_F(RewardedFixture, SuccessfulLoadResetsTheWait) {
    auto fake = ReadyFake();
    // Three failures bring the attempt to 3. Without the reset by Loaded, the next failure would
    // wait 16 seconds instead of 2.
    for (int i = 0; i < 3; ++i) fake->rewarded->FailedToLoad.Raise();
    fake->rewarded->Loaded.Raise();
    EXPECT_EQ(Rewarded().RetryAttempt(), 0);
    fake->rewarded->FailedToLoad.Raise();
    EXPECT_EQ(Said("Zelvar").back(), "Retrying to load RewardedVideoAd in 2 seconds");
}

TEST_F(RewardedFixture, NoRetryOffline) {
    auto fake = ReadyFake();
    Reach(Engine::NetworkReachability::NotReachable);
    fake->rewarded->FailedToLoad.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"FailedToLoad"}));
    EXPECT_EQ(Rewarded().RetryAttempt(), 0);
    // Longer than the 64-second cap, so a retry scheduled with any wait would have shown up by
    // now.
    Advance(70);
    EXPECT_EQ(fake->rewarded->loads, 0);
}

TEST_F(RewardedFixture, RetryEndsWhenTheRoutineHostGoes) {
    auto fake = ReadyFake();
    fake->rewarded->FailedToLoad.Raise();
    // The waiting retry runs on this object and goes with it. The 3 seconds that follow outlast
    // the first wait of 2, so a surviving retry would have loaded.
    Engine::Destroy(RoutineManager::Instance()->gameObject());
    Advance(3);
    EXPECT_EQ(fake->rewarded->loads, 0);
}

// The video closes with or without the reward: either way it was watched.
class RewardedReports : public RewardedFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardedReports, ReportsAdEventsAndCountsPaidImpressions) {
    auto fake = ReadyFake();
    auto ad = std::make_shared<Z::AdDTO>();
    ad->Format = "REWARDED";
    ad->Id = "unit-r";
    fake->rewarded->data = ad;
    std::vector<std::string> order;
    // Reads the count from inside the event: it is still 0 there and 1 at the end, so handlers run
    // before the impression is counted.
    Rewarded().RevenueDataObtained.Add([&](Z::AdDTO::Ptr, Z::AdRevenueDTO::Ptr) {
        order.push_back("raised at count " + std::to_string(Zelvar::RewardedImpressionCount()));
    });
    fake->rewarded->AdDataObtained.Raise(ad);
    fake->rewarded->Shown.Raise(ad);
    auto revenue = std::make_shared<Z::AdRevenueDTO>();
    revenue->Revenue(0.02);
    fake->rewarded->RevenueDataObtained.Raise(ad, revenue);
    fake->rewarded->Closed.Raise(GetParam());
    EXPECT_EQ(order, (std::vector<std::string>{"raised at count 0"}));
    EXPECT_EQ(Zelvar::RewardedImpressionCount(), 1);
    auto names = journal.Names();
    // The load, the show and the close have fixed places in the journal. The paid impression is
    // searched for instead, as this test does not fix its position among the revenue reports.
    EXPECT_EQ(names.front(), "Firebase:rewarded_loaded");
    EXPECT_EQ(names[1], "Firebase:ad_shown");
    EXPECT_NE(std::find(names.begin(), names.end(), "Firebase:AdImpression"), names.end());
    EXPECT_EQ(names.back(), "Firebase:ad_watched");
}

INSTANTIATE_TEST_SUITE_P(Closing, RewardedReports, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Rewarded" : "NotRewarded"); });

// With the no-ads switch off the simulated banner loads and shows itself; a rewarded video hides it
// while it is up.
TEST_F(RewardedFixture, ShowingBannerIsHiddenForTheVideoAndShownAfter) {
    Zelvar::NoAdsOnReady(false);
    UseDummy();
    StartZelvar();
    Advance(3.2);
    ASSERT_TRUE(Zelvar::Banner().IsShowing());
    // Taken once the banner is up, so that the lines about its loading and first show stay out of
    // the comparison.
    const size_t before = Said("Zelvar-Dummy").size();
    Rewarded().Show(std::nullopt);
    // The video has already closed when Show returns, so the banner is back by this line; the log
    // below proves that it was hidden in between.
    EXPECT_TRUE(Zelvar::Banner().IsShowing());
    auto dummy = Said("Zelvar-Dummy");
    EXPECT_EQ(std::vector<std::string>(dummy.begin() + before, dummy.end()),
              (std::vector<std::string>{"Dummy Rewarded Video Shown", "Dummy Banner is hidden",
                                        "Dummy Rewarded Video Closed", "Dummy Banner is shown"}));
}

TEST_F(RewardedFixture, HiddenBannerStaysHidden) {
    UseDummy();
    StartZelvar();  // no-ads on: the banner never loads
    Advance(3.2);
    Rewarded().Show(std::nullopt);
    EXPECT_FALSE(Zelvar::Banner().IsShowing());
    // Looks through the whole log rather than the part since a mark: with the switch on, neither
    // the start nor the video may touch the simulated banner.
    for (const auto& line : Said("Zelvar-Dummy")) EXPECT_EQ(line.find("Banner"), std::string::npos) << line;
}

}  // namespace
}  // namespace AdsTesting
