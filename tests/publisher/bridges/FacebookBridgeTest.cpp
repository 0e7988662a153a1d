/*
 * Follows the Facebook bridge from settled consent through the client's Init to its report, and
 * checks the advertiser tracking flag that consent controls. A start waits for the consent module,
 * calls Init unless the client is already up, and delivers its result on a later frame. From then
 * on ConsentUpdated reapplies the player's answer, while changes raised before the start has
 * finished are not followed. Tests change the answer in the fake platform and then raise the
 * update, since the first step alone does not notify the bridge.
 */
#include <gmock/gmock.h>

#include "publisher/bridges/OVFacebookBridge.h"
#include "tests/publisher/bridges/BridgeFixture.h"

namespace BridgeTesting {
namespace {

using OrvendellGames::Bridges::OVFacebookBridge;
using Platform::Sdk::Facebook;

constexpr const char* kLogger = "Facebook Bridge";

class FacebookBridgeTest : public BridgeFixture {
protected:
    static OVFacebookBridge& Bridge() { return OVFacebookBridge::Instance(); }
    static InitializationResult BridgeState() { return Bridge().State().Value(); }
    // Consent settled, the bridge started and its queued report delivered.
    void StartSettled() {
        SettleConsent();
        Bridge().Initialize();
        // Ends on success or failure alike, so callers check the state themselves. A client that
        // never answers keeps the state at Initializing, which is why such a test steps frames by
        // hand.
        FramesUntil([] { return BridgeState() != InitializationResult::Initializing; });
    }
    // Counting calls shows what the flag's value cannot: whether it was set again to the same
    // value, or not touched at all.
    static size_t TrackingCalls() {
        return Facebook::Instance().Calls().Count("SetAdvertiserTrackingEnabled");
    }
};

struct ConsentCase {
    std::string name;
    std::optional<bool> answer;
    // nullopt means the client's flag must never have been set, as opposed to being set to false.
    std::optional<bool> tracking;
    std::string logged;
};

class FacebookConsent : public FacebookBridgeTest, public testing::WithParamInterface<ConsentCase> {};

TEST_P(FacebookConsent, SetsAdvertiserTracking) {
    const ConsentCase& c = GetParam();
    Answer(OVFacebookBridge::kTemplateId, c.answer);
    // Holds the opposite of the expected answer, or true when there is none, so reading the wrong
    // template gives a wrong flag.
    Answer("Dw8tBVuw1-ixeG", !c.answer.value_or(false));  // another template's answer is not read
    StartSettled();
    ASSERT_EQ(BridgeState(), InitializationResult::Initialized);
    EXPECT_EQ(Facebook::Instance().AdvertiserTrackingEnabled(), c.tracking);
    // One call for a known answer and none for an unknown one, so the start must not apply consent
    // twice.
    EXPECT_EQ(TrackingCalls(), c.tracking ? 1u : 0u);
    EXPECT_TRUE(Said(kLogger, "Facebook consent: " + c.logged));
    EXPECT_TRUE(Facebook::Instance().Activated());
}

const ConsentCase kConsentCases[] = {
    {"Yes", true, true, "True"},
    {"No", false, false, "False"},
    {"UnsetLeavesTheFlagAlone", std::nullopt, std::nullopt, "Unknown"},
};
INSTANTIATE_TEST_SUITE_P(Bridges, FacebookConsent, testing::ValuesIn(kConsentCases),
                         [](const auto& info) { return info.param.name; });

// Once the player has answered, losing the answer does not clear the flag; the last known value is
// sent again.
TEST_F(FacebookBridgeTest, AnAnswerBackToUnknownKeepsTheLastValue) {
    Answer(OVFacebookBridge::kTemplateId, false);
    StartSettled();
    Answer(OVFacebookBridge::kTemplateId, true);
    RaiseConsentUpdated();
    EXPECT_EQ(Facebook::Instance().AdvertiserTrackingEnabled(), true);
    Answer(OVFacebookBridge::kTemplateId, std::nullopt);
    RaiseConsentUpdated();
    // The start sends false, the first update true, and the update without an answer repeats true,
    // which makes three calls.
    EXPECT_EQ(TrackingCalls(), 3u);
    EXPECT_EQ(Facebook::Instance().Calls().Last("SetAdvertiserTrackingEnabled")->Arg("enabled"), "true");
    EXPECT_EQ(Bridge().Consent(), true);
    // The log shows the value that was kept as well, so the last line reads True and not Unknown.
    EXPECT_EQ(Said(kLogger).back(), "Facebook consent: True");
}

TEST_F(FacebookBridgeTest, ConsentChangesBeforeTheStartAreNotFollowed) {
    // With no completion from Init the bridge stays in its start for the whole test.
    Facebook::Instance().SetAnswer("Init", AnswerPlan::Never());
    SettleConsent();
    Bridge().Initialize();
    Step();
    Answer(OVFacebookBridge::kTemplateId, true);
    // The answer is now yes, but the start is still open, so the raise must not reach the client's
    // tracking flag.
    RaiseConsentUpdated();
    EXPECT_EQ(TrackingCalls(), 0u);
}

TEST_F(FacebookBridgeTest, StartsEvenWhenTheConsentModuleFails) {
    Bridge().Initialize();
    EXPECT_TRUE(Said(kLogger,
                     "DataUsageConsentManager is required for OVFacebookBridge. Will continue after "
                     "DataUsageConsentManager initialization"));
    Step();
    // Init must not be called while consent is open, even after a frame has passed.
    EXPECT_EQ(Facebook::Instance().Calls().Count("Init"), 0u);
    SettleConsent(false);
    ASSERT_TRUE(FramesUntil([] { return BridgeState() == InitializationResult::Initialized; }));
    EXPECT_TRUE(Said(kLogger, "Facebook consent: Unknown"));
}

// The client's start, as it answers.
struct StartCase {
    std::string name;
    // Stands for a client that was started before the bridge got to it.
    bool alreadyStarted;
    AnswerPlan plan;
    InitializationResult state;
    FailureReason reason;
    bool activated;
};

class FacebookStart : public FacebookBridgeTest, public testing::WithParamInterface<StartCase> {};

TEST_P(FacebookStart, ReportsFromTheMainThread) {
    const StartCase& c = GetParam();
    // Set before the start, because the bridge uses it to decide whether Init is needed.
    Facebook::Instance().SetInitialized(c.alreadyStarted);
    Facebook::Instance().SetAnswer("Init", c.plan);
    std::vector<bool> onMain;
    Bridge().State().Subscribe([&](bool init, InitializationResult r) {
        // Initializing is left out, so only final results are recorded. In NeverStaysInitializing
        // the vector stays empty and the loop at the end checks nothing.
        if (!init && r != InitializationResult::Initializing)
            onMain.push_back(Engine::MainThreadQueue::IsMainThread());
    });
    SettleConsent();
    Bridge().Initialize();
    // Reported through the dispatcher, never inside the start.
    EXPECT_EQ(BridgeState(), InitializationResult::Initializing);
    // Runs the queued report and outlasts the 0.5 second delay of LaterFromItsThread.
    world->Advance(1);
    FramesUntil([&] { return BridgeState() == c.state; });
    EXPECT_EQ(BridgeState(), c.state);
    EXPECT_EQ(Bridge().FailureReason(), c.reason);
    EXPECT_EQ(Facebook::Instance().Activated(), c.activated);
    // A client that is already up must not be initialised a second time; otherwise there is
    // exactly one call.
    EXPECT_EQ(Facebook::Instance().Calls().Count("Init"), c.alreadyStarted ? 0u : 1u);
    for (bool main : onMain) EXPECT_TRUE(main);
}

// InsideTheCall completes before Init returns, yet still has to be reported on a later frame.
// NotStartedAfterItsCompletion does get its completion, but the client is not up afterwards, so
// the bridge reports ThirdParty and does not activate the app.
const StartCase kStartCases[] = {
    {"AlreadyStarted", true, AnswerPlan::Immediate(), InitializationResult::Initialized,
     FailureReason::Unknown, true},
    {"InsideTheCall", false, AnswerPlan::Inline(), InitializationResult::Initialized, FailureReason::Unknown,
     true},
    {"LaterFromItsThread", false, AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker),
     InitializationResult::Initialized, FailureReason::Unknown, true},
    {"NotStartedAfterItsCompletion", false, AnswerPlan::Failure("Init", {}, AnswerThread::Worker),
     InitializationResult::FailedToInitialize, FailureReason::ThirdParty, false},
    {"NeverStaysInitializing", false, AnswerPlan::Never(), InitializationResult::Initializing,
     FailureReason::Unknown, false},
};
INSTANTIATE_TEST_SUITE_P(Bridges, FacebookStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace BridgeTesting
