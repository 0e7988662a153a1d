/*
 * Drives the interstitial, app-open, banner and medium-rectangle facades over a fake service and
 * checks the waits between shows, the refused calls, the retries and the reload after a lost
 * network. A test sets the config, readies the module, then raises the service ad's events by
 * hand. It reads the outcome from the fake's call counters, the events the facades pass on, the
 * log lines since a mark and the analytics journal. Settings go in before the module starts.
 * Simulated time moves with Advance, so waits can be checked to the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/Hollin.h"
#include "tests/publisher/ads/FormatsFixture.h"

namespace AdsTesting {
namespace {

using OrvendellGames::HollinModule::Hollin;
using OrvendellGames::Tinkwell::Managers::GlobalEventsManager;

class CappedFixture : public FormatsFixture {};

// An interstitial closes at 12:00:00; perhaps a rewarded video closes later; then the game asks
// for an interstitial.
struct CapCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // just letters, digits and underscores.
    const char* name;
    int interstitialShowCap = 60;
    // Also decides whether the interstitial's close sets a wait at all, as the NoAutoLoadNoCap
    // case shows.
    bool autoLoadAfterClose = true;
    int rewardedVideoInterstitialCap = 0;
    std::optional<int> rewardedCloseAt = std::nullopt;  // seconds after the interstitial's close
    // Counted from the interstitial's close, like rewardedCloseAt, and must not be smaller than
    // it, because the test advances by the difference.
    int showAt = 0;
    std::optional<std::string> wait = std::nullopt;  // the seconds left in the warning; none: the ad is requested
};

class CapTableTest : public CappedFixture, public ::testing::WithParamInterface<CapCase> {};

// Both closes are raised on the service's ads and reach the wait through the facades. The show is
// then requested through the interstitial facade, and the fake's counter tells whether it got as
// far as the service.
TEST_P(CapTableTest, ShowIsRequestedOrCapped) {
    const CapCase& c = GetParam();
    Config().InterstitialShowCap = c.interstitialShowCap;
    Config().AutoLoadInterstitialAfterClose = c.autoLoadAfterClose;
    Config().RewardedVideoInterstitialCap = c.rewardedVideoInterstitialCap;
    auto fake = ReadyFull();
    Watch(Interstitial(), "inter");
    WatchCap(Interstitial(), "inter");
    fake->interstitial->Closed.Raise(false);
    if (c.rewardedCloseAt) {
        Advance(*c.rewardedCloseAt);
        fake->rewarded->Closed.Raise(true);
    }
    // Part of the time has already passed if a rewarded video closed. With rewardedCloseAt 45 and
    // showAt 60, 15 seconds are left to advance; without a rewarded video it is the full showAt.
    Advance(c.showAt - c.rewardedCloseAt.value_or(0));
    // The close may have loaded the next ad already, so the capped branch compares with this count
    // and not with 0.
    const int loadsBefore = fake->interstitial->loads;
    const size_t mark = Mark();
    // Drops the events of the closes, leaving what the show itself raises.
    seen.clear();
    Interstitial().Show(std::nullopt);
    if (c.wait) {
        EXPECT_EQ(fake->interstitial->shows, 0);
        // FailedToShow comes first, so a listener to Capped can rely on the failure having been
        // announced.
        EXPECT_EQ(seen, (std::vector<std::string>{"inter FailedToShow", "inter Capped"}));
        EXPECT_EQ(SaidSince(mark), (std::vector<std::string>{"Won't show interstitial. Wait " + *c.wait + " seconds..."}));
        EXPECT_TRUE(Interstitial().IsCapped());
        EXPECT_EQ(fake->interstitial->loads, loadsBefore) << "a capped show loads nothing";
    } else {
        EXPECT_EQ(fake->interstitial->shows, 1);
        EXPECT_EQ(seen, std::vector<std::string>{});
        EXPECT_FALSE(Interstitial().IsCapped());
    }
}

// The later of the two show times wins. In RewardedInsideTheWait the video allows a show at 0 + 30
// = 30, which is before 60, so at 30 there are still 30 seconds to wait. In
// RewardedLengthensTheWait it moves the time to 45 + 30 = 75, so at 60 there are 15 left. CapOver
// and RewardedAfterTheWait ask at the very second the wait ends, 60 and 60 + 30 = 90, and are let
// through.
INSTANTIATE_TEST_SUITE_P(
    Caps, CapTableTest,
    ::testing::Values(CapCase{.name = "AtTheClose", .showAt = 0, .wait = "60"},
                      CapCase{.name = "HalfWay", .showAt = 30, .wait = "30"},
                      CapCase{.name = "CapOver", .showAt = 60},
                      CapCase{.name = "WellAfter", .showAt = 90},
                      CapCase{.name = "NoAutoLoadNoCap", .autoLoadAfterClose = false, .showAt = 0},
                      // A rewarded video never shortens a longer wait...
                      CapCase{.name = "RewardedInsideTheWait", .rewardedVideoInterstitialCap = 30, .rewardedCloseAt = 0,
                              .showAt = 30, .wait = "30"},
                      // ...and lengthens a shorter one.
                      CapCase{.name = "RewardedLengthensTheWait", .rewardedVideoInterstitialCap = 30,
                              .rewardedCloseAt = 45, .showAt = 60, .wait = "15"},
                      CapCase{.name = "RewardedAfterTheWait", .rewardedVideoInterstitialCap = 30, .rewardedCloseAt = 60,
                              .showAt = 90},
                      CapCase{.name = "RewardedAloneCaps", .interstitialShowCap = 0, .rewardedVideoInterstitialCap = 30,
                              .rewardedCloseAt = 0, .showAt = 0, .wait = "30"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the clock at 12:00:00, a cap of 60 gives the logged 12:01:00. The exact list of lines also
// fixes the order: the next show time is set before the automatic load begins.
TEST_F(CappedFixture, CloseSetsTheCapLogsItAndLoadsTheNext) {
    Config().InterstitialShowCap = 60;
    auto fake = ReadyFull();
    fake->interstitial->data = std::make_shared<Z::AdDTO>();
    Watch(Interstitial(), "inter");
    const size_t mark = Mark();
    // The service reports false here, which for an interstitial carries no meaning; the facade
    // passes on true.
    fake->interstitial->Closed.Raise(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"inter Closed(true)"})) << "raised with true whatever the service says";
    EXPECT_EQ(SaidSince(mark),
              (std::vector<std::string>{"InterstitialAdNextShowTime is 12/26/2026 12:01:00",
                                        "AutoLoadInterstitialAfterClose is enabled. Loading interstitial automatically."}));
    EXPECT_EQ(fake->interstitial->loads, 1);
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Firebase:ad_watched"}));
}

// The cap and the automatic load hang on the same switch: with it off, the 60 seconds configured
// here are ignored.
TEST_F(CappedFixture, NoAutoLoadAfterCloseSetsNoCapAndLoadsNothing) {
    Config().InterstitialShowCap = 60;
    Config().AutoLoadInterstitialAfterClose = false;
    auto fake = ReadyFull();
    fake->interstitial->Closed.Raise(true);
    EXPECT_EQ(fake->interstitial->loads, 0);
    // Cooldown is the time left until the next show, and it may be 0 or less when nothing holds
    // the show back.
    EXPECT_LE(Interstitial().Cooldown(), 0);
}

// What the module logs and how many seconds each format has to wait right after the start.
struct FirstSessionCase {
    const char* name;
    bool firstSession;
    std::vector<std::string> said;
    double interstitialCooldown, appOpenCooldown;
};

class FirstSessionTest : public CappedFixture, public ::testing::WithParamInterface<FirstSessionCase> {};

// The first session counts its waits from the start of the module, not from a close: 12:00:00 +
// 120 seconds is 12:02:00 for the interstitial, and + 45 seconds is 12:00:45 for the app-open ad.
// In a later session the same settings have no effect.
TEST_P(FirstSessionTest, StartAppliesTheFirstSessionCaps) {
    const FirstSessionCase& c = GetParam();
    Config().FirstInterstitialShowCap = 120;
    Config().FirstAppOpenShowCap = 45;
    // A store without this key counts as a first session, so just the later session has to write
    // it, and it must do so before the start reads it.
    if (!c.firstSession) Zelvar::Store().Set<bool>(Zelvar::kFirstSessionKey, false);
    // Set before the start, which takes the current time as the base of the show times it logs.
    world->GetClock().SetUtcNow(Noon());
    const size_t mark = Mark();
    ReadyFull();
    // The start logs other lines as well; the filter keeps the two about show times, in their
    // order.
    std::vector<std::string> said;
    for (const auto& line : SaidSince(mark))
        if (line.find("NextShowTime is") != std::string::npos) said.push_back(line);
    EXPECT_EQ(said, c.said);
    EXPECT_DOUBLE_EQ(Interstitial().Cooldown(), c.interstitialCooldown);
    EXPECT_DOUBLE_EQ(AppOpen().Cooldown(), c.appOpenCooldown);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, FirstSessionTest,
    ::testing::Values(FirstSessionCase{"FirstSession", true,
                                       {"InterstitialAdNextShowTime is 12/26/2026 12:02:00",
                                        "AppOpenAdNextShowTime is 12/26/2026 12:00:45"},
                                       120, 45},
                      // Absent times read as now: nothing holds a show back.
                      FirstSessionCase{"LaterSession", false,
                                       {"InterstitialAdNextShowTime is 12/26/2026 12:00:00",
                                        "AppOpenAdNextShowTime is 12/26/2026 12:00:00"},
                                       0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the values through a second, freshly opened store, which proves they were written out and
// not merely held in memory. The defaults are the opposite of what is expected, an empty time and
// a first session of true, so a missing key fails the test.
TEST_F(CappedFixture, NextShowTimeIsSavedWithTheStoreAtTheGlobalSave) {
    Config().InterstitialShowCap = 60;
    auto fake = ReadyFull();
    fake->interstitial->Closed.Raise(true);
    GlobalEventsManager::Save.Raise();
    auto reopened = Hollin::Prefs(Zelvar::kStoreId, {}, false);
    EXPECT_EQ(reopened->Get<Engine::DateTime>(Zelvar::kInterstitialAdNextShowTimeKey, Engine::DateTime{}).Ticks,
              Noon().AddSeconds(60).Ticks);
    EXPECT_FALSE(reopened->Get<bool>(Zelvar::kFirstSessionKey, true));
}

// For the app-open ad the wait does not stop a show, unlike for the interstitial. It matters when
// a show fails: instead of loading again, the facade raises Capped after FailedToShow and logs the
// time left. No time passes after the close, so the full 60 seconds remain.
TEST_F(CappedFixture, AppOpenShowsWhileCappedAndItsFailedShowSaysSoAsAnError) {
    Config().AppOpenShowCap = 60;
    auto fake = ReadyFull();
    Watch(AppOpen(), "app");
    WatchCap(AppOpen(), "app");
    fake->appOpen->Closed.Raise(false);
    EXPECT_TRUE(Logged("AutoLoadAppOpenAfterClose is enabled. Loading open ads automatically."));
    AppOpen().Show(std::string("debug"));
    EXPECT_EQ(fake->appOpen->shows, 1);
    // Counted just before the failure, so that one added entry means the error alone, with no line
    // about a new load.
    const size_t entries = Entries("Zelvar").size();
    fake->appOpen->FailedToShow.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"app Closed(true)", "app FailedToShow", "app Capped"}));
    auto after = Entries("Zelvar");
    ASSERT_EQ(after.size(), entries + 1);
    EXPECT_EQ(after.back().Type, Engine::LogType::Error);
    // The logger appends a line ending to the message, so the text is cut at the first newline.
    EXPECT_EQ(after.back().Message.substr(0, after.back().Message.find('\n')), "Can't show open ads. Wait 60 seconds...");
}

// The counterpart of the capped failure: with no wait running, a failed show makes both formats
// load a replacement at once.
TEST_F(CappedFixture, FailedShowWithoutCapLoadsAgain) {
    auto fake = ReadyFull();
    fake->interstitial->FailedToShow.Raise();
    fake->appOpen->FailedToShow.Raise();
    EXPECT_EQ(fake->interstitial->loads, 1);
    EXPECT_EQ(fake->appOpen->loads, 1);
    EXPECT_FALSE(Logged("Won't show interstitial"));
}

// The banner is left alone by the app-open ad; the interstitial hands it over like the rewarded video.
TEST_F(CappedFixture, OnlyTheInterstitialHidesAShowingBanner) {
    auto fake = ReadyFull();
    fake->banner->showing = true;
    fake->appOpen->Shown.Raise(nullptr);
    EXPECT_EQ(fake->banner->hides, 0);
    // Closes the app-open ad before the interstitial appears, so that the hide counted next
    // belongs to the interstitial alone.
    fake->appOpen->Closed.Raise(true);
    fake->interstitial->Shown.Raise(nullptr);
    EXPECT_EQ(fake->banner->hides, 1);
    fake->interstitial->Closed.Raise(true);
    // The banner taken away at Shown comes back at Closed, requested once and without a tag.
    EXPECT_EQ(fake->banner->shows, 1);
    EXPECT_EQ(fake->banner->tags, (std::vector<std::optional<std::string>>{std::nullopt}));
}

// Both facades pass the revenue on and send it to analytics, which gives two events and two
// totals. The impression counter moves by one, since an app-open impression is not added to it.
TEST_F(CappedFixture, PaidImpressionsCountOnlyForTheInterstitial) {
    auto fake = ReadyFull();
    auto ad = std::make_shared<Z::AdDTO>();
    ad->Format = "INTER";
    ad->Id = "unit-i";
    auto revenue = std::make_shared<Z::AdRevenueDTO>();
    revenue->Revenue(0.01);
    int raised = 0;
    Interstitial().RevenueDataObtained.Add([&](Z::AdDTO::Ptr, Z::AdRevenueDTO::Ptr) { ++raised; });
    AppOpen().RevenueDataObtained.Add([&](Z::AdDTO::Ptr, Z::AdRevenueDTO::Ptr) { ++raised; });
    fake->interstitial->RevenueDataObtained.Raise(ad, revenue);
    auto appAd = std::make_shared<Z::AdDTO>();
    appAd->Format = "APPOPEN";
    appAd->Id = "unit-a";
    fake->appOpen->RevenueDataObtained.Raise(appAd, revenue);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Zelvar::InterstitialImpressionCount(), 1);
    EXPECT_EQ(journal.Starting("Firebase:ad_revenue_total").size(), 2u) << "both run the pipeline";
}

TEST_F(CappedFixture, NoAdsSwitchDisablesTheCappedFormatsButNotTheirState) {
    auto fake = ReadyFull(/*noAds=*/true);
    // Marks the service's ad as loaded, to show that IsLoaded still reports it while the switch
    // turns Show away and Enabled answers false.
    fake->interstitial->loaded = true;
    const size_t mark = Mark();
    Interstitial().Show(std::nullopt);
    AppOpen().Load();
    EXPECT_EQ(SaidSince(mark), (std::vector<std::string>{"Interstitial is disabled", "App open is disabled"}));
    EXPECT_EQ(fake->interstitial->shows, 0);
    EXPECT_TRUE(Interstitial().IsLoaded());
    EXPECT_FALSE(Interstitial().Enabled());
}

