/*
 * Checks how the Admost service forwards ad revenue, how its start follows a bridge under the
 * shared time-out, and that custom events end in a warning instead of a client call. Revenue goes
 * straight to the client in any state, while custom events wait for the start. The start tests
 * hand over a HeldBridge with UseBridge before Initialize(), then choose when it answers and move
 * the clock with world->Advance. Results are read from the service state, the recorded client
 * calls and the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "platform/sdk/admost/Admost.h"
#include "publisher/analytics/admost/AdmostAnalyticsService.h"
#include "publisher/framework/TimeoutManager.h"
#include "tests/publisher/analytics/AdapterTesting.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace QuintrelTesting {
namespace {

using OrvendellGames::QuintrelModule::IAdmostAnalyticsService;
using OrvendellGames::QuintrelModule::Services::Admost::AdmostAnalyticsService;
using OrvendellGames::QuintrelModule::Services::Admost::RegisterAdmostAnalyticsService;
using OrvendellGames::Tinkwell::Managers::TimeoutManager;
using Platform::Sdk::Admost;
using ::testing::Contains;
using ::testing::HasSubstr;

class AdmostServiceTest : public QuintrelFixture {
protected:
    void TearDown() override {
        // The flag is static and one test sets it to true; left that way, it would make the start
        // fail in the tests that follow.
        Engine::Application::isEditor = false;
        QuintrelFixture::TearDown();
    }
    static AdmostAnalyticsService& Service() { return AdmostAnalyticsService::Instance(); }
    static std::vector<Platform::Sdk::Call> Revenues() { return Admost::Instance().Calls().Calls("TrackAdmobRevenue"); }
};

// The format texts, compared exactly, and the client's codes; none: refused.
struct FormatCase {
    std::string name;
    std::string format;
    // Doubles as the switch for the test body: a value means one call with this code, no value
    // means no call and a logged error.
    std::optional<int> code;
};

class AdmostFormats : public AdmostServiceTest, public testing::WithParamInterface<FormatCase> {};

// Checks the conversion and the sending together, so that a format accepted by one and refused by
// the other cannot slip through.
TEST_P(AdmostFormats, ConvertExactlyOrRefuseWithAnArgumentError) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(AdmostAnalyticsService::TryConvertFormat(c.format), c.code);
    // In any state: the service has not even started.
    Service().TrackAdmobRevenue(c.format, 0.0125, "placement-1", "unit-1");
    const auto sent = Revenues();
    if (c.code) {
        // Must hold before sent[0] is read; it also proves the revenue went out once.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Arg("format"), std::to_string(*c.code));
        EXPECT_EQ(sent[0].Arg("revenue"), "0.0125");
        EXPECT_EQ(sent[0].Arg("placementId"), "placement-1");
        EXPECT_EQ(sent[0].Arg("adUnitId"), "unit-1");
    } else {
        EXPECT_TRUE(sent.empty());
        EXPECT_THAT(Messages("AdmostAnalyticsService"),
                    Contains(HasSubstr(c.format + " is not recognized. Failed to send admob mediation revenue.")));
        // The refusal is logged as an error and does not escape from TrackAdmobRevenue as an
        // exception, or the test would not get this far.
        EXPECT_TRUE(Engine::Log::Contains("invalid_argument", Engine::LogType::Error));
    }
}

// Codes are not unique: BANNER and MREC both give 4, so a code cannot be turned back into its
// format. The match is exact, without trimming or case folding: "MREC" gives 4, but "MREC " and
// "Banner" give none.
const FormatCase kFormatCases[] = {
    {"Banner", "BANNER", 4},           {"Interstitial", "INTER", 0},
    {"Rewarded", "REWARDED", 1},       {"MrecTakesTheBannerCode", "MREC", 4},
    {"AppOpen", "APPOPEN", 3},         {"Leaderboard", "LEADER", 6},
    {"MixedCaseRefused", "Banner", {}}, {"LowerCaseRefused", "inter", {}},
    {"TrailingSpaceRefused", "MREC ", {}}, {"EmptyRefused", "", {}},
    {"OtherFormatRefused", "NATIVE", {}},
};
INSTANTIATE_TEST_SUITE_P(Admost, AdmostFormats, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return info.param.name; });

// The format is a valid one, so the refusal can come only from the number. Not-a-number and
// infinity are both tried because a comparison that catches one may let the other through.
TEST_F(AdmostServiceTest, ARevenueThatIsNotFiniteIsRefused) {
    Service().TrackAdmobRevenue("BANNER", std::nan(""), "p", "u");
    Service().TrackAdmobRevenue("BANNER", INFINITY, "p", "u");
    EXPECT_TRUE(Revenues().empty());
    EXPECT_THAT(Messages("AdmostAnalyticsService"), Contains(HasSubstr("is not a finite number")));
}

// The start, read at 9.9 s and 10.1 s of the shared time-out.
struct StartCase {
    std::string name;
    bool expiredBefore;  // the shared context timed out before the start
    bool readyBefore;
    bool answerAt5;  // the bridge succeeds at 5 s
    InitializationResult before;
    InitializationResult after;
};

class AdmostStart : public AdmostServiceTest, public testing::WithParamInterface<StartCase> {};

// The steps add up around the 10 s limit: 5 + 4.9 = 9.9 s for the first reading, then 0.2 more for
// 10.1 s.
TEST_P(AdmostStart, FollowsTheBridgeWithinTheSharedTimeout) {
    const StartCase& c = GetParam();
    if (c.expiredBefore) {
        // Makes the shared context before the service does and lets its 10 s run out, so that
        // Initialize() meets a context that has already expired.
        TimeoutManager::Instance()->CreateContext(std::string(TimeoutManager::InitializationContext), 10);
        world->Advance(10.1);
    }
    auto bridge = std::make_shared<HeldBridge>();
    bridge->Initialize();
    if (c.readyBefore) bridge->Answer(InitializationResult::Initialized);
    // Has to come before Initialize(), which is where the service starts listening to the bridge.
    Service().UseBridge(bridge);
    Service().Initialize();
    world->Advance(5);
    if (c.answerAt5) bridge->Answer(InitializationResult::Initialized);
    world->Advance(4.9);
    EXPECT_EQ(Service().State().Value(), c.before);
    world->Advance(0.2);
    EXPECT_EQ(Service().State().Value(), c.after);
    // The service's own time-out leaves the reason alone.
    EXPECT_EQ(Service().FailureReason(), FailureReason::Unknown);
    // An expired context logs the time-out even though the service ends up Initialized, so the
    // final state alone cannot tell whether the line is due. The exact count also rules out a
    // second report.
    const bool timedOut = c.after == InitializationResult::FailedToInitialize || c.expiredBefore;
    const auto lines = Messages("Quintrel-Admost");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Initialized with failure. Reason: Timeout"), timedOut ? 1 : 0);
}

const auto kOk = InitializationResult::Initialized;
const auto kWaiting = InitializationResult::Initializing;
const auto kFailed = InitializationResult::FailedToInitialize;
const StartCase kStartCases[] = {
    {"ReadyBridgeStopsTheTimeoutAtOnce", false, true, false, kOk, kOk},
    {"BridgeSucceedsWithinTheTimeout", false, false, true, kOk, kOk},
    {"BridgeNeverAnswersTimesOut", false, false, false, kWaiting, kFailed},
    // Listened to even when ready: an expired context fails the start, the ready bridge then starts it.
    {"ExpiredContextThenReadyBridge", true, true, false, kOk, kOk},
};
INSTANTIATE_TEST_SUITE_P(Admost, AdmostStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

// A time-out is not final: the service keeps listening, and a late success takes it from
// FailedToInitialize to Initialized.
TEST_F(AdmostServiceTest, ABridgeSuccessAfterTheTimeoutStartsTheService) {
    auto bridge = std::make_shared<HeldBridge>();
    bridge->Initialize();
    Service().UseBridge(bridge);
    Service().Initialize();
    world->Advance(10.1);
    ASSERT_EQ(Service().State().Value(), InitializationResult::FailedToInitialize);
    bridge->Answer(InitializationResult::Initialized);
    EXPECT_EQ(Service().State().Value(), InitializationResult::Initialized);
}

TEST_F(AdmostServiceTest, CustomEventsAreNeverSentAndWarnOnceStarted) {
    auto bridge = std::make_shared<HeldBridge>();
    bridge->Initialize();
    Service().UseBridge(bridge);
    Service().Initialize();
    Service().SendCustom("level_end", AnalyticsParameters{{"level", 3}});
    Service().SendCustom("level_start", nullptr);
    // Reads the log afresh on each call, so the same lambda can count at several points.
    auto warnings = [] {
        auto lines = Messages("Quintrel-Admost");
        return std::count(lines.begin(), lines.end(), "Sending custom events is not available");
    };
    EXPECT_EQ(warnings(), 0);
    EXPECT_THAT(Messages("Quintrel-Admost"), Contains("SendCustom will be invoked after successful initialization"));
    // Releases the two waiting sends, which takes the count from 0 to 2; the send after the start
    // warns at once and makes it 3.
    bridge->Answer(InitializationResult::Initialized);
    EXPECT_EQ(warnings(), 2);
    Service().SendCustom("later", nullptr);
    EXPECT_EQ(warnings(), 3);
    // Nothing at all may have reached the client, whatever the call's name.
    EXPECT_EQ(Admost::Instance().Calls().Count(), 0u);
}

TEST_F(AdmostServiceTest, InTheEditorTheStartFails) {
    Engine::Application::isEditor = true;
    // The bridge is already started, so it cannot be the cause of the failure; what remains is the
    // editor flag.
    Service().UseBridge(HeldBridge::Started());
    Service().Initialize();
    EXPECT_EQ(Service().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_THAT(Messages("Quintrel-Admost"), Contains("Admost is not available in editor"));
}

TEST_F(AdmostServiceTest, TheLoadHookRegistersTheServiceForItsLookup) {
    EXPECT_FALSE(Quintrel::Service<IAdmostAnalyticsService>());
    // Registering only sets up the hook; the lookup is asked after Boot, which runs it.
    RegisterAdmostAnalyticsService();
    world->Boot();
    auto found = Quintrel::Service<IAdmostAnalyticsService>();
    ASSERT_TRUE(found);
    // The cast compares interface pointers, since a base part of an object can have another
    // address than the object itself.
    EXPECT_EQ(found.get(), static_cast<IAdmostAnalyticsService*>(&Service()));
}

}  // namespace
}  // namespace QuintrelTesting
