/*
 * Checks the ads that serve several units of one format and the business layer that picks between
 * them and a single-unit ad. The units load in two phases, the first one alone and then the rest;
 * a show then goes to the unit with the best revenue unless a force switch is due, and the shown
 * unit loads again after its close. Tests plan each unit's answer before Initialize, move the
 * simulated clock, and compare the unit names in the client's recorded calls. A Format or
 * BusinessCase carries what differs between interstitial and rewarded, so each body runs on both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "publisher/ads-applovin/BusinessInterstitialAd.h"
#include "publisher/ads-applovin/BusinessRewardedVideoAd.h"
#include "publisher/ads-applovin/MultiInterstitialAd.h"
#include "publisher/ads-applovin/MultiRewardedVideoAd.h"
#include "tests/publisher/ads-applovin/FullScreenAdFixture.h"

using namespace ApplovinTesting;
using OrvendellGames::ZelvarModule::AdDTO;
using OrvendellGames::ZelvarModule::AdRevenueDTO;
using OrvendellGames::ZelvarModule::IAdFullScreen;
using OrvendellGames::ZelvarModule::Services::Applovin::IApplovinAd;
using OrvendellGames::ZelvarModule::Services::Applovin::MultiFullScreenAd;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::BusinessInterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::MultiInterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::BusinessRewardedVideoAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::MultiRewardedVideoAd;

namespace {

// One format's client calls and settings, so each case runs on both.
struct Format {
    std::string name;
    MaxAdFormat format;
    std::string load;  // the client's load call
    std::string show;
    float forceSwitch;  // the default force-switch interval
    // Returns the ad neither initialized nor subscribed, so a test can look at the units first and
    // add only the listeners it needs.
    std::function<std::shared_ptr<MultiFullScreenAd>(const std::vector<std::string>&)> make;
    std::function<void(ApplovinMediationServiceConfig&, float)> setForceSwitch;
    std::function<void(ApplovinMediationServiceConfig&, float)> setFirstTimeout;
};
void PrintTo(const Format& c, std::ostream* os) { *os << c.name; }

// The 60 has to equal the setting's default, since the force-switch test takes its timing from
// here without writing the setting. The same goes for the 120 of the rewarded format.
const Format kInterstitial{"Interstitial",
                           MaxAdFormat::Interstitial,
                           "LoadInterstitial",
                           "ShowInterstitial",
                           60,
                           [](const auto& ids) { return std::make_shared<MultiInterstitialAd>(ids); },
                           [](auto& c, float s) { c._androidInterstitialForceSwitchInterval = s; },
                           [](auto& c, float s) { c._androidFirstInterstitialTimeout = s; }};
const Format kRewarded{"Rewarded",
                       MaxAdFormat::Rewarded,
                       "LoadRewardedAd",
                       "ShowRewardedAd",
                       120,
                       [](const auto& ids) { return std::make_shared<MultiRewardedVideoAd>(ids); },
                       [](auto& c, float s) { c._androidRewardedVideoForceSwitchInterval = s; },
                       [](auto& c, float s) { c._androidFirstRewardedVideoTimeout = s; }};

class MultiAdTest : public FullScreenAdFixture {
protected:
    // Call this before the load it should affect, because the revenue arrives with the load's
    // answer.
    void Revenue(const Format& f, const std::string& unit, double revenue) {
        Max().SetAnswer({f.load, unit}, AnswerPlan::Immediate().With({{"revenue", revenue}}));
    }
    // The units a client call named, in order.
    static std::vector<std::string> Units(const std::string& call) {
        std::vector<std::string> out;
        for (const auto& c : Max().Calls().Calls(call)) out.push_back(c.Arg("adUnitId"));
        return out;
    }
};

class MultiAdFormats : public MultiAdTest, public testing::WithParamInterface<Format> {};

TEST_P(MultiAdFormats, LoadsTheFirstUnitAloneThenEveryUnit) {
    const Format& f = GetParam();
    // The fast unit answers at 3 s. At 2 s it is still loading alone; at 2 + 1.5 = 3.5 s it has
    // answered and the default unit has been requested.
    Max().SetAnswer({f.load, "fast"}, AnswerPlan::AfterDelay(3));
    auto ad = f.make({"fast", "default"});
    ad->Initialize();
    EXPECT_EQ(Units(f.load), std::vector<std::string>{"fast"});
    world->Advance(2);
    EXPECT_EQ(Units(f.load), std::vector<std::string>{"fast"}) << "the default unit waits for the first";
    world->Advance(1.5);
    EXPECT_EQ(Units(f.load), (std::vector<std::string>{"fast", "default"}));
    EXPECT_TRUE(ad->IsLoaded());
    // The first-unit phase is over: its time-out later loads nothing more.
    world->Advance(10);
    EXPECT_EQ(Units(f.load).size(), 2u);
    ad->Initialize();
    EXPECT_EQ(Units(f.load).size(), 2u) << "a second start changes nothing";
}

struct FirstUnitCase {
    std::string name;
    AnswerPlan firstLoad;
    // In seconds; 0 switches the time-out off, as the last case in the table shows.
    float timeout;
    double loadsAllAfter;  // seconds; negative: never within 30 s
};
void PrintTo(const FirstUnitCase& c, std::ostream* os) { *os << c.name; }

class MultiAdFirstUnit : public MultiAdTest, public testing::WithParamInterface<std::tuple<Format, FirstUnitCase>> {};

// Three things can end the first-unit phase: its load, covered by the test above, its failure, or
// the time-out. With a silent unit and no time-out, the default unit is never requested.
TEST_P(MultiAdFirstUnit, EndsAtItsLoadItsFailureOrTheTimeOut) {
    const auto& [f, c] = GetParam();
    // Written before the ad is made, so the time-out is already in force when the first load
    // starts.
    f.setFirstTimeout(Service().Settings(), c.timeout);
    Max().SetAnswer({f.load, "fast"}, c.firstLoad);
    auto ad = f.make({"fast", "default"});
    ad->Initialize();
    double elapsed = 0;
    // Steps of 0.25 s find the moment of the second load. A failure at 0.8 s is first seen at 1.0,
    // and the tolerance of 0.3 leaves room for one step more. The limit of 30 s ends the case that
    // never gets there.
    while (Units(f.load).size() < 2 && elapsed < 30) {
        world->Advance(0.25);
        elapsed += 0.25;
    }
    if (c.loadsAllAfter < 0) {
        EXPECT_EQ(Units(f.load).size(), 1u);
    } else {
        EXPECT_NEAR(elapsed, c.loadsAllAfter, 0.3);
    }
    // After a failure at 0.8 s the time-out of 10 s falls into this stretch and must not request
    // the default unit again. Only that unit is counted, so repeated loads of the fast one don't
    // matter.
    world->Advance(30);
    const auto loads = Units(f.load);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "default"), c.loadsAllAfter < 0 ? 0 : 1) << "the phase ends once";
}

AnswerPlan FailAfter(double seconds) {
    AnswerPlan plan = AnswerPlan::Failure("204");
    // The delay is set on the finished failure plan.
    plan.Seconds = seconds;
    return plan;
}

const FirstUnitCase kFirstUnitCases[] = {
    {"FailsWithinASecond", FailAfter(0.8), 10, 1},
    {"NeverAnswersTimesOut", AnswerPlan::Never(), 10, 10},
    {"NeverAnswersNoTimeOut", AnswerPlan::Never(), 0, -1},
};
INSTANTIATE_TEST_SUITE_P(Applovin, MultiAdFirstUnit,
                         testing::Combine(testing::Values(kInterstitial, kRewarded), testing::ValuesIn(kFirstUnitCases)),
                         [](const auto& info) {
                             // Joins both names, as in "Rewarded_FailsWithinASecond"; GoogleTest
                             // needs unique names made of letters, digits and underscores.
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

struct SelectionCase {
    std::string name;
    double fastRevenue;
    double defaultRevenue;
    std::string shown;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class MultiAdSelection : public MultiAdTest,
                         public testing::WithParamInterface<std::tuple<Format, SelectionCase>> {};

TEST_P(MultiAdSelection, ShowsTheUnitWithTheBestRevenue) {
    const auto& [f, c] = GetParam();
    Revenue(f, "fast", c.fastRevenue);
    Revenue(f, "default", c.defaultRevenue);
    auto ad = f.make({"fast", "default"});
    ad->Initialize();
    // Lets both phases finish, so that both revenues are known before the choice.
    Frames();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show(std::string("tag"));
    EXPECT_EQ(Units(f.show), std::vector<std::string>{c.shown});
    EXPECT_EQ(ad->SelectedUnit()->AdUnitId, c.shown);
}

const SelectionCase kSelectionCases[] = {
    {"BothAtZeroTheFastUnit", 0, 0, "fast"},
    {"TheDefaultEarnsMore", 0.004, 0.006, "default"},
    {"TheFastEarnsMore", 0.01, 0.006, "fast"},
    {"EqualRevenuesTheFastUnit", 0.005, 0.005, "fast"},
};
INSTANTIATE_TEST_SUITE_P(Applovin, MultiAdSelection,
                         testing::Combine(testing::Values(kInterstitial, kRewarded), testing::ValuesIn(kSelectionCases)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

// The default unit earns more and would win each show on revenue alone, so a show of the fast unit
// can only come from the force switch.
TEST_P(MultiAdFormats, ForcesASwitchOnceTheBestUnitHasBeenCurrentForTheInterval) {
    const Format& f = GetParam();
    Revenue(f, "fast", 0.004);
    Revenue(f, "default", 0.006);
    auto ad = f.make({"fast", "default"});
    ad->Initialize();
    Frames();
    std::vector<std::string> expected;
    // Adds to the expected list and compares the whole history, so an extra or misdirected show
    // fails at the step that made it.
    auto showNow = [&](const std::string& unit) {
        ad->Show(std::nullopt);
        expected.push_back(unit);
        Frames();  // shown, hidden, every unit loaded again
        EXPECT_EQ(Units(f.show), expected);
    };
    showNow("default");  // the switch to the default unit, then 0.1 s of frames
    // With the interval of 60, the second show comes at 0.1 + 58 = 58.1 s. Its own frames and the
    // next advance bring the clock to 58.1 + 0.1 + 1.8 = 60. Showing the default unit again must
    // not restart its clock, or the switch would not be due by then.
    world->Advance(f.forceSwitch - 2);
    showNow("default");  // 1.9 s short of the interval
    world->Advance(1.8);
    showNow("fast");     // the default unit has been current for exactly the interval: the fast unit's turn
    showNow("default");  // the fast unit's clock started at its switch: revenue decides again
}

TEST_P(MultiAdFormats, WithoutAForceSwitchIntervalRevenueAloneDecides) {
    const Format& f = GetParam();
    // Zero turns the force switch off.
    f.setForceSwitch(Service().Settings(), 0);
    Revenue(f, "fast", 0.004);
    Revenue(f, "default", 0.006);
    auto ad = f.make({"fast", "default"});
    ad->Initialize();
    Frames();
    for (int i = 0; i < 3; ++i) {
        ad->Show(std::nullopt);
        Frames();
        // Two default intervals pass between shows, so a force switch still at work would send the
        // second show to the fast unit.
        world->Advance(f.forceSwitch * 2);
    }
    EXPECT_EQ(Units(f.show), (std::vector<std::string>{"default", "default", "default"}));
}

TEST_P(MultiAdFormats, AnUnloadedUnitWithTheBestPastRevenueIsStillAskedToShow) {
    const Format& f = GetParam();
    Revenue(f, "fast", 0.004);
    Revenue(f, "default", 0.02);
    auto ad = f.make({"fast", "default"});
    ad->Initialize();
    Frames();
    // The default unit's next load never fills.
    Max().SetAnswer({f.load, "default"}, AnswerPlan::Never());
    ad->Show(std::nullopt);
    Frames();
    // Units keeps the order of the ids, so index 1 is the default unit.
    ASSERT_FALSE(ad->Units()[1]->IsLoaded());
    std::vector<int> failed;
    // Subscribed after the first show, so only the second one can count.
    ad->FailedToShow.Add([&] { failed.push_back(1); });
    ad->Show(std::nullopt);
    Frames();
    EXPECT_EQ(Units(f.show), (std::vector<std::string>{"default", "default"}));
    EXPECT_EQ(failed.size(), 1u) << "the client's display failure reaches the caller";
    EXPECT_TRUE(ad->IsLoaded()) << "the fast unit alone is loaded";
}

// The fast id equal to the default one: one unit, so one record, one revenue and one reward.
TEST_P(MultiAdFormats, ARepeatedIdMakesOneUnit) {
    const Format& f = GetParam();
    Revenue(f, "same", 0.01);
    // The ids differ by spaces alone, so they have to be trimmed before they are compared.
    auto ad = f.make({"same", " same "});
    ASSERT_EQ(ad->Units().size(), 1u);
    ad->Initialize();
    Frames();
    std::vector<bool> closed;
    // Hides the fixture's member of the same name, which stays empty here because this ad wasn't
    // built by Make.
    std::vector<AdRevenueDTO::Ptr> revenues;
    ad->Closed.Add([&](bool flag) { closed.push_back(flag); });
    ad->RevenueDataObtained.Add([&](AdDTO::Ptr, AdRevenueDTO::Ptr r) { revenues.push_back(r); });
    ad->Show(std::nullopt);
    Frames();
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(revenues.size(), 1u);
}

// Closed comes before the units load again, so its listeners read the record of the show.
TEST_P(MultiAdFormats, ClosedCarriesTheShownUnitsRecordBeforeTheReload) {
    const Format& f = GetParam();
    Revenue(f, "fast", 0.01);
    Revenue(f, "default", 0.002);
    auto ad = f.make({"fast", "default"});
    ad->Initialize();
    Frames();
    AdDTO::Ptr shown;
    AdDTO::Ptr atClose;
    ad->Shown.Add([&](AdDTO::Ptr record) { shown = record; });
    // The record has to be read inside the handler, since after Frames the reload has already
    // replaced it.
    ad->Closed.Add([&](bool) { atClose = ad->Data(); });
    const size_t loadsBefore = Units(f.load).size();
    ad->Show(std::nullopt);
    Frames();
    ASSERT_TRUE(shown);
    // Compares pointers: the close must see the very record that Shown delivered, not an equal
    // copy.
    EXPECT_EQ(atClose, shown);
    // One load more, not two, because the unit that wasn't shown is still loaded.
    EXPECT_EQ(Units(f.load).size(), loadsBefore + 1) << "the shown unit loads again after the close";
    EXPECT_NE(ad->Data(), shown);
}

INSTANTIATE_TEST_SUITE_P(Applovin, MultiAdFormats, testing::Values(kInterstitial, kRewarded),
                         [](const auto& info) { return info.param.name; });

// The business layer's choice and its hold.
struct BusinessCase {
    std::string name;
    std::string load;
    // Sets the fast id as given and the ordinary id to "default", so one call prepares both units.
    std::function<void(ApplovinMediationServiceConfig&, const std::string&)> setFastId;
    std::function<std::shared_ptr<IAdFullScreen>()> make;
};
void PrintTo(const BusinessCase& c, std::ostream* os) { *os << c.name; }

const BusinessCase kBusinessCases[] = {
    {"Interstitial", "LoadInterstitial",
     [](auto& c, const std::string& id) {
         c._androidInterstitialAdUnitID = "default";
         c._androidFastInterstitialAdUnitId = id;
     },
     [] { return std::shared_ptr<IAdFullScreen>(BusinessInterstitialAd::Create()); }},
    {"Rewarded", "LoadRewardedAd",
     [](auto& c, const std::string& id) {
         c._androidRewardedVideoAdUnitID = "default";
         c._androidFastRewardedVideoAdUnitId = id;
     },
     [] { return std::shared_ptr<IAdFullScreen>(BusinessRewardedVideoAd::Create()); }},
};

class BusinessAd : public MultiAdTest, public testing::WithParamInterface<BusinessCase> {
protected:
    // Pass only the two business ads: what isn't the interstitial one is taken to be the rewarded
    // one, and for another type the second cast would give null and be dereferenced.
    static std::shared_ptr<IAdFullScreen> CurrentOf(const std::shared_ptr<IAdFullScreen>& ad) {
        if (auto i = std::dynamic_pointer_cast<BusinessInterstitialAd>(ad)) return i->Current();
        return std::dynamic_pointer_cast<BusinessRewardedVideoAd>(ad)->Current();
    }
};

TEST_P(BusinessAd, ServesTheMultiUnitAdOnlyWithAFastId) {
    const BusinessCase& c = GetParam();
    // Spaces alone count as no fast id, so the single-unit ad is served.
    c.setFastId(Service().Settings(), "   ");
    auto single = c.make();
    EXPECT_FALSE(std::dynamic_pointer_cast<MultiFullScreenAd>(CurrentOf(single))) << "a blank fast id";
    c.setFastId(Service().Settings(), " fast ");
    // The business ad is a temporary here; the returned shared_ptr keeps the served ad alive for
    // the checks.
    auto multi = std::dynamic_pointer_cast<MultiFullScreenAd>(CurrentOf(c.make()));
    ASSERT_TRUE(multi);
    ASSERT_EQ(multi->Units().size(), 2u);
    EXPECT_EQ(multi->Units()[0]->AdUnitId, "fast");
    EXPECT_EQ(multi->Units()[1]->AdUnitId, "default");
}

// A hold remembers that a load was wanted, not how often, and the release forgets it again.
TEST_P(BusinessAd, ThreeLoadsDuringAHoldMakeOne) {
    const BusinessCase& c = GetParam();
    c.setFastId(Service().Settings(), "");
    // The load fails, so the unit is neither loading nor loaded and would take another load.
    Max().SetAnswer(c.load, AnswerPlan::Failure("-5001"));
    auto ad = c.make();
    ad->Initialize();
    // Blocking belongs to another interface than the full-screen one. The cast to a reference
    // throws if the ad doesn't implement it.
    auto& hold = dynamic_cast<IApplovinAd&>(*ad);
    hold.BlockLoad();
    for (int i = 0; i < 3; ++i) ad->Load();
    Frames();
    EXPECT_EQ(Max().Calls().Count(c.load), 0u);
    hold.UnblockLoad();
    EXPECT_EQ(Max().Calls().Count(c.load), 1u);
    // Lets the failure arrive. Only a unit that is no longer loading would take another load, so
    // the unchanged count below shows that no request was left over from the first hold.
    Frames();
    ASSERT_FALSE(CurrentOf(ad)->IsLoading());
    hold.BlockLoad();
    hold.UnblockLoad();
    EXPECT_EQ(Max().Calls().Count(c.load), 1u) << "a release without a request loads nothing";
}

TEST_P(BusinessAd, ShownCarriesTheServedAdsRecordAndTheTagReachesTheUnit) {
    const BusinessCase& c = GetParam();
    c.setFastId(Service().Settings(), "fast");
    // Revenue needs the whole Format, and the load call tells which of the two this case belongs
    // to.
    Revenue(c.load == "LoadInterstitial" ? kInterstitial : kRewarded, "fast", 0.01);
    auto ad = c.make();
    ad->Initialize();
    Frames();
    std::vector<AdDTO::Ptr> shown;
    ad->Shown.Add([&](AdDTO::Ptr record) { shown.push_back(record); });
    auto current = CurrentOf(ad);
    // Taken before the show, because the reload after the close gives the unit a new record.
    AdDTO::Ptr record = current->Data();
    ad->Show(std::string("level_end"));
    Frames();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], record);
    const std::string show = c.load == "LoadInterstitial" ? "ShowInterstitial" : "ShowRewardedAd";
    // The tag given to Show arrives at the client as its placement argument.
    EXPECT_EQ(Max().Calls().Last(show)->Arg("placement"), "level_end");
}

INSTANTIATE_TEST_SUITE_P(Applovin, BusinessAd, testing::ValuesIn(kBusinessCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