// A refused call logs its line and does not reach the service's ad.
struct GuardCase {
    const char* name;
    // Brings the fake into the state in which the call is refused. It is empty for the hidden
    // cases, because a fresh fake is not showing.
    std::function<void(FakeFullMediationService&)> arrange;
    // Goes through the static accessors of Zelvar, since the table is built outside a test and has
    // no fixture to call on.
    std::function<void()> act;
    std::function<int(FakeFullMediationService&)> calls;
    const char* said;
};

class GuardTest : public CappedFixture, public ::testing::WithParamInterface<GuardCase> {};

// The whole list of lines is compared, so a refusal that logs twice, or logs something more, fails
// too. The state is arranged after the module is ready and before the mark, which keeps the
// start's own lines out.
TEST_P(GuardTest, RefusesWithItsLine) {
    const GuardCase& c = GetParam();
    auto fake = ReadyFull();
    c.arrange(*fake);
    const size_t mark = Mark();
    c.act();
    EXPECT_EQ(SaidSince(mark), (std::vector<std::string>{c.said}));
    EXPECT_EQ(c.calls(*fake), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Guards, GuardTest,
    ::testing::Values(
        GuardCase{"InterstitialLoaded", [](auto& f) { f.interstitial->loaded = true; },
                  [] { Zelvar::Interstitial().Load(); }, [](auto& f) { return f.interstitial->loads; },
                  "Interstitial is already loaded"},
        GuardCase{"InterstitialShowing", [](auto& f) { f.interstitial->showing = true; },
                  [] { Zelvar::Interstitial().Show(std::nullopt); }, [](auto& f) { return f.interstitial->shows; },
                  "Interstitial is already showing"},
        GuardCase{"AppOpenLoaded", [](auto& f) { f.appOpen->loaded = true; }, [] { Zelvar::AppOpen().Load(); },
                  [](auto& f) { return f.appOpen->loads; }, "App open is already loaded"},
        GuardCase{"AppOpenShowing", [](auto& f) { f.appOpen->showing = true; },
                  [] { Zelvar::AppOpen().Show(std::nullopt); }, [](auto& f) { return f.appOpen->shows; },
                  "App open is already showing"},
        GuardCase{"BannerShowing", [](auto& f) { f.banner->showing = true; }, [] { Zelvar::Banner().Show(std::nullopt); },
                  [](auto& f) { return f.banner->shows; }, "Banner is already showing"},
        GuardCase{"BannerHidden", [](auto&) {}, [] { Zelvar::Banner().Hide(); }, [](auto& f) { return f.banner->hides; },
                  "Banner is already hidden"},
        GuardCase{"BannerDestroyed", [](auto& f) { f.banner->destroyed = true; }, [] { Zelvar::Banner().Destroy(); },
                  [](auto& f) { return f.banner->destroys; }, "Banner is already destroyed"},
        GuardCase{"MrecLoaded", [](auto& f) { f.mrec->loaded = true; }, [] { Zelvar::Mrec().Load(); },
                  [](auto& f) { return f.mrec->loads; }, "Mrec is already loaded"},
        GuardCase{"MrecHidden", [](auto&) {}, [] { Zelvar::Mrec().Hide(); }, [](auto& f) { return f.mrec->hides; },
                  "Mrec is already hidden"},
        GuardCase{"MrecDestroyed", [](auto& f) { f.mrec->destroyed = true; }, [] { Zelvar::Mrec().Destroy(); },
                  [](auto& f) { return f.mrec->destroys; }, "Mrec is already destroyed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The retries run side by side, each with its own name, timer and attempt count. The first failure
// waits 2 seconds.
TEST_F(CappedFixture, EachFormatRetriesUnderItsOwnName) {
    auto fake = ReadyFull();
    const size_t mark = Mark();
    fake->banner->FailedToLoad.Raise();
    fake->interstitial->FailedToLoad.Raise();
    fake->appOpen->FailedToLoad.Raise();
    fake->mrec->FailedToLoad.Raise();
    EXPECT_EQ(SaidSince(mark), (std::vector<std::string>{"Retrying to load BannerAd in 2 seconds",
                                                         "Retrying to load InterstitialAd in 2 seconds",
                                                         "Retrying to load AppOpenAd in 2 seconds",
                                                         "Retrying to load MrecAd in 2 seconds"}));
    // A little over the 2 seconds, so that the frame in which the retries fall due is surely
    // included.
    Advance(2.1);
    EXPECT_EQ(fake->interstitial->loads, 1);
    EXPECT_EQ(fake->appOpen->loads, 1);
    EXPECT_EQ(fake->mrec->loads, 1);
    // A successful load sets the attempts back to 0 for this format only; the app-open ad, whose
    // retry has not been answered, stays at 1.
    fake->interstitial->Loaded.Raise();
    EXPECT_EQ(Interstitial().RetryAttempt(), 0);
    EXPECT_EQ(AppOpen().RetryAttempt(), 1);
}

// Goes through the start step by step instead of using ReadyFull, because the loads made by the
// start are what is counted. The service has to be registered before StartZelvar, and its answer
// is given by hand afterwards.
TEST_F(CappedFixture, WithTheSwitchOffTheStartLoadsWhatTheSettingsSay) {
    Zelvar::NoAdsOnReady(false);
    auto fake = std::make_shared<FakeFullMediationService>();
    Zelvar::RegisterService(fake);
    StartZelvar();
    fake->Answer(InitializationResult::Initialized);  // the shipped settings: app open is not loaded at start
    EXPECT_EQ(fake->banner->loads, 1);
    EXPECT_EQ(fake->interstitial->loads, 1);
    EXPECT_EQ(fake->rewarded->loads, 1);
    EXPECT_EQ(fake->appOpen->loads, 0);
    EXPECT_EQ(fake->mrec->loads, 1);
    EXPECT_TRUE(Logged("AutoLoadInterstitialAfterInit is enabled. Loading interstitial automatically."));
}

// The interstitial is loaded and the medium rectangle is showing, so these two are left alone,
// while the other three formats get one load each.
TEST_F(CappedFixture, ComingOnlineReloadsWhatIsNeitherLoadedNorShowing) {
    auto fake = ReadyFull();
    fake->interstitial->loaded = true;
    fake->mrec->showing = true;
    // The fixture begins online, so the network has to go away first for the next call to count as
    // coming back.
    Reach(Engine::NetworkReachability::NotReachable);
    Reach(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(fake->banner->loads, 1);
    EXPECT_EQ(fake->interstitial->loads, 0);
    EXPECT_EQ(fake->appOpen->loads, 1);
    EXPECT_EQ(fake->mrec->loads, 0);
    EXPECT_EQ(fake->rewarded->loads, 1);
    EXPECT_TRUE(Logged("Reloading app open after being online"));
}

// A service without the optional formats: their facades have no ad.
TEST_F(CappedFixture, WithoutTheOptionalHandlersAppOpenAndMrecAreDisabled) {
    // Ads are switched on here, so the lines about disabled formats must come from the missing
    // handlers and not from the switch.
    Zelvar::NoAdsOnReady(false);
    auto fake = UseFake();
    StartZelvar();
    fake->Answer(InitializationResult::Initialized);
    EXPECT_TRUE(Logged("App open is disabled"));
    EXPECT_TRUE(Logged("Mrec is disabled"));
    const size_t mark = Mark();
    AppOpen().Show(std::nullopt);
    Mrec().Show(std::nullopt);
    Mrec().Destroy();  // no ad: nothing to destroy, nothing said
    EXPECT_EQ(SaidSince(mark), (std::vector<std::string>{"App open is disabled", "Mrec is disabled"}));
    // Without an ad behind the facade, the questions are still answered: false for the states and
    // null for the data.
    EXPECT_FALSE(AppOpen().IsLoaded());
    EXPECT_FALSE(Mrec().IsDestroyed());
    EXPECT_EQ(AppOpen().Data(), nullptr);
}

}  // namespace
}  // namespace AdsTesting
