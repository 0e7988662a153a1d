/*
 * Checks rewarded video and interstitial units from load through show to close, against scripted
 * ad and bidding clients. A test scripts the answers, makes a unit through the fixture and loads
 * it, then passes frames until the state it waits for appears. The tests compare events, errors
 * and revenues without subscribing themselves, so their order is part of the checked behaviour.
 * Answers may come from worker threads, which is why state is polled over frames rather than read
 * right after a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "publisher/ads-applovin/UnitInterstitialAd.h"
#include "publisher/ads-applovin/UnitRewardedVideoAd.h"
#include "tests/publisher/ads-applovin/FullScreenAdFixture.h"

using namespace ApplovinTesting;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::UnitInterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::UnitRewardedVideoAd;

namespace {

class UnitAdTest : public FullScreenAdFixture {
protected:
    // Defaults to a rewarded unit with the id "rv-1", which the scripted answers name as well. An
    // interstitial test names its class explicitly.
    template <class Unit = UnitRewardedVideoAd>
    std::shared_ptr<Unit> MakeUnit(const std::string& id = "rv-1") {
        return Make<Unit>(id);
    }
};

// One row per outcome of the reward flag, which must come through unchanged in the Closed event.
struct RoadCase {
    std::string name;
    bool reward;
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class UnitRewardedRoad : public UnitAdTest, public testing::WithParamInterface<RoadCase> {};

// The load and the impression carry different revenues, 0.02 and 0.03, so a mix-up between the
// ad's own value and the paid record would show.
TEST_P(UnitRewardedRoad, LoadsShowsAndClosesWithTheRewardFlag) {
    const RoadCase& c = GetParam();
    Max().SetAnswer({"LoadRewardedAd", "rv-1"},
                    AnswerPlan::AfterDelay(1, {}, AnswerThread::Worker)
                        .With({{"revenue", 0.02}, {"network", "NetA"}, {"creativeId", "cr"}, {"latencyMillis", 420}}));
    Max().SetAnswer({"ShowRewardedAd", "rv-1"}, AnswerPlan::Immediate().With({{"reward", c.reward}, {"revenue", 0.03}}));
    Max().SetAnswer({"HideRewardedAd", "rv-1"}, AnswerPlan::AfterDelay(12));
    auto unit = MakeUnit(" rv-1 ");
    EXPECT_EQ(unit->AdUnitId, "rv-1");
    std::vector<bool> loadingAtStatus;
    unit->LoadedStatusChanged.Add([&] { loadingAtStatus.push_back(unit->IsLoading()); });
    unit->Load();
    EXPECT_TRUE(unit->IsLoading());
    // Loaded and loading are separate flags, so both are awaited. The extra frames after this let
    // the remaining events arrive.
    ASSERT_TRUE(FramesUntil([&] { return unit->IsLoaded() && !unit->IsLoading(); }));
    Frames();
    auto data = unit->Data();
    ASSERT_TRUE(data);
    // 0.02 times 1000 times 100 gives 2000, while the dollar figure of the impression below is
    // 0.03 times 1000, or 30.
    EXPECT_DOUBLE_EQ(data->Ecpm(), 2000);
    EXPECT_DOUBLE_EQ(unit->Revenue(), 0.02);
    EXPECT_EQ(data->Source, "NetA");
    EXPECT_EQ(data->CreativeId, "cr");
    EXPECT_EQ(data->WaterfallLatency, 420);
    EXPECT_EQ(data->MediationSource, "AppLovin");
    unit->Show(std::string("reward_menu"));
    world->Advance(1);
    EXPECT_TRUE(unit->IsShowing());
    // Together with the second before it this makes 13, just past the 12 second hide delay.
    world->Advance(12);
    EXPECT_FALSE(unit->IsShowing());
    const std::vector<std::string> expected = {
        "LoadedStatusChanged", "Loaded", "LoadedStatusChanged", "AdDataObtained", "Shown", "RevenueDataObtained",
        c.reward ? "Closed(true)" : "Closed(false)"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(loadingAtStatus, (std::vector<bool>{false, false})) << "the load's first change comes before it counts as loading";
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_DOUBLE_EQ(revenues[0]->EcpmInDollar(), 30);
    EXPECT_EQ(revenues[0], unit->RevenueData());
    // The placement and the custom data reach the client.
    auto show = Max().Calls().Last("ShowRewardedAd");
    EXPECT_EQ(show->Arg("placement"), "reward_menu");
    const auto custom = nlohmann::json::parse(show->Arg("customData"));
    EXPECT_EQ(custom["app_version"], Engine::Application::version);
    EXPECT_EQ(custom["device_model"], Engine::SystemInfo::deviceModel);
    EXPECT_EQ(custom["os_version"], Engine::SystemInfo::operatingSystem);
    // The display times are stamped when shown and hidden.
    EXPECT_NEAR(data->DisplayDuration(), 12, 0.5);
    EXPECT_DOUBLE_EQ(unit->Revenue(), 0.02) << "kept through show and close";
}

const RoadCase kRoadCases[] = {{"WithReward", true}, {"WithoutReward", false}};
INSTANTIATE_TEST_SUITE_P(Applovin, UnitRewardedRoad, testing::ValuesIn(kRoadCases),
                         [](const auto& info) { return info.param.name; });

// A failed display raises FailedToShow and then the error record, with no Closed event to wait
// for. The list is cleared before Show so that the load's events don't count.
TEST_F(UnitAdTest, ADisplayFailureCarriesItsCodeAndNeverCloses) {
    Max().SetAnswer({"ShowRewardedAd", "rv-1"}, AnswerPlan::Failure("-4205"));
    auto unit = MakeUnit();
    unit->Load();
    ASSERT_TRUE(FramesUntil([&] { return unit->IsLoaded(); }));
    Frames();
    events.clear();
    unit->Show(std::nullopt);
    Frames();
    EXPECT_EQ(events, (std::vector<std::string>{"FailedToShow", "ErrorDataObtained"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->OpType, AdOpError::Display);
    EXPECT_EQ(errors[0]->Reason, "-4205");
    // Without a tag the argument is left out altogether rather than sent as empty text.
    EXPECT_FALSE(Max().Calls().Last("ShowRewardedAd")->HasArg("placement"));
}

// The failure has to clear the loading state, or the later Load would be ignored like the repeated
// one. Two client calls in total mean that the unit doesn't retry by itself.
TEST_F(UnitAdTest, ALoadFailureIsReportedAndTheNextLoadAsksAgain) {
    Max().SetAnswer({"LoadRewardedAd", "rv-1"}, AnswerPlan::Failure("-5001", {}, AnswerThread::Worker));
    auto unit = MakeUnit();
    unit->Load();
    unit->Load();  // loading: nothing more
    ASSERT_TRUE(FramesUntil([&] { return !unit->IsLoading(); }));
    Frames();
    EXPECT_EQ(events, (std::vector<std::string>{"LoadedStatusChanged", "FailedToLoad", "ErrorDataObtained"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->OpType, AdOpError::Load);
    EXPECT_EQ(errors[0]->Reason, "-5001");
    Max().SetAnswer({"LoadRewardedAd", "rv-1"}, AnswerPlan::Immediate().With({{"revenue", 0.01}}));
    unit->Load();
    Frames();
    EXPECT_TRUE(unit->IsLoaded());
    EXPECT_EQ(Max().Calls().Count("LoadRewardedAd"), 2u);
}

// One row per bid outcome. The extraKey field is the name under which the client receives that
// outcome.
struct BidCase {
    std::string name;
    AnswerPlan bid;
    std::string extraKey;
};

class UnitRewardedBid : public UnitAdTest, public testing::WithParamInterface<BidCase> {};

// A failed bid doesn't stop the load: its error is handed over in place of a response. The bid
// belongs to the first load only, so the second one reaches the client with no new bid and no new
// extra.
TEST_P(UnitRewardedBid, BidsOnceAndHandsTheAnswerToTheLoad) {
    const BidCase& c = GetParam();
    Service().Settings().AmazonAdapterEnabled = true;
    Service().Settings()._amazonAndroidRewardedVideoId = "amazon-rv";
    Amazon().SetAnswer({"LoadVideoAd", "amazon-rv"}, c.bid);
    Max().SetAnswer("ShowRewardedAd", AnswerPlan::Inline());
    Max().SetAnswer("HideRewardedAd", AnswerPlan::Inline());
    auto unit = MakeUnit();
    unit->Load();
    EXPECT_EQ(Max().Calls().Count("LoadRewardedAd"), 0u) << "the load waits for the bid";
    ASSERT_TRUE(FramesUntil([&] { return unit->IsLoaded(); }));
    auto extras = Max().LocalExtras(MaxAdFormat::Rewarded, "rv-1");
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras.begin()->first, c.extraKey);
    EXPECT_EQ(extras.begin()->second["slotId"], "amazon-rv");
    auto bid = Amazon().Calls().Last("LoadVideoAd");
    EXPECT_EQ(bid->Arg("width"), "320");
    EXPECT_EQ(bid->Arg("height"), "480");
    EXPECT_EQ(bid->Arg("network"), "5");
    // The loaded ad has to be used up first, so that the next Load really asks the client again.
    unit->Show(std::nullopt);
    Frames();
    unit->Load();
    Frames();
    EXPECT_EQ(Amazon().Calls().Count("LoadVideoAd"), 1u);
    EXPECT_EQ(Max().Calls().Count("SetLocalExtraParameterRewardedAd"), 1u);
    EXPECT_EQ(Max().Calls().Count("LoadRewardedAd"), 2u);
}

const BidCase kBidCases[] = {
    {"Response", AnswerPlan::Immediate(AnswerThread::Worker).With({{"bid", "b"}}), "amazon_ad_response"},
    {"Error", AnswerPlan::Failure("NO_FILL", {}, AnswerThread::Worker), "amazon_ad_error"},
};
INSTANTIATE_TEST_SUITE_P(Applovin, UnitRewardedBid, testing::ValuesIn(kBidCases),
                         [](const auto& info) { return info.param.name; });

// A failed display without a data record still raises FailedToShow, but no ErrorDataObtained
// follows. Loading "rv-2" must leave "rv-1" without data and not loaded.
TEST_F(UnitAdTest, OtherUnitsCallbacksAndRecordlessOnesChangeNothing) {
    auto unit = MakeUnit();
    auto other = MakeUnit("rv-2");
    events.clear();
    // Callbacks for a unit that has started no load: no record is written, nothing breaks.
    Max().PayRevenue(MaxAdFormat::Rewarded, "rv-1", 0.5);
    Max().FailDisplay(MaxAdFormat::Rewarded, "rv-1", -1);
    Frames();
    EXPECT_EQ(events, std::vector<std::string>{"FailedToShow"});
    EXPECT_FALSE(unit->Data());
    events.clear();
    Max().SetAnswer({"LoadRewardedAd", "rv-2"}, AnswerPlan::Immediate());
    other->Load();
    Frames();
    EXPECT_EQ(unit->Data(), nullptr);
    EXPECT_FALSE(unit->IsLoaded());
    EXPECT_TRUE(other->IsLoaded());
}

// Two held loads become one request when released, and a second release sends nothing, since the
// pending load has been used up.
TEST_F(UnitAdTest, HeldLoadsRunOnceOnRelease) {
    Max().SetAnswer("LoadRewardedAd", AnswerPlan::Never());
    auto unit = MakeUnit();
    unit->BlockLoad();
    unit->Load();
    unit->Load();
    EXPECT_EQ(Max().Calls().Count("LoadRewardedAd"), 0u);
    unit->UnblockLoad();
    EXPECT_EQ(Max().Calls().Count("LoadRewardedAd"), 1u);
    unit->UnblockLoad();
    EXPECT_EQ(Max().Calls().Count("LoadRewardedAd"), 1u);
}

// The quote, backslash and newline in the model would break JSON built by plain joining, so they
// have to be escaped and read back unchanged.
TEST_F(UnitAdTest, CustomDataStaysValidJsonWhateverTheDeviceSays) {
    Engine::SystemInfo::deviceModel = "Phone \"X\" \\ 5\n";
    auto unit = MakeUnit();
    unit->ExtraParameters.emplace_back("level", "7");
    // The ordered type keeps keys as written; the default json type would sort them, and the check
    // on their order would prove nothing.
    const auto custom = nlohmann::ordered_json::parse(unit->CustomData());
    EXPECT_EQ(custom["device_model"], "Phone \"X\" \\ 5\n");
    std::vector<std::string> keys;
    for (const auto& [key, value] : custom.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"app_version", "device_model", "os_version", "level"}));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(unit->CustomData().rfind(R"({"app_version":")", 0), 0u) << "no white space between tokens";
    // The model is static and outlives the test, so it is put back for those that run later.
    Engine::SystemInfo::deviceModel = "Simulated Phone";
}

// One row per reason to bid or not; bids is the number of requests expected over both rounds.
struct InterstitialBidCase {
    std::string name;
    std::string unitId;
    bool interstitialBidding;
    size_t bids;
};

class UnitInterstitialBid : public UnitAdTest, public testing::WithParamInterface<InterstitialBidCase> {};

// A bid needs both the default unit's id and interstitial bidding switched on. Two full rounds
// separate bidding once per unit from bidding once per load: two loads reach the client, but at
// most one bid.
TEST_P(UnitInterstitialBid, OnlyTheDefaultUnitBidsAndOnlyOnce) {
    const InterstitialBidCase& c = GetParam();
    Service().Settings().AmazonAdapterEnabled = true;
    Service().Settings().AmazonInterstitialEnabled = c.interstitialBidding;
    Service().Settings()._androidInterstitialAdUnitID = "inter-default";
    Service().Settings()._amazonAndroidInterstitialId = "amazon-inter";
    Amazon().SetAnswer("LoadVideoAd", AnswerPlan::Immediate(AnswerThread::Worker));
    Max().SetAnswer("ShowInterstitial", AnswerPlan::Inline());
    Max().SetAnswer("HideInterstitial", AnswerPlan::Inline());
    auto unit = MakeUnit<UnitInterstitialAd>(c.unitId);
    for (int round = 0; round < 2; ++round) {
        unit->Load();
        ASSERT_TRUE(FramesUntil([&] { return unit->IsLoaded(); }));
        Frames();
        unit->Show(std::string("level_end"));
        Frames();
    }
    EXPECT_EQ(Amazon().Calls().Count("LoadVideoAd"), c.bids);
    if (c.bids) {
        EXPECT_EQ(Amazon().Calls().Last("LoadVideoAd")->Arg("slotId"), "amazon-inter");
    }
    EXPECT_EQ(Max().Calls().Count("LoadInterstitial"), 2u);
    EXPECT_EQ(events.back(), "Closed(true)") << "an interstitial always closes with true";
    EXPECT_EQ(unit->Data()->Format, "INTER");
}

const InterstitialBidCase kInterstitialBidCases[] = {
    {"DefaultUnit", "inter-default", true, 1},
    {"OtherUnit", "inter-fast", true, 0},
    {"InterstitialBiddingOff", "inter-default", false, 0},
};
INSTANTIATE_TEST_SUITE_P(Applovin, UnitInterstitialBid, testing::ValuesIn(kInterstitialBidCases),
                         [](const auto& info) { return info.param.name; });

// The log texts are matched literally, tags included, so rewording a message means changing this
// test too.
TEST_F(UnitAdTest, InterstitialLogsItsRequestsAndItsCallbacks) {
    Max().SetAnswer("LoadInterstitial", AnswerPlan::Inline());
    auto unit = MakeUnit<UnitInterstitialAd>("inter-1");
    unit->BlockLoad();
    unit->Load();
    unit->UnblockLoad();
    // Runs before any frame has passed. The answer has already marked the ad as loaded while the
    // loading flag is still up, hence the line with both True, and no second request goes out.
    unit->Load();
    Frames();
    // The id is blank once trimmed, so Load only logs and the request count below stays at one.
    auto empty = MakeUnit<UnitInterstitialAd>("  ");
    empty->Load();
    EXPECT_TRUE(Said("[UNITINTERSTITIALAD] Initializing ad: inter-1"));
    EXPECT_TRUE(Said("[UNITINTERAD] Load blocked for inter-1"));
    EXPECT_TRUE(Said("[UNITINTERAD] Unblock loading inter-1"));
    EXPECT_TRUE(Said("[UNITINTERAD] Starting load for inter-1"));
    EXPECT_TRUE(Said("[UNITINTERAD] IsLoading: True, IsLoaded: True inter-1"));
    EXPECT_TRUE(Said("[UNITINTERAD] OnInterstitialLoaded: inter-1"));
    EXPECT_TRUE(Said("[UNITINTERAD] Interstitial ID is invalid"));
    EXPECT_EQ(Max().Calls().Count("LoadInterstitial"), 1u);
}

}  // namespace
