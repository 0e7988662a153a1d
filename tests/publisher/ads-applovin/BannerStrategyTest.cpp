/*
 * Exercises the banner units, the rotation over several units and the strategy that chooses
 * between them, against a scripted client on a simulated clock. The strategy begins on a fast unit
 * and holds the other ad formats back until that banner shows or five seconds pass, then hands
 * over to the rotation or to the default unit. The rotation polls its units and switches by
 * revenue. Asking for a unit by id gives the same object each time, so tests can reach the units
 * inside a strategy or rotation. Time is moved with At, and results are read from the client's
 * views, its recorded calls and the log.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "publisher/ads-applovin/BusinessBannerAd.h"
#include "publisher/ads-applovin/BusinessInterstitialAd.h"
#include "publisher/ads-applovin/BusinessRewardedVideoAd.h"
#include "publisher/ads-applovin/MultipleBannerAd.h"
#include "publisher/framework/RoutineManager.h"
#include "tests/publisher/ads-applovin/ApplovinFixture.h"

using namespace ApplovinTesting;
using OrvendellGames::ZelvarModule::AdDTO;
using OrvendellGames::ZelvarModule::IAdPartialScreen;
using OrvendellGames::ZelvarModule::Services::Applovin::BusinessBannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::MultipleBannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::UnitBannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::BusinessInterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::BusinessRewardedVideoAd;
using Platform::Sdk::MaxViewFormat;

namespace {

// Starts the client directly, without starting the service, so each test builds the banner objects
// it needs itself. Settings changed in a test must be in place before the objects that read them
// are made.
class BannerStrategyTest : public ApplovinFixture {
protected:
    void SetUp() override {
        ApplovinFixture::SetUp();
        Max().SetAnswer("InitializeSdk", AnswerPlan::Inline());
        Max().InitializeSdk();
        auto& s = Service().Settings();
        s.AmazonAdapterEnabled = false;
        s._androidBannerAdUnitID = "default";
        // The id is written with spaces around it, while the tests look for the unit as "fast":
        // the id without the spaces is the one that counts.
        s.androidFastBannerAdUnitId = " fast ";
        s._androidInterstitialAdUnitID = "inter";
    }
    // Time since the test began, in seconds of the simulated clock, in frames of frameDt.
    void At(double seconds, double frameDt = 1.0 / 60.0) {
        // Takes a point in time, not a duration: At(5.1) after At(4.9) runs 0.2 s. Times must not
        // go backwards, and a direct world->Advance does not move `now`, so a test should not mix
        // the two.
        world->Advance(seconds - now, frameDt);
        now = seconds;
    }
    // A unit the client has no view for counts as not visible.
    static bool Visible(const std::string& unit) {
        auto view = Max().View(MaxViewFormat::Banner, unit);
        return view && view->Visible;
    }
    static void Revenue(const std::string& unit, double revenue) {
        // The plan is keyed by unit, so two units can earn different amounts in one test.
        Max().SetAnswer({"LoadBanner", unit}, AnswerPlan::Immediate().With({{"revenue", revenue}}));
    }
    // Counts whole lines that match exactly, for checks that something happened once and not just
    // at least once.
    static size_t Count(const std::string& line) {
        size_t n = 0;
        for (const auto& said : Said())
            if (said == line) ++n;
        return n;
    }
    // The rotation over the fast and the default unit, each loading at once with its revenue.
    static std::shared_ptr<MultipleBannerAd> FastAndDefaultRotation(double fastRevenue, double defaultRevenue) {
        // Both plans are set before the units exist, so no load can go out without its revenue.
        Revenue("fast", fastRevenue);
        Revenue("default", defaultRevenue);
        return std::make_shared<MultipleBannerAd>(
            std::vector<std::string>{"fast", "default"},
            std::vector<std::shared_ptr<UnitBannerAd>>{UnitBannerAd::New("fast"), UnitBannerAd::New("default")});
    }
    // What the ads module's banner facade does: show the banner whenever it has loaded.
    static void ShowOnLoad(const std::shared_ptr<IAdPartialScreen>& ad, std::optional<std::string> tag = {}) {
        // The handler is stored in the ad's own event. A shared pointer here would make the ad own
        // itself and keep it from ever being destroyed.
        std::weak_ptr<IAdPartialScreen> weak = ad;
        ad->Loaded.Add([weak, tag] {
            auto self = weak.lock();
            // An ad already on screen is not shown again when a later load succeeds, which would
            // raise a second Shown.
            if (self && !self->IsShowing()) self->Show(tag);
        });
    }

    double now = 0;
};

// Two loaded units, the default one earning more, the fast one shown at the start. Frames of 0.1 s
// put the polls on whole seconds (5, 15, 25, 35), so the switch to the default unit at 5 s makes it
// current for exactly the force-switch interval (20 s) at 25 s.
TEST_F(BannerStrategyTest, TheRotationSwitchesByRevenueAndGivesTheLongestUnshownATurn) {
    // The plans are set before the rotation loads, because the revenue arrives with the load.
    Revenue("fast", 0.004);
    Revenue("default", 0.006);
    auto fast = UnitBannerAd::New("fast");
    auto def = UnitBannerAd::New("default");
    // The ids hold a leading space and a repeated entry, yet two banners come out: ids are trimmed
    // and duplicates dropped.
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"fast", " default", "fast"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{fast, def});
    ASSERT_EQ(multi->Banners().size(), 2u);
    // Before the first poll the selection is the first id in the list, although the other unit
    // will earn more.
    EXPECT_EQ(multi->SelectedBanner(), fast);
    multi->Initialize();
    multi->Load();
    At(0.1, 0.1);
    multi->Show(std::string("bottom"));
    EXPECT_TRUE(Visible("fast"));
    struct Step {
        double at;
        std::string shown;
    };
    // At 5 s the default unit wins with 0.006 against 0.004, and at 15 s it keeps its place after
    // 10 s. At 25 s the fast unit gets its turn, and at 35 s revenue brings the default unit back.
    // The samples lie just before or after a poll, except the one at 25 s.
    for (const Step& step : {Step{4.9, "fast"}, Step{5.1, "default"}, Step{15.1, "default"}, Step{25, "fast"},
                             Step{35.1, "default"}}) {
        At(step.at, 0.1);
        EXPECT_TRUE(Visible(step.shown)) << "at " << step.at << " s";
        // Checks the other unit as well, since a switch has to hide the old banner and not only
        // show the new one.
        EXPECT_FALSE(Visible(step.shown == "fast" ? "default" : "fast")) << "at " << step.at << " s";
        EXPECT_EQ(multi->SelectedBanner()->BannerUnitId, step.shown) << "at " << step.at << " s";
    }
    EXPECT_EQ(Max().View(MaxViewFormat::Banner, "default")->Placement, "bottom") << "the rotation shows with the tag";
    EXPECT_TRUE(Said("[MULTIBANNERAD] Start select banner routine with initial delay of 5 and poll interval of 10"));
}

// Uses a delay below zero and an interval of zero, where a routine without a lower bound on its
// waits would poll endlessly within one frame.
TEST_F(BannerStrategyTest, TheRotationStartsOnceWaitsAFrameAtLeastAndEndsWithItsHost) {
    Service().Settings().bannerInitialPollDelay = -1;
    Service().Settings().bannerRevenuePollInterval = 0;
    // No units are handed in here, so the rotation obtains them from the ids.
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"fast", "default"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{});
    multi->Initialize();
    // The second call must not start a second routine; the start line is counted once below.
    multi->Initialize();
    EXPECT_EQ(Count("[MULTIBANNERAD] Start select banner routine with initial delay of -1 and poll interval of 0"), 1u);
    // The extra half frame keeps rounding from deciding whether the tenth frame runs.
    world->Advance(1.0 / 60.0 * 10.5);  // ten frames
    const size_t polls = Count("[MULTIBANNERAD] POLL!");
    // The bounds leave room for the frames at the start and the end; what matters is that the
    // polls are about as many as the frames.
    EXPECT_GE(polls, 8u);
    EXPECT_LE(polls, 11u) << "one poll a frame, however small the interval";
    EXPECT_TRUE(multi->Rotating());
    // The shared host ends: so does the rotation.
    auto host = OrvendellGames::Tinkwell::Managers::RoutineManager::Instance();
    ASSERT_TRUE(host);
    // The routine runs on a shared host object, so destroying that object stops the polling even
    // though the rotation still exists.
    Engine::Destroy(host->gameObject());
    world->Advance(0.1);
    EXPECT_FALSE(multi->Rotating());
}

TEST_F(BannerStrategyTest, TheRotationEndsWithItsObject) {
    Service().Settings().bannerInitialPollDelay = 0;
    Service().Settings().bannerRevenuePollInterval = 0.5;
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"default"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{});
    multi->Initialize();
    world->Advance(1.1);
    // Drops the only reference held by the test. If the running routine owned the rotation, the
    // object would live on and keep polling.
    multi.reset();
    const size_t polls = Count("[MULTIBANNERAD] POLL!");
    EXPECT_GE(polls, 1u);
    // At an interval of 0.5 s a routine still alive would add about four polls in this time.
    world->Advance(2);
    EXPECT_EQ(Count("[MULTIBANNERAD] POLL!"), polls);
}

// The strategy with the service's other formats in place, so the hold can be seen.
class FastBannerTest : public BannerStrategyTest {
protected:
    void SetUp() override {
        BannerStrategyTest::SetUp();
        // The interstitial is registered with the service before a strategy is made, as this is
        // where the strategy finds the formats it has to hold.
        interstitial = BusinessInterstitialAd::Create();
        Service().Interstitial(interstitial);
        interstitial->Initialize();
        // The load stays unanswered, so the count of load calls shows only when the request got
        // through to the client.
        Max().SetAnswer("LoadInterstitial", AnswerPlan::Never());
    }
    void TearDown() override {
        // Takes the test's interstitial off the service before the base class cleans up, so it
        // does not stay registered.
        Service().Interstitial(nullptr);
        BannerStrategyTest::TearDown();
    }
    std::shared_ptr<BusinessBannerAd> Strategy(std::optional<std::string> tag = {}) {
        // The strategy comes back initialized but not loaded: the test decides when loading, and
        // with it the hold, begins.
        auto strategy = BusinessBannerAd::Create();
        strategy->Initialize();
        ShowOnLoad(strategy, tag);
        return strategy;
    }
    // When the interstitial, asked for at the start, reached the client; negative: not by `until`.
    double InterstitialLoadedAt(double until) {
        // The request is made at once and, while held, waits inside the ad. Time then moves in
        // steps of 0.05 s until the client sees it, so the result is exact only to one step,
        // within the 0.1 s the callers allow.
        interstitial->Load();
        while (Max().Calls().Count("LoadInterstitial") == 0 && now < until) At(now + 0.05);
        return Max().Calls().Count("LoadInterstitial") ? now : -1;
    }

    std::shared_ptr<BusinessInterstitialAd> interstitial;
};

// How the fast unit's load is answered, and when and why the other formats are released.
struct FastCase {
    std::string name;
    AnswerPlan fastLoad;
    double releasedAt;
    bool timedOut;
};
// Lets googletest print the row's name in its messages in place of the raw bytes of the struct.
void PrintTo(const FastCase& c, std::ostream* os) { *os << c.name; }

class FastBannerTimeline : public FastBannerTest, public testing::WithParamInterface<FastCase> {};

// Follows one strategy from its load through the hold to the rotation, with the hold ended either
// by the show or by the time-out.
TEST_P(FastBannerTimeline, HoldsTheOtherFormatsUntilTheFastBannerShowsOrTimesOut) {
    const FastCase& c = GetParam();
    Max().SetAnswer({"LoadBanner", "fast"}, c.fastLoad);
    Revenue("default", 0.001);
    auto strategy = Strategy(std::string("bottom"));
    EXPECT_EQ(strategy->Current(), strategy->FastBanner());
    strategy->Load();
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 1u) << "the fast unit alone";
    // Also drives the clock: the helper advances the time until the release, so the checks below
    // describe the moment just after it.
    EXPECT_NEAR(InterstitialLoadedAt(8), c.releasedAt, 0.1);
    EXPECT_EQ(Said("[BANNERBUSINESS] Fast banner timeout! Continue normally"), c.timedOut);
    // Then the rotation serves, over both units.
    EXPECT_EQ(strategy->Current(), strategy->MultiBanner());
    EXPECT_TRUE(strategy->MultiBanner()->Rotating());
    At(now + 0.2);
    // After a time-out the fast unit is still waiting for its answer, otherwise it is loaded; the
    // rotation keeps it in both cases.
    EXPECT_TRUE(strategy->FastBanner()->IsLoading() || strategy->FastBanner()->IsLoaded());
    EXPECT_TRUE(strategy->DefaultBanner()->IsLoaded());
    // Runs past the five-second time-out, so a time-out that still fired after an early show would
    // log the release a second time.
    At(12);
    EXPECT_EQ(Count("[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types"), 1u);
}

// A banner that loads after 1 s is shown at once and releases the others at 1 s. One that gets no
// answer releases them at 5 s, and only then is the time-out logged.
const FastCase kFastCases[] = {
    {"ShownWithinTheTimeOut", AnswerPlan::AfterDelay(1).With({{"revenue", 0.002}}), 1, false},
    {"NoFillTimesOut", AnswerPlan::Never(), 5, true},
};
INSTANTIATE_TEST_SUITE_P(Applovin, FastBannerTimeline, testing::ValuesIn(kFastCases),
                         [](const auto& info) { return info.param.name; });

// The hand-over must keep the banner on screen together with the tag it was first shown with.
TEST_F(FastBannerTest, TheShownFastBannerIsShownAgainThroughTheRotationWithTheStoredTag) {
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::AfterDelay(1).With({{"revenue", 0.002}}));
    auto strategy = Strategy(std::string("bottom"));
    std::vector<AdDTO::Ptr> shown;
    strategy->Shown.Add([&](AdDTO::Ptr record) { shown.push_back(record); });
    strategy->Load();
    At(1.5);
    EXPECT_EQ(strategy->Current(), strategy->MultiBanner());
    EXPECT_TRUE(Visible("fast"));
    ASSERT_EQ(shown.size(), 2u) << "the fast unit, then the rotation's show of it";
    // The event carries the unit's own record, even though it has passed through the rotation and
    // the strategy on its way.
    EXPECT_EQ(shown[1], strategy->FastBanner()->Data());
    // One placement call for each of the two shows; the last one proves that the tag was carried
    // over to the rotation.
    EXPECT_EQ(Max().Calls().Count("SetBannerPlacement"), 2u);
    EXPECT_EQ(Max().Calls().Last("SetBannerPlacement")->Arg("placement"), "bottom");
}

// A failed fast load retried by the ads module only loads again: the continuation runs once and
// the rotation starts once.
TEST_F(FastBannerTest, ARetriedFastLoadOnlyLoadsAgain) {
    // The first load fails quickly, which leaves the hold in place and gives room for a second
    // load before the time-out.
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::Failure("204"));
    auto strategy = Strategy();
    strategy->Load();
    At(0.5);
    ASSERT_FALSE(strategy->IsLoading());
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::AfterDelay(1).With({{"revenue", 0.002}}));
    strategy->Load();
    At(0.6);
    // Each of the two loads created a view for the fast unit. The second one is still unanswered
    // at 0.6 s, so the rotation has not added its own.
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 2u);
    At(2);
    EXPECT_EQ(strategy->Current(), strategy->MultiBanner());
    EXPECT_EQ(Count("[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking loading of other "
                    "ad types"),
              1u);
    EXPECT_EQ(Count("[BANNERBUSINESS] Initialize multi banner"), 1u);
    EXPECT_EQ(Count("[MULTIBANNERAD] Start select banner routine with initial delay of 5 and poll interval of 10"), 1u);
    int shown = 0;
    // This listener is added after the hand-over, so it counts only the show below. Forwarding
    // subscribed once per load would report two.
    strategy->Shown.Add([&](AdDTO::Ptr) { ++shown; });
    strategy->Hide();
    strategy->Show(std::nullopt);
    EXPECT_EQ(shown, 1) << "the forwarding is subscribed once";
}

TEST_F(FastBannerTest, WithoutRevenueOptimizationAtTheContinuationTheDefaultUnitTakesOver) {
    // The fast unit loads in 1 s and the default one in 2 s more, which leaves a gap in which only
    // the fast banner can be on screen.
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::AfterDelay(1));
    Max().SetAnswer({"LoadBanner", "default"}, AnswerPlan::AfterDelay(2));
    auto strategy = Strategy(std::string("bottom"));
    // A remote value switches the banner features off after the strategy was made.
    Service().Settings()._enableAndroidExtraBannerFeatures = false;
    std::vector<std::string> shown;
    strategy->Shown.Add([&](AdDTO::Ptr record) { shown.push_back(record ? record->Id : ""); });
    strategy->Load();
    At(1.5);
    EXPECT_EQ(strategy->Current(), strategy->FastBanner()) << "until the default unit has loaded";
    EXPECT_TRUE(Visible("fast"));
    // The default unit's load starts after the fast one is shown at about 1 s and takes 2 s, so it
    // is ready shortly after 3 s.
    At(3.6);
    EXPECT_EQ(strategy->Current(), strategy->DefaultBanner());
    EXPECT_FALSE(Max().View(MaxViewFormat::Banner, "fast")->Created) << "the fast unit is disposed";
    EXPECT_TRUE(Visible("default"));
    EXPECT_EQ(shown, (std::vector<std::string>{"fast", "default"}));
    EXPECT_FALSE(Max().View(MaxViewFormat::Banner, "default")->Placement) << "the default unit is shown with no tag";
}

TEST_F(FastBannerTest, WithoutAFastUnitTheDefaultServesAndNothingIsHeld) {
    // An id made only of spaces counts as no fast unit.
    Service().Settings().androidFastBannerAdUnitId = "  ";
    auto strategy = Strategy();
    EXPECT_EQ(strategy->Current(), strategy->DefaultBanner());
    strategy->Load();
    EXPECT_TRUE(Said("[BANNERBUSINESS] Load request made! Current banner is not fast banner"));
    // The interstitial gets through without the clock moving, since there is no fast banner to
    // wait for.
    EXPECT_NEAR(InterstitialLoadedAt(1), 0, 0.01);
    At(0.5);
    EXPECT_TRUE(Visible("default"));
}

// Destroys the strategy while the rotation serves, when each unit can be reached both directly and
// through the rotation.
TEST_F(FastBannerTest, DestroyReachesEveryUnitAndEndsTheForwarding) {
    Revenue("fast", 0.002);
    Revenue("default", 0.001);
    auto strategy = Strategy();
    int destroyed = 0;
    strategy->Destroyed.Add([&] { ++destroyed; });
    strategy->Load();
    At(0.5);
    ASSERT_EQ(strategy->Current(), strategy->MultiBanner());
    strategy->Destroy();
    EXPECT_EQ(destroyed, 4) << "the fast and default units, then each unit of the rotation again";
    EXPECT_TRUE(strategy->IsDestroyed());
    // A load on the destroyed strategy must not bring back the forwarding: the count stays at
    // four.
    strategy->Load();
    At(1);
    EXPECT_EQ(destroyed, 4);
}

// Ending the strategy while the fast banner holds the other formats: the hold is released at
// once, and neither the fast banner's time-out nor a late show brings the rotation or a banner.
struct HoldEndCase {
    std::string name;
    // A pointer to the member function, so one test body can end the strategy in either way.
    void (BusinessBannerAd::*end)();
};
void PrintTo(const HoldEndCase& c, std::ostream* os) { *os << c.name; }

class FastBannerHoldEnd : public FastBannerTest, public testing::WithParamInterface<HoldEndCase> {};

// The fast load is left unanswered, so the hold can end only through the time-out at 5 s or
// through the call under test at 1.5 s.
TEST_P(FastBannerHoldEnd, CancelsTheContinuationAndReleasesTheOtherFormats) {
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::Never());
    auto strategy = Strategy(std::string("bottom"));
    strategy->Load();
    At(1);
    // A negative result means the request had not reached the client by 1.5 s. The helper leaves
    // the clock there, which is why the release is expected at 1.5 s.
    ASSERT_LT(InterstitialLoadedAt(1.5), 0) << "held by the fast banner";
    ((*strategy).*GetParam().end)();
    EXPECT_NEAR(InterstitialLoadedAt(2), 1.5, 0.1) << "released at once";
    // Well past the five seconds at which the time-out would have fired if it were still pending.
    At(8);
    EXPECT_FALSE(Said("[BANNERBUSINESS] Fast banner timeout! Continue normally"));
    EXPECT_EQ(Count("[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types"), 0u);
    EXPECT_EQ(strategy->Current(), strategy->FastBanner());
    EXPECT_FALSE(strategy->MultiBanner()->Rotating());
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 1u) << "no view of the rotation";
    EXPECT_FALSE(Visible("fast"));
    EXPECT_FALSE(Visible("default"));
}

const HoldEndCase kHoldEndCases[] = {
    {"Destroy", &BusinessBannerAd::Destroy},
    {"Dispose", &BusinessBannerAd::Dispose},
};
INSTANTIATE_TEST_SUITE_P(Applovin, FastBannerHoldEnd, testing::ValuesIn(kHoldEndCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(BannerStrategyTest, TheRotationJudgesItsSelectedUnitButHidesEveryUnit) {
    Revenue("fast", 0.004);
    Revenue("default", 0.006);
    auto fast = UnitBannerAd::New("fast");
    auto def = UnitBannerAd::New("default");
    // Replaces the plan set for the same unit above, so the selected unit stays unloaded while the
    // other one loads.
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::Never());
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"fast", "default"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{fast, def});
    multi->Initialize();
    multi->Load();
    At(0.2);
    EXPECT_TRUE(def->IsLoaded());
    EXPECT_FALSE(multi->IsLoaded()) << "only the selected unit counts";
    // Shows the unit directly, past the rotation, which therefore holds a visible unit that it has
    // not selected.
    def->Show(std::nullopt);
    EXPECT_FALSE(multi->IsShowing());
    multi->Hide();
    EXPECT_FALSE(def->IsShowing()) << "every showing unit is hidden";
}

// The hold of the strategy and of the rotation: three loads while held make one load of each unit.
TEST_F(BannerStrategyTest, ThreeLoadsDuringAHoldMakeOne) {
    // With no fast unit the strategy serves the default one alone, so its load makes a single
    // view.
    Service().Settings().androidFastBannerAdUnitId = "";
    Max().SetAnswer("LoadBanner", AnswerPlan::Never());
    auto strategy = BusinessBannerAd::Create();
    strategy->Initialize();
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"one", "two"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{});
    multi->Initialize();
    for (std::shared_ptr<IAdPartialScreen> ad : {std::shared_ptr<IAdPartialScreen>(strategy),
                                                 std::shared_ptr<IAdPartialScreen>(multi)}) {
        // Cleared for each ad, so the counts of the strategy do not add to those of the rotation.
        Max().Calls().Clear();
        // A cast to a reference throws if the ad does not support the hold, so a wrong type fails
        // the test here.
        auto& hold = dynamic_cast<OrvendellGames::ZelvarModule::Services::Applovin::IApplovinAd&>(*ad);
        hold.BlockLoad();
        // The held requests are remembered as one wish to load, not as a number of loads to
        // repeat.
        for (int i = 0; i < 3; ++i) ad->Load();
        EXPECT_EQ(Max().Calls().Count("CreateBanner"), 0u);
        hold.UnblockLoad();
        // The second release finds nothing waiting and must not load again.
        hold.UnblockLoad();
        // One view for the strategy's default unit, two for the rotation's units "one" and "two".
        EXPECT_EQ(Max().Calls().Count("CreateBanner"), ad == strategy ? 1u : 2u);
    }
}

// With equal ids both roles fall to one object. Treating them as two would dispose of the fast
// unit after the hand-over and take the serving banner away with it.
TEST_F(FastBannerTest, EqualFastAndDefaultIdsMakeOneUnitThatStaysWithoutTheRotation) {
    Service().Settings().androidFastBannerAdUnitId = "default";
    Max().SetAnswer({"LoadBanner", "default"}, AnswerPlan::AfterDelay(1));
    auto strategy = Strategy();
    EXPECT_EQ(strategy->FastBanner(), strategy->DefaultBanner());
    EXPECT_EQ(strategy->MultiBanner()->Banners().size(), 1u);
    Service().Settings()._enableAndroidExtraBannerFeatures = false;
    strategy->Load();
    // The hold works as with two units and ends when the banner shows after its 1 s load.
    EXPECT_NEAR(InterstitialLoadedAt(3), 1, 0.1);
    At(4);
    EXPECT_EQ(strategy->Current(), strategy->FastBanner());
    EXPECT_TRUE(Visible("default"));
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 1u);
}

// The rotation's forwarding of its units' events, through sequences of registrations.
enum class Registration { Initialize, Register, Unregister };
// A sequence of calls on the rotation and how often its listeners must then hear each event of a
// unit.
struct ForwardingCase {
    std::string name;
    std::vector<Registration> steps;
    int times;  // how often each unit event reaches the rotation's listeners
};
void PrintTo(const ForwardingCase& c, std::ostream* os) { *os << c.name; }

class RotationForwarding : public BannerStrategyTest, public testing::WithParamInterface<ForwardingCase> {};

TEST_P(RotationForwarding, ReRaisesEveryUnitsEventsOnceWhileRegistered) {
    const ForwardingCase& c = GetParam();
    auto multi = FastAndDefaultRotation(0.002, 0.001);
    // The same object as the one inside the rotation, so what is done to it below is heard there.
    auto def = UnitBannerAd::New("default");
    int loaded = 0, shown = 0, hidden = 0, destroyed = 0;
    multi->Loaded.Add([&] { ++loaded; });
    multi->Shown.Add([&](AdDTO::Ptr) { ++shown; });
    multi->Hidden.Add([&] { ++hidden; });
    multi->Destroyed.Add([&] { ++destroyed; });
    for (Registration step : c.steps) {
        if (step == Registration::Initialize) multi->Initialize();
        if (step == Registration::Register) multi->RegisterEvents();
        if (step == Registration::Unregister) multi->UnregisterEvents();
    }
    // Nothing shows a banner on load in this test, so the load itself raises only Loaded events.
    multi->Load();
    At(0.2);
    // The unit not selected: its events are forwarded as well.
    def->Show(std::nullopt);
    def->Hide();
    def->Destroy();
    // Two units load once each, so the listener hears 2 when registered and 0 when not. The other
    // events come from the default unit alone and are heard once.
    EXPECT_EQ(loaded, 2 * c.times) << "one Loaded per unit";
    EXPECT_EQ(shown, c.times);
    EXPECT_EQ(hidden, c.times);
    EXPECT_EQ(destroyed, c.times);
    EXPECT_EQ(multi->EventsRegistered(), c.times > 0);
}

// Registration is a state and not a count: registering three times still gives one event, and
// after repeated calls to unregister a single register is enough to restore the forwarding.
const ForwardingCase kForwardingCases[] = {
    {"InitializeRegisters", {Registration::Initialize}, 1},
    {"RegisterTwiceAroundInitialize", {Registration::Register, Registration::Initialize, Registration::Register}, 1},
    {"InitializeTwice", {Registration::Initialize, Registration::Initialize}, 1},
    {"UnregisterStops", {Registration::Initialize, Registration::Unregister}, 0},
    {"UnregisterTwice", {Registration::Initialize, Registration::Unregister, Registration::Unregister}, 0},
    {"RegisterAgainAfterUnregister", {Registration::Initialize, Registration::Unregister, Registration::Register, Registration::Register}, 1},
};
INSTANTIATE_TEST_SUITE_P(Applovin, RotationForwarding, testing::ValuesIn(kForwardingCases),
                         [](const auto& info) { return info.param.name; });

// An object on the stack has no shared owner, and both calls refuse to run on it by throwing
// std::logic_error.
TEST_F(BannerStrategyTest, TheRotationNeedsASharedOwner) {
    MultipleBannerAd multi(std::vector<std::string>{"default"}, std::vector<std::shared_ptr<UnitBannerAd>>{});
    EXPECT_THROW(multi.RegisterEvents(), std::logic_error);
    EXPECT_THROW(multi.Initialize(), std::logic_error);
    // The exception comes before any unit has been touched, so a refused start leaves nothing half
    // done.
    EXPECT_FALSE(multi.Banners().front()->Initialized()) << "nothing was started";
}

// The score that orders units by revenue but puts the selected unit last once it has been shown
// longer than the force-switch interval (20 s).
struct ScoreCase {
    std::string name;
    std::string unit;
    double shownAgo;  // seconds since the selected unit was shown
    bool minimized;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class RotationScore : public BannerStrategyTest, public testing::WithParamInterface<ScoreCase> {};

TEST_P(RotationScore, IsTheRevenueUnlessTheSelectedUnitWasShownTooLong) {
    const ScoreCase& c = GetParam();
    // The first poll would come after 1000 s, so the fast unit stays selected for as long as a row
    // lasts.
    Service().Settings().bannerInitialPollDelay = 1000;  // no poll changes the selection meanwhile
    auto multi = FastAndDefaultRotation(0.004, 0.006);
    multi->Initialize();
    multi->Load();
    At(1);
    // Starts the time on screen that the score looks at; the row's value is then added to this
    // moment.
    multi->Show(std::nullopt);
    At(1 + c.shownAgo);
    auto unit = UnitBannerAd::New(c.unit);
    const double score = multi->OrderBannerByLastShownDate(*unit);
    if (c.minimized) {
        // The lowest finite double ranks below any revenue, so the unit comes last without being
        // removed from the choice.
        EXPECT_EQ(score, std::numeric_limits<double>::lowest());
        EXPECT_EQ(Count("Banner " + c.unit + " score is -1.7976931348623157E+308"), 1u);
    } else {
        // An exact comparison is right here, because the revenue is returned as it is, without
        // arithmetic.
        EXPECT_EQ(score, unit->Revenue());
        EXPECT_EQ(Count("Banner " + c.unit + " score is " + (c.unit == "fast" ? "0.004" : "0.006")), 1u);
    }
    // The log line about the lowered priority must appear in the minimized row and be absent from
    // the others.
    bool minimizeLine = false;
    for (const auto& line : Said())
        minimizeLine = minimizeLine || line.find("Minimize priority") != std::string::npos;
    EXPECT_EQ(minimizeLine, c.minimized);
    EXPECT_EQ(multi->SelectedBanner(), UnitBannerAd::New("fast")) << "scoring selects nothing";
}

// The limit is strict: 20.5 s is longer than the 20 s interval and minimizes the score, exactly 20
// s does not. The default unit keeps its revenue after 20.5 s, because only the selected unit is
// held to the limit.
const ScoreCase kScoreCases[] = {
    {"SelectedShownLongerThanTheInterval", "fast", 20.5, true},
    {"SelectedShownJustTheInterval", "fast", 20, false},
    {"SelectedShownRecently", "fast", 3, false},
    {"UnitNotSelected", "default", 20.5, false},
};
INSTANTIATE_TEST_SUITE_P(Applovin, RotationScore, testing::ValuesIn(kScoreCases),
                         [](const auto& info) { return info.param.name; });

// Dispose of the strategy, whichever banner serves: every unit is hidden and destroyed (a unit of
// the rotation twice), its client callbacks end, and the ads module hears nothing afterwards.
struct DisposeCase {
    std::string name;
    std::string fastId;
    bool switchToRotation;
    int heard;  // Hidden and Destroyed each reach the strategy's listeners this often
};
void PrintTo(const DisposeCase& c, std::ostream* os) { *os << c.name; }

class StrategyDispose : public FastBannerTest, public testing::WithParamInterface<DisposeCase> {};

// Disposes of the strategy and then calls it again, counting what its listeners hear before and
// after.
TEST_P(StrategyDispose, DisposesEveryUnitAndEndsTheForwarding) {
    const DisposeCase& c = GetParam();
    Service().Settings().androidFastBannerAdUnitId = c.fastId;
    Revenue("fast", 0.002);
    Revenue("default", 0.001);
    auto strategy = Strategy();
    // Only the rotation's row loads first. In the other two the strategy is disposed of before it
    // has asked for anything.
    if (c.switchToRotation) {
        strategy->Load();
        At(0.5);
        ASSERT_EQ(strategy->Current(), strategy->MultiBanner());
    }
    // The listeners are added after any hand-over, so the counts start at zero for the dispose
    // alone.
    int hidden = 0, destroyed = 0, other = 0;
    strategy->Hidden.Add([&] { ++hidden; });
    strategy->Destroyed.Add([&] { ++destroyed; });
    // Load and show events share one counter, since none of them may arrive during the dispose or
    // after it.
    strategy->LoadedStatusChanged.Add([&] { ++other; });
    strategy->Loaded.Add([&] { ++other; });
    strategy->Shown.Add([&](AdDTO::Ptr) { ++other; });
    strategy->Dispose();
    EXPECT_EQ(hidden, c.heard);
    EXPECT_EQ(destroyed, c.heard);
    // The rotation's list covers each unit of the strategy, whichever banner was serving.
    for (const auto& unit : strategy->MultiBanner()->Banners()) {
        EXPECT_TRUE(unit->IsDestroyed()) << unit->BannerUnitId;
        EXPECT_FALSE(unit->IsShowing()) << unit->BannerUnitId;
        EXPECT_FALSE(Visible(unit->BannerUnitId)) << unit->BannerUnitId;
    }
    // A later load creates a view again, but its results no longer reach the units or the ads module.
    strategy->Load();
    strategy->Hide();
    At(now + 1);
    // The extra second gives the client time to answer, so a callback still connected would have
    // marked a unit as loaded.
    for (const auto& unit : strategy->MultiBanner()->Banners()) EXPECT_FALSE(unit->IsLoaded()) << unit->BannerUnitId;
    EXPECT_EQ(other, 0);
    EXPECT_EQ(hidden, c.heard);
    EXPECT_EQ(destroyed, c.heard);
}

// The strategy forwards the events of the banner that serves. A single unit is ended once by
// itself and once through the rotation, which gives 2. With the rotation serving, both of its
// units are ended twice, which gives 4.
const DisposeCase kDisposeCases[] = {
    {"DefaultServing", "", false, 2},
    {"FastServingBeforeItsLoad", "fast", false, 2},
    {"RotationServing", "fast", true, 4},
};
INSTANTIATE_TEST_SUITE_P(Applovin, StrategyDispose, testing::ValuesIn(kDisposeCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
