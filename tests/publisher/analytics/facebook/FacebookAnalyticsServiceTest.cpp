/*
 * Checks that the Facebook service turns its operations into app events with a matching debug
 * line, and that sends made before the start wait for it. A HeldBridge decides when the service
 * becomes ready: sends made earlier are queued, go out in order when it answers with success, and
 * survive a time-out in between. Tests set the bridge with UseBridge before Initialize(), move the
 * clock with world->Advance and compare the client's recorded events whole. The log level and the
 * client's refusals are covered too, because they affect the debug line and the event differently.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/facebook/Facebook.h"
#include "publisher/analytics/facebook/FacebookAnalyticsService.h"
#include "publisher/framework/LogManager.h"
#include "tests/publisher/analytics/AdapterTesting.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace QuintrelTesting {
namespace {

using OrvendellGames::QuintrelModule::IFacebookAnalyticsService;
using OrvendellGames::QuintrelModule::Services::Facebook::FacebookAnalyticsService;
using OrvendellGames::QuintrelModule::Services::Facebook::RegisterFacebookAnalyticsService;
using Platform::Sdk::AppEvent;
using Platform::Sdk::Facebook;
using OrvendellGames::Utilities::LogLevel;
using OrvendellGames::Utilities::LogManager;
using ::testing::Contains;
using ::testing::Not;

class FacebookServiceTest : public QuintrelFixture {
protected:
    static FacebookAnalyticsService& Service() { return FacebookAnalyticsService::Instance(); }
    // The client's record of accepted events; one it refuses does not show up here, which the
    // refusal test relies on.
    static std::vector<AppEvent> Sent() { return Facebook::Instance().AppEvents(); }
    static std::vector<std::string> ServiceLines() { return Messages("Quintrel-Facebook"); }
    // Started on a bridge that waits for Report.
    std::shared_ptr<HeldBridge> StartWaiting() {
        auto bridge = std::make_shared<HeldBridge>();
        bridge->Initialize();
        Service().UseBridge(bridge);
        Service().Initialize();
        // Returned so that the test can pick the moment of the answer; until then the service
        // stays in Initializing, or fails when the time-out passes.
        return bridge;
    }
};

// Each operation on a started service: the app event it logs and its debug line.
struct OperationCase {
    std::string name;
    // A callable rather than a name, because the operations take different arguments and one row
    // has to call through the base interface.
    std::function<void(FacebookAnalyticsService&)> send;
    AppEvent event;
    std::string debugLine;
};

class FacebookOperations : public FacebookServiceTest, public testing::WithParamInterface<OperationCase> {};

TEST_P(FacebookOperations, LogTheirAppEventAndDebugLine) {
    const OperationCase& c = GetParam();
    Service().UseBridge(HeldBridge::Started());
    Service().Initialize();
    // Without a ready service the send would be queued, and the checks below would fail for a
    // misleading reason.
    ASSERT_TRUE(Service().Ready());
    c.send(Service());
    // Comparing with a one-element list proves that the operation logged exactly one event,
    // besides checking its name, value and parameters.
    EXPECT_EQ(Sent(), std::vector<AppEvent>{c.event});
    EXPECT_THAT(ServiceLines(), Contains(c.debugLine));
}

// One value of each kind the copy must preserve: int, bool, 64-bit unsigned and text. 1 << 40 is
// 1099511627776, too big for 32 bits, so a narrowing copy would change it. The shift starts from
// uint64_t because a 32-bit int could not hold the result.
const AnalyticsParameters kParameters{{"level", 3}, {"won", true}, {"big", uint64_t{1} << 40}, {"name", "a"}};

// The event and its debug line are worded separately. SendCompletedTutorial with true sends
// fb_success as the integer 1 but prints True, and the line says CompletedTutorial where the event
// is fb_mobile_tutorial_completion. A value is printed after "Parameters:", and without one
// nothing follows the colon. SendSpentCredits takes the double 0.1 and must send 0.1f. The cast to
// IAnalyticsService picks the two-argument SendCustom, which has no value to sum.
const OperationCase kOperationCases[] = {
    {"CustomCopiesEveryParameter",
     [](auto& s) { s.SendCustom("level_end", 2.5f, kParameters); },
     {"level_end", 2.5f, {{"level", int32_t{3}}, {"won", true}, {"big", uint64_t{1} << 40}, {"name", std::string("a")}}},
     "SendCustom (level_end\nParameters: Value to sum (2.5)\nlevel: 3\nwon: True\nbig: 1099511627776\nname: a)"},
    {"CustomWithoutValueOrParameters",
     [](auto& s) { s.SendCustom("plain", std::nullopt, nullptr); },
     {"plain", std::nullopt, {}},
     "SendCustom (plain\nParameters:)"},
    {"CustomOfTheCommonContractHasNoValue",
     [](auto& s) { static_cast<IAnalyticsService&>(s).SendCustom("plain", AnalyticsParameters{{"k", 1.5}}); },
     {"plain", std::nullopt, {{"k", 1.5}}},
     "SendCustom (plain\nParameters:\nk: 1.5)"},
    {"AchievedLevel",
     [](auto& s) { s.SendAchievedLevel("12"); },
     {"fb_mobile_level_achieved", std::nullopt, {{"fb_level", std::string("12")}}},
     "SendAchievedLevel (AchievedLevel\nParameters:\nfb_level: 12)"},
    {"CompletedRegistration",
     [](auto& s) { s.SendCompletedRegistration("email"); },
     {"fb_mobile_complete_registration", std::nullopt, {{"fb_registration_method", std::string("email")}}},
     "SendCompletedRegistration (CompletedRegistration\nParameters:\nfb_registration_method: email)"},
    {"CompletedTutorialSuccessIsOne",
     [](auto& s) { s.SendCompletedTutorial("intro", true); },
     {"fb_mobile_tutorial_completion", std::nullopt, {{"fb_content_id", std::string("intro")}, {"fb_success", int32_t{1}}}},
     "SendCompletedTutorial (CompletedTutorial\nParameters:\nfb_content_id: intro\nfb_success: True)"},
    {"CompletedTutorialFailureIsZero",
     [](auto& s) { s.SendCompletedTutorial("intro", false); },
     {"fb_mobile_tutorial_completion", std::nullopt, {{"fb_content_id", std::string("intro")}, {"fb_success", int32_t{0}}}},
     "SendCompletedTutorial (CompletedTutorial\nParameters:\nfb_content_id: intro\nfb_success: False)"},
    {"SpentCreditsSumsTheValueInSinglePrecision",
     [](auto& s) { s.SendSpentCredits("sword", "weapon", 0.1); },
     {"fb_mobile_spent_credits", 0.1f, {{"fb_content_id", std::string("sword")}, {"fb_content_type", std::string("weapon")}}},
     "SendSpentCredits (SpentCredits\nParameters: Value to sum (0.1)\nfb_content_id: sword\nfb_content_type: weapon)"},
    {"UnlockedAchievement",
     [](auto& s) { s.SendUnlockedAchievement("first win"); },
     {"fb_mobile_achievement_unlocked", std::nullopt, {{"fb_description", std::string("first win")}}},
     "SendUnlockedAchievement (UnlockedAchievement\nParameters:\nfb_description: first win)"},
    {"AdImpression",
     [](auto& s) { s.SendAdImpression(0.002f, "USD"); },
     {"AdImpression", 0.002f, {{"fb_currency", std::string("USD")}}},
     "SendAdImpression (AdImpression\nParameters: AdImpressionValue (0.002)\nfb_currency: USD)"},
};
INSTANTIATE_TEST_SUITE_P(Facebook, FacebookOperations, testing::ValuesIn(kOperationCases),
                         [](const auto& info) { return info.param.name; });

// Two different operations are queued so that their order can be checked.
TEST_F(FacebookServiceTest, SendsBeforeTheBridgeGoOutOnceInOrderAfterIt) {
    auto bridge = StartWaiting();
    Service().SendAdImpression(0.002f, "USD");
    Service().SendAchievedLevel("3");
    // Still inside the 10 s limit, so the service must be waiting, neither started nor failed,
    // with nothing sent.
    world->Advance(5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Service().State().Value(), InitializationResult::Initializing);
    EXPECT_THAT(ServiceLines(), Contains("SendAdImpression will be invoked after successful initialization"));

    bridge->Answer(InitializationResult::Initialized);
    EXPECT_EQ(Service().State().Value(), InitializationResult::Initialized);
    // Brings the total to 15 s. A time-out that was still running would by now have turned the
    // state to FailedToInitialize.
    world->Advance(10);  // past the time-out, which the success stopped
    EXPECT_EQ(Service().State().Value(), InitializationResult::Initialized);
    const std::vector<AppEvent> expected{{"AdImpression", 0.002f, {{"fb_currency", std::string("USD")}}},
                                         {"fb_mobile_level_achieved", std::nullopt, {{"fb_level", std::string("3")}}}};
    // Compared after the extra 10 s as well, so a queue that ran twice would show as additional
    // events.
    EXPECT_EQ(Sent(), expected);
    EXPECT_THAT(ServiceLines(), Contains("SendAdImpression invoked after successful initialization"));
}

// The debug line follows the level as the event goes: one that waited for the start keeps its
// description for then; one sent at once with debug lines off goes whole without its line.
struct LevelCase {
    std::string name;
    bool waits;
    // The level in force when SendCustom is called. It decides the line for an event that goes at
    // once; for a waiting one it must make no difference.
    LogLevel levelAtSend;
    LogLevel levelAtDelivery;
    bool described;
};

class FacebookLevels : public FacebookServiceTest, public testing::WithParamInterface<LevelCase> {};

// The same event takes two routes: with waits it is queued until the bridge answers, otherwise the
// service is started first and the event goes inside SendCustom.
TEST_P(FacebookLevels, TheEventGoesWholeAndItsLineFollowsTheLevelAsItGoes) {
    const LevelCase& c = GetParam();
    auto bridge = c.waits ? StartWaiting() : nullptr;
    if (!c.waits) {
        Service().UseBridge(HeldBridge::Started());
        Service().Initialize();
    }
    // Set after the start, so the level affects the send and not the start.
    LogManager::SetGlobalLevel(c.levelAtSend);
    Service().SendCustom("level_end", 2.5f, AnalyticsParameters{{"level", 3}, {"mode", "hard"}});
    // Changed before the bridge answers, so a waiting event is delivered under this level. An
    // event sent at once has already gone, and this change comes too late for it.
    LogManager::SetGlobalLevel(c.levelAtDelivery);
    if (bridge) bridge->Answer(InitializationResult::Initialized);
    const std::vector<AppEvent> expected{{"level_end", 2.5f, {{"level", int32_t{3}}, {"mode", std::string("hard")}}}};
    // Holds in every row: the level may remove the debug line but must not cost the event its
    // value or parameters.
    EXPECT_EQ(Sent(), expected);
    const std::string line = "SendCustom (level_end\nParameters: Value to sum (2.5)\nlevel: 3\nmode: hard)";
    const std::vector<std::string> lines = ServiceLines();
    // Counts whole lines, so a line that lost its parameters does not match, and a line written
    // both at the send and at the delivery gives 2 and fails.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), c.described ? 1 : 0);
}

// In WaitedQuietThenDebug the send happens at Error and the delivery at Debug, and the full line
// is expected, so the description cannot be skipped just because debug lines were off at the send.
// WaitedDebugThenQuiet is the reverse and expects no line.
INSTANTIATE_TEST_SUITE_P(
    Facebook, FacebookLevels,
    testing::Values(LevelCase{"AtOnceDebug", false, LogLevel::Debug, LogLevel::Debug, true},
                    LevelCase{"AtOnceQuiet", false, LogLevel::Error, LogLevel::Error, false},
                    LevelCase{"WaitedQuietThenDebug", true, LogLevel::Error, LogLevel::Debug, true},
                    LevelCase{"WaitedDebugThenQuiet", true, LogLevel::Debug, LogLevel::Error, false}),
    [](const auto& info) { return info.param.name; });

// The start against the bridge, read at 9.9 s and 10.1 s of the shared time-out.
struct StartCase {
    std::string name;
    // When false the service is given no bridge at all, which differs from a bridge that stays
    // silent.
    bool withBridge;
    bool readyBefore;
    std::optional<InitializationResult> bridgeAnswer;  // at 5 s; none: no answer
    InitializationResult before;                        // at 9.9 s
    InitializationResult after;                         // at 10.1 s
    FailureReason reason;
};

class FacebookStart : public FacebookServiceTest, public testing::WithParamInterface<StartCase> {};

// The readings fall on either side of the 10 s limit: 5 + 4.9 = 9.9 s, then 0.2 more makes 10.1 s.
TEST_P(FacebookStart, FollowsTheBridgeWithinTheSharedTimeout) {
    const StartCase& c = GetParam();
    auto bridge = std::make_shared<HeldBridge>();
    bridge->Initialize();
    if (c.readyBefore) bridge->Answer(InitializationResult::Initialized);
    // The bridge object exists in every row, but the service hears of it only here.
    if (c.withBridge) Service().UseBridge(bridge);
    Service().Initialize();
    world->Advance(5);
    // An empty optional means the bridge stays silent; a failure is a real answer and is passed
    // on.
    if (c.bridgeAnswer) bridge->Answer(*c.bridgeAnswer);
    world->Advance(4.9);
    EXPECT_EQ(Service().State().Value(), c.before);
    world->Advance(0.2);
    EXPECT_EQ(Service().State().Value(), c.after);
    // Read at the end, so a start that succeeded must still show Unknown.
    EXPECT_EQ(Service().FailureReason(), c.reason);
}

const auto kOk = InitializationResult::Initialized;
const auto kWaiting = InitializationResult::Initializing;
const auto kFailed = InitializationResult::FailedToInitialize;
// A bridge that fails at 5 s does not fail the service: it is still Initializing at 9.9 s and
// fails at 10.1 s with Timeout as the reason, just as if the bridge had been silent or absent.
const StartCase kStartCases[] = {
    {"BridgeReadyAtTheStart", true, true, std::nullopt, kOk, kOk, FailureReason::Unknown},
    {"BridgeSucceedsWithinTheTimeout", true, false, kOk, kOk, kOk, FailureReason::Unknown},
    {"BridgeNeverAnswersTimesOut", true, false, std::nullopt, kWaiting, kFailed, FailureReason::Timeout},
    {"BridgeFailureIsLeftToTheTimeout", true, false, kFailed, kWaiting, kFailed, FailureReason::Timeout},
    {"WithoutABridgeTimesOut", false, false, std::nullopt, kWaiting, kFailed, FailureReason::Timeout},
};
INSTANTIATE_TEST_SUITE_P(Facebook, FacebookStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

// The time-out fails the service but neither empties its queue nor ends its listening, so a late
// success still delivers what was sent before.
TEST_F(FacebookServiceTest, ABridgeSuccessAfterTheTimeoutStartsTheServiceAndSendsWhatWaited) {
    auto bridge = StartWaiting();
    Service().SendCompletedTutorial("intro", false);
    world->Advance(10.1);
    ASSERT_EQ(Service().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Service().FailureReason(), FailureReason::Timeout);
    EXPECT_TRUE(Sent().empty());

    bridge->Answer(InitializationResult::Initialized);
    EXPECT_EQ(Service().State().Value(), InitializationResult::Initialized);
    ASSERT_EQ(Sent().size(), 1u);
    // fb_success is the last parameter of the tutorial event. False must arrive as the 32-bit
    // integer 0, which as a typed value is not the same as a bool.
    EXPECT_EQ(Sent()[0].Parameters.back().second, Platform::Sdk::AppEventValue(int32_t{0}));
    // Leaves room for a second delivery; the count has to stay at one.
    world->Advance(1);
    EXPECT_EQ(Sent().size(), 1u);
}

// Two refused events are followed by a good one, which shows that a refusal does not block later
// sends.
TEST_F(FacebookServiceTest, AnEventTheClientRefusesIsLoggedAndDroppedNotQueuedAgain) {
    Service().UseBridge(HeldBridge::Started());
    Service().Initialize();
    Service().SendCustom("", std::nullopt, nullptr);
    Service().SendSpentCredits("sword", "weapon", std::numeric_limits<double>::max());  // not finite as a float
    Service().SendAchievedLevel("4");
    world->Advance(1);
    // One second has passed, so a refused event put back in the queue would have had its chance to
    // be tried again.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].Name, "fb_mobile_level_achieved");
    // The event's name is empty, so nothing stands between "log " and the semicolon.
    EXPECT_THAT(ServiceLines(), Contains("SendCustom could not log ; the event is dropped"));
    EXPECT_THAT(ServiceLines(), Contains("SendSpentCredits could not log SpentCredits; the event is dropped"));
    // The debug line describes an event that went out, so a refused one must leave the refusal
    // message without it.
    EXPECT_THAT(ServiceLines(), Not(Contains(testing::HasSubstr("SendSpentCredits (SpentCredits"))));
}

TEST_F(FacebookServiceTest, TheLoadHookRegistersTheServiceForItsLookup) {
    // Establishes that the lookup starts out empty; otherwise the later find could come from an
    // earlier registration.
    EXPECT_FALSE(Quintrel::Service<IFacebookAnalyticsService>());
    RegisterFacebookAnalyticsService();
    world->Boot();
    auto found = Quintrel::Service<IFacebookAnalyticsService>();
    ASSERT_TRUE(found);
    // Cast to the interface first, since the lookup returns an interface pointer and the two
    // addresses have to be comparable.
    EXPECT_EQ(found.get(), static_cast<IFacebookAnalyticsService*>(&Service()));
    EXPECT_TRUE(Logged("FacebookAnalyticsService is registered to Quintrel"));
}

}  // namespace
}  // namespace QuintrelTesting
