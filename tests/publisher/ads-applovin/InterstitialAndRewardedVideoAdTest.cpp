/*
 * Runs the single-unit interstitial and rewarded ads against a scripted client and checks the
 * calls they send, the events they raise and the lines they log. A FormatCase holds what differs
 * between the two formats, so one test body serves both, and MakeAd turns a Kind into the ad
 * object. A test plans the answers first, then makes the ad, acts on it and runs frames so that
 * answers from the worker thread can reach it. Further suites cover ads without an owner,
 * callbacks before the first load, and the thread on which a bid leads to a load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "publisher/ads-applovin/AppOpenAd.h"
#include "publisher/ads-applovin/BannerAd.h"
#include "publisher/ads-applovin/InterstitialAd.h"
#include "publisher/ads-applovin/MrecAd.h"
#include "publisher/ads-applovin/RewardedVideoAd.h"
#include "publisher/ads-applovin/UnitRewardedVideoAd.h"
#include "tests/publisher/ads-applovin/FullScreenAdFixture.h"

using namespace ApplovinTesting;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using OrvendellGames::ZelvarModule::Services::Applovin::FullScreenAd;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::InterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::RewardedVideoAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::UnitRewardedVideoAd;

namespace {

// Kept apart from the format because RewardedVideo and RewardedUnit are different classes that
// share the rewarded format's calls and settings.
enum class Kind { Interstitial, RewardedVideo, RewardedUnit };

struct FormatCase {
    std::string name;
    Kind kind;
    MaxAdFormat format;
    // A pointer to the settings member, so SetUnit can change the unit while an ad is alive.
    std::string ApplovinMediationServiceConfig::*unitField;
    std::string call;      // the client's call suffix: "Interstitial", "RewardedAd"
    std::string tag;       // the record's format at load start
    std::string initTag;   // the initialize lines
    std::string callback;  // the callback lines
    std::string invalid;
    std::string hiddenElsewhere;  // Closed when another unit's ad is hidden
};

const FormatCase kInterstitial{"Interstitial",
                               Kind::Interstitial,
                               MaxAdFormat::Interstitial,
                               &ApplovinMediationServiceConfig::_androidInterstitialAdUnitID,
                               "Interstitial",
                               "INTER",
                               "[INTERSTITIALAD]",
                               "OnInterstitial",
                               "Interstitial ID is invalid",
                               "Closed(true)"};
const FormatCase kRewarded{"RewardedVideo",
                           Kind::RewardedVideo,
                           MaxAdFormat::Rewarded,
                           &ApplovinMediationServiceConfig::_androidRewardedVideoAdUnitID,
                           "RewardedAd",
                           "REWARDED",
                           "[REWARDEDAD]",
                           "OnRewardedAd",
                           "Rewarded Video ID is invalid",
                           "Closed(false)"};

class SingleClassAdTest : public FullScreenAdFixture {
protected:
    // The unit ad takes its id as a constructor argument, so SetUnit must run before MakeAd for
    // that kind. The other two are built without an id and look it up in the settings.
    std::shared_ptr<FullScreenAd> MakeAd(Kind kind) {
        switch (kind) {
            case Kind::Interstitial:
                return Make<InterstitialAd>();
            case Kind::RewardedVideo:
                return Make<RewardedVideoAd>();
            case Kind::RewardedUnit:
                break;
        }
        return Make<UnitRewardedVideoAd>(Service().ServiceConfig().RewardedVideoID());
    }
    void SetUnit(const FormatCase& c, const std::string& id) { Service().Settings().*c.unitField = id; }
};

class SingleClassAd : public SingleClassAdTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(SingleClassAd, ServesTheConfiguredUnitReadAtEveryUseAndHearsEveryUnit) {
    const FormatCase& c = GetParam();
    SetUnit(c, "unit-a");
    // The plan is keyed by call and unit, so unit-a fills from the worker thread while unit-b
    // stays unanswered.
    Max().SetAnswer({"Load" + c.call, "unit-a"},
                    AnswerPlan::Immediate(AnswerThread::Worker).With({{"revenue", 0.01}, {"networkPlacement", "np"}}));
    Max().SetAnswer({"Load" + c.call, "unit-b"}, AnswerPlan::Never());
    auto ad = MakeAd(c.kind);
    // Make has already initialized the ad. This second call must log another attempt without
    // subscribing again, which the counts of 1 and 2 further down check.
    ad->Initialize();
    // A load asked for during the hold is kept and sent by UnblockLoad, so the client sees none
    // before the release.
    ad->BlockLoad();
    ad->Load();
    EXPECT_EQ(Max().Calls().Count("Load" + c.call), 0u) << "held";
    ad->UnblockLoad();
    // The record is there as soon as the load has started, before a frame has run; the network's
    // name is checked only after the answer.
    ASSERT_TRUE(ad->Data());
    EXPECT_EQ(ad->Data()->Id, "unit-a");
    EXPECT_EQ(ad->Data()->Format, c.tag);
    ASSERT_TRUE(FramesUntil([&] { return ad->IsLoaded() && !ad->IsLoading(); }));
    Frames();
    EXPECT_EQ(ad->Data()->NetworkPlacement, "np");
    // A revenue of 0.01 comes out as 1000, a factor of 100,000.
    EXPECT_DOUBLE_EQ(ad->Data()->Ecpm(), 1000);
    ad->Load();  // loaded: nothing more

    // A remote change of the unit takes effect at the next use.
    SetUnit(c, "unit-b");
    EXPECT_FALSE(ad->IsLoaded()) << "nothing loaded for the new unit";
    ad->Load();
    // One load for unit-a and one for unit-b. A third would mean that the Load on the already
    // loaded ad had reached the client.
    EXPECT_EQ(Max().Calls().Count("Load" + c.call), 2u);
    EXPECT_EQ(Max().Calls().Last("Load" + c.call)->Arg("adUnitId"), "unit-b");
    // Show goes to the client even though unit-b never filled, and it names the new unit.
    ad->Show(std::string("menu"));
    EXPECT_EQ(Max().Calls().Last("Show" + c.call)->Arg("adUnitId"), "unit-b");
    Frames();  // nothing ready for it: the display fails

    // No unit test: another unit's callback is this ad's too.
    events.clear();
    Max().HideAd(c.format, "someone-else");
    Frames();
    EXPECT_EQ(events, std::vector<std::string>{c.hiddenElsewhere});

    // A copy taken before the second ad is made, whose own start could add to the counted lines.
    const std::vector<std::string> said = Said();
    EXPECT_EQ(std::count(said.begin(), said.end(), c.initTag + " Initializing ad"), 1) << "subscribed once";
    EXPECT_EQ(std::count(said.begin(), said.end(), c.initTag + " Attempt to initialize ad"), 2) << "every call";

    // An empty id turns the ad off: Enabled is false, and an ad used in that state logs the
    // format's invalid-id line.
    SetUnit(c, "");
    EXPECT_FALSE(ad->Enabled());
    auto idle = MakeAd(c.kind);
    idle->Load();
    EXPECT_TRUE(Said(c.invalid));
    EXPECT_TRUE(Said(c.callback + "Loaded: unit-a"));
    EXPECT_TRUE(Said(c.callback + "Hidden: someone-else"));
    EXPECT_THAT(Said(), Not(Contains(StartsWith("[UNIT"))));
    EXPECT_THAT(Said(), Not(Contains(HasSubstr("requested"))));
}

INSTANTIATE_TEST_SUITE_P(Applovin, SingleClassAd, testing::Values(kInterstitial, kRewarded),
                         [](const auto& info) { return info.param.name; });

// An ad object that no shared_ptr owns: each start fails with the same clear error, so the first
// one started nothing.
template <class Ad>
std::vector<std::string> StartUnownedTwice() {
    // A local object, so Initialize finds no shared_ptr that owns it.
    Ad ad;
    std::vector<std::string> errors;
    // Had the first attempt marked the ad as started before failing, the second could return
    // quietly and leave one message instead of two.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ad.Initialize();
        } catch (const std::logic_error& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

// The std::function hides the ad's type, so five unrelated template instances fit into one
// parameter list.
struct UnownedCase {
    std::string name;
    std::function<std::vector<std::string>()> startTwice;
};
// GoogleTest finds this overload by argument lookup and prints the name instead of the object's
// raw bytes.
void PrintTo(const UnownedCase& c, std::ostream* os) { *os << c.name; }

class UnownedAd : public SingleClassAdTest, public testing::WithParamInterface<UnownedCase> {};

TEST_P(UnownedAd, FailsToStartWithAClearError) {
    // The case name doubles as the class name in the message, for example "BannerAd: must be owned
    // by a shared_ptr". Renaming a case therefore breaks its expectation.
    const std::string error = GetParam().name + ": must be owned by a shared_ptr";
    EXPECT_EQ(GetParam().startTwice(), (std::vector<std::string>{error, error}));
}

namespace Applovin = OrvendellGames::ZelvarModule::Services::Applovin;
INSTANTIATE_TEST_SUITE_P(Applovin, UnownedAd,
                         testing::Values(UnownedCase{"InterstitialAd", StartUnownedTwice<InterstitialAd>},
                                         UnownedCase{"RewardedVideoAd", StartUnownedTwice<RewardedVideoAd>},
                                         UnownedCase{"BannerAd", StartUnownedTwice<Applovin::BannerAd>},
                                         UnownedCase{"MrecAd", StartUnownedTwice<Applovin::MrecAd>},
                                         UnownedCase{"AppOpenAd", StartUnownedTwice<Applovin::AppOpenAd>}),
                         [](const auto& info) { return info.param.name; });

struct RecordlessCase {
    std::string name;
    std::function<void()> callback;  // another ad object's unit, before this ad has loaded
    std::vector<std::string> events;
};

class RecordlessCallback : public SingleClassAdTest, public testing::WithParamInterface<RecordlessCase> {};

// The ad is set to unit-a and never asked to load, while the callbacks come from other units of
// the same format. It still raises their events, but it must not create a record, keep a revenue
// or look as if it were loading.
TEST_P(RecordlessCallback, RaisesItsEventsAndWritesNoRecord) {
    SetUnit(kInterstitial, "unit-a");
    Max().SetAnswer({"LoadInterstitial", "other-loads"}, AnswerPlan::Immediate(AnswerThread::Worker));
    Max().SetAnswer({"LoadInterstitial", "other-fails"}, AnswerPlan::Failure("-5", {}, AnswerThread::Worker));
    auto ad = Make<InterstitialAd>();
    GetParam().callback();
    // With no events expected the condition holds from the start, so the Frames call below is what
    // gives a wrong event time to appear.
    ASSERT_TRUE(FramesUntil([&] { return !events.empty() || GetParam().events.empty(); }));
    Frames();
    EXPECT_EQ(events, GetParam().events);
    EXPECT_FALSE(ad->Data());
    EXPECT_FALSE(ad->RevenueData());
    EXPECT_FALSE(ad->IsLoading());
}

// Paid revenue is the one case that stays silent; the other three still reach the listeners.
const RecordlessCase kRecordlessCases[] = {
    {"Loaded", [] { MaxClient::Instance().Load(MaxAdFormat::Interstitial, "other-loads"); },
     {"Loaded", "LoadedStatusChanged"}},
    {"LoadFailed", [] { MaxClient::Instance().Load(MaxAdFormat::Interstitial, "other-fails"); }, {"FailedToLoad"}},
    {"RevenuePaid", [] { MaxClient::Instance().PayRevenue(MaxAdFormat::Interstitial, "other", 0.2); }, {}},
    {"DisplayFailed", [] { MaxClient::Instance().FailDisplay(MaxAdFormat::Interstitial, "other", -3); },
     {"FailedToShow"}},
};
INSTANTIATE_TEST_SUITE_P(Applovin, RecordlessCallback, testing::ValuesIn(kRecordlessCases),
                         [](const auto& info) { return info.param.name; });

// Format and kind are both given because the rewarded unit ad uses kRewarded's calls but is a
// class of its own.
struct BidThreadCase {
    std::string name;
    FormatCase format;
    Kind kind;
    AnswerPlan bid;
    std::string extraKey;
    bool loadsOnMain;
};

class BidAnswer : public SingleClassAdTest, public testing::WithParamInterface<BidThreadCase> {};

// The bid comes first and the client's load follows from its answer. With an inline load answer,
// the thread of the loaded callback shows where the load was requested: the worker for the two
// plain ads, the main thread for the unit ad, which queues it.
TEST_P(BidAnswer, LoadsWhereTheBidAnswers) {
    const BidThreadCase& c = GetParam();
    // Turns on what the fixture's SetUp turned off.
    Service().Settings().AmazonAdapterEnabled = true;
    Service().Settings()._amazonAndroidInterstitialId = "amazon-inter";
    Service().Settings()._amazonAndroidRewardedVideoId = "amazon-rv";
    SetUnit(c.format, "unit-a");
    Amazon().SetAnswer("LoadVideoAd", c.bid);
    Max().SetAnswer("Load" + c.format.call, AnswerPlan::Inline());
    // Inline: the client reports the load on the thread that asked for it.
    std::atomic<int> loadedOnMain{-1};
    auto& loaded = Max().Callbacks(c.format.format).OnAdLoadedEvent;
    auto token = loaded.Add([&](const std::string&, const Platform::Sdk::MaxAdInfo&) {
        loadedOnMain = Engine::MainThreadQueue::IsMainThread() ? 1 : 0;
    });
    auto ad = MakeAd(c.kind);
    ad->Load();
    ASSERT_TRUE(FramesUntil([&] { return ad->IsLoaded() && !ad->IsLoading(); }));
    EXPECT_EQ(loadedOnMain, c.loadsOnMain ? 1 : 0);
    auto extras = Max().LocalExtras(c.format.format, "unit-a");
    // Exactly one extra is passed on, the response or the error. A failed bid doesn't stop the
    // load.
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras.begin()->first, c.extraKey);
    // The show uses up the first load, so the next Load reaches the client again. The bid isn't
    // requested a second time, hence one bid call against two loads.
    ad->Show(std::nullopt);
    Frames();
    ad->Load();
    Frames();
    EXPECT_EQ(Amazon().Calls().Count("LoadVideoAd"), 1u) << "once per ad";
    EXPECT_EQ(Max().Calls().Count("Load" + c.format.call), 2u);
    // The event belongs to the client and the handler writes to a local, so it must not stay
    // subscribed.
    loaded.Remove(token);
}

const BidThreadCase kBidThreadCases[] = {
    {"InterstitialResponse", kInterstitial, Kind::Interstitial,
     AnswerPlan::Immediate(AnswerThread::Worker).With({{"bid", "b"}}), "amazon_ad_response", false},
    {"RewardedVideoError", kRewarded, Kind::RewardedVideo, AnswerPlan::Failure("NO_FILL", {}, AnswerThread::Worker),
     "amazon_ad_error", false},
    {"RewardedUnitQueuesItsLoad", kRewarded, Kind::RewardedUnit,
     AnswerPlan::Immediate(AnswerThread::Worker).With({{"bid", "b"}}), "amazon_ad_response", true},
};
INSTANTIATE_TEST_SUITE_P(Applovin, BidAnswer, testing::ValuesIn(kBidThreadCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SingleClassAdTest, RewardedVideoClosesWithWhetherTheRewardCameDuringThisShow) {
    SetUnit(kRewarded, "rv");
    Max().SetAnswer("LoadRewardedAd", AnswerPlan::Inline());
    // Keeps the client from hiding the ad by itself, so the test decides when the close comes.
    Max().SetAnswer("HideRewardedAd", AnswerPlan::Never());
    auto ad = Make<RewardedVideoAd>();
    ad->Load();
    Frames();
    ad->Show(std::nullopt);
    Frames();
    Max().HideAd(MaxAdFormat::Rewarded, "rv");
    Frames();
    EXPECT_EQ(events.back(), "Closed(true)");
    // A reward of an earlier show that never closed is cleared by the next show.
    ad->Load();
    Frames();
    ad->Show(std::nullopt);
    Frames();
    ad->Show(std::nullopt);  // used up: the display fails
    Frames();
    Max().HideAd(MaxAdFormat::Rewarded, "rv");
    Frames();
    EXPECT_EQ(events.back(), "Closed(false)");
    EXPECT_TRUE(Said("OnRewardedAdReceivedReward: rv"));
}

}  // namespace
