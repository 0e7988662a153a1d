/*
 * Covers two chains inside the Firebase bridge. The first is the dependency check, which begins
 * without waiting for consent and decides the bridge's state. The second is crash reporting, which
 * follows once the check has ended, well or badly, and consent is settled: it sets the collection
 * flag from the player's answer and the user id from Adjust. Later answers arrive through
 * ConsentUpdated. The tests also throw from a listener and from the crash client to see that
 * neither chain damages the other.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "publisher/bridges/OVFirebaseBridge.h"
#include "tests/publisher/bridges/BridgeFixture.h"

namespace BridgeTesting {
namespace {

using OrvendellGames::Bridges::OVFirebaseBridge;
using Platform::Sdk::FirebaseApp;
using Platform::Sdk::FirebaseCrashlytics;

constexpr const char* kLogger = "Firebase Bridge";

class FirebaseBridgeTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        Platform::Sdk::Adjust::Instance().SetAnswer(
            "GetAdid", AnswerPlan::Immediate(AnswerThread::Worker).With({{"adid", "adid-7"}}));
    }
    static OVFirebaseBridge& Bridge() { return OVFirebaseBridge::Instance(); }
    static InitializationResult BridgeState() { return Bridge().State().Value(); }
    // nullopt means collection was never set, which the tests keep apart from being switched off.
    static std::optional<bool> Collection() { return FirebaseCrashlytics::Instance().CollectionEnabled(); }
    static std::optional<std::string> UserId() { return FirebaseCrashlytics::Instance().UserId(); }
};

// The dependency check's answers.
struct StartCase {
    std::string name;
    AnswerPlan plan;
    InitializationResult state;
    FailureReason reason;
    std::string logged;  // an error or fatal line of the start
};

class FirebaseStart : public FirebaseBridgeTest, public testing::WithParamInterface<StartCase> {};

TEST_P(FirebaseStart, ReportsAndSetsUpCrashReportingWhatever) {
    const StartCase& c = GetParam();
    // A yes, so that collection being true at the end shows the answer was applied; without one it
    // would be false.
    Answer(OVFirebaseBridge::kCrashTemplateId, true);
    FirebaseApp::Instance().SetAnswer("CheckAndFixDependencies", c.plan);
    SettleConsent();
    Bridge().Initialize();
    world->Advance(1);
    // The user id comes late in the crash-report chain, so waiting for it covers the steps before
    // it. When the check never ends no id arrives, and the wait would fail the test.
    if (c.state != InitializationResult::Initializing) {
        ASSERT_TRUE(FramesUntil([] { return UserId().has_value(); }));
    }
    EXPECT_EQ(BridgeState(), c.state);
    EXPECT_EQ(Bridge().FailureReason(), c.reason);
    // The app pointer is set only by a successful check, and must stay null for a failed or
    // unfinished one.
    EXPECT_EQ(Bridge().FirebaseApp != nullptr, c.state == InitializationResult::Initialized);
    if (!c.logged.empty()) {
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
    // Crash reporting waits for the check to end, so with no answer the flag must be untouched
    // although consent is settled.
    if (c.state == InitializationResult::Initializing) {
        EXPECT_FALSE(Collection().has_value());
        return;
    }
    // Reached by the failed starts too: missing dependencies or a throwing check must not keep
    // crash reporting from being set up.
    EXPECT_EQ(Collection(), true);
    EXPECT_EQ(UserId(), "adid-7");
    EXPECT_TRUE(Said(kLogger, "Crashlytics collection enabled: Yes"));
    EXPECT_TRUE(Said(kLogger, "Crashlytics user ID: adid-7"));
    EXPECT_TRUE(Said(kLogger, "Crashlytics initialization completed."));
}

// A check can fail in two ways, both reported as ThirdParty. It may complete with a status other
// than Available, which is named in the log line, or it may throw, which gives the general failure
// line. AvailableLaterFromItsThread passes no status and still has to succeed.
const StartCase kStartCases[] = {
    {"Available", AnswerPlan::Immediate().With({{"status", "Available"}}), InitializationResult::Initialized,
     FailureReason::Unknown, "Firebase app initialization completed."},
    {"AvailableLaterFromItsThread", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker),
     InitializationResult::Initialized, FailureReason::Unknown, "Firebase app initialization completed."},
    {"DependenciesUnavailable", AnswerPlan::Immediate().With({{"status", "UnavailableMissing"}}),
     InitializationResult::FailedToInitialize, FailureReason::ThirdParty,
     "Firebase app init result: UnavailableMissing"},
    {"CheckThrows", AnswerPlan::Failure("Internal", "check failed", AnswerThread::Worker),
     InitializationResult::FailedToInitialize, FailureReason::ThirdParty,
     "Failed to initialize Firebase SDK."},
    {"NeverStaysInitializing", AnswerPlan::Never(), InitializationResult::Initializing,
     FailureReason::Unknown, ""},
};
INSTANTIATE_TEST_SUITE_P(Bridges, FirebaseStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FirebaseBridgeTest, StartsAtOnceAndAppliesCrashConsentOnceConsentIsSettled) {
    Bridge().Initialize();
    Step();
    EXPECT_EQ(BridgeState(), InitializationResult::Initialized);
    // The bridge is already up, but without settled consent the flag must not be set either way.
    EXPECT_FALSE(Collection().has_value());
    // No frame follows: the flag has to be applied while the module reports. A failed module has
    // no answers, and that counts as a no.
    SettleConsent(false);
    EXPECT_EQ(Collection(), false);
}

TEST_F(FirebaseBridgeTest, CrashConsentUnknownDisablesThenAYesThroughConsentUpdatedEnables) {
    SettleConsent();
    Bridge().Initialize();
    Step();
    // No answer was given for the crash template. Unlike the log line, which says Unknown, the
    // client gets a definite false.
    EXPECT_EQ(Collection(), false);
    EXPECT_TRUE(Said(kLogger, "Crashlytics collection enabled: Unknown"));
    Answer(OVFirebaseBridge::kCrashTemplateId, true);
    // The update is applied inside the raise, so the flag can be checked without stepping a frame.
    RaiseConsentUpdated();
    EXPECT_EQ(Collection(), true);
    Answer(OVFirebaseBridge::kCrashTemplateId, false);
    RaiseConsentUpdated();
    EXPECT_EQ(Collection(), false);
    EXPECT_TRUE(Said(kLogger, "Crashlytics collection enabled: No"));
}

TEST_F(FirebaseBridgeTest, AFailingConsentCallbackStaysOutOfTheConsentModulesRaise) {
    SettleConsent();
    Bridge().Initialize();
    Step();
    bool laterPartnerTold = false;
    // Added after the bridge has started, to show that listeners beyond the bridge's own are still
    // told when its callback fails.
    ConsentTest::Manager::AddConsentUpdated([&] { laterPartnerTold = true; });
    // Set only now, so the call made during the start succeeds and the one caused by the update
    // fails.
    FirebaseCrashlytics::Instance().SetAnswer("SetCrashlyticsCollectionEnabled",
                                              AnswerPlan::Failure("NotSetUp"));
    EXPECT_NO_THROW(RaiseConsentUpdated());
    EXPECT_TRUE(laterPartnerTold);
    EXPECT_TRUE(Said(kLogger, "Applying the crash-report consent failed"));
}

TEST_F(FirebaseBridgeTest, AnExceptionAfterTheSuccessIsOnlyLogged) {
    int failures = 0;
    bool threw = false;
    Bridge().State().Subscribe([&](bool init, InitializationResult r) {
        if (init) return;
        if (r == InitializationResult::FailedToInitialize) ++failures;
        // Throws on the first success report only, and the flag later proves that the listener was
        // really reached.
        if (r == InitializationResult::Initialized && !threw) {
            threw = true;
            throw std::runtime_error("a listener broke");
        }
    });
    SettleConsent();
    Bridge().Initialize();
    Step();
    EXPECT_TRUE(threw);
    EXPECT_EQ(BridgeState(), InitializationResult::Initialized);
    EXPECT_EQ(Bridge().FailureReason(), FailureReason::Unknown);
    EXPECT_EQ(failures, 0);
    // The same line as for a check that throws, but here it is only logged: the state, the reason
    // and the failure count keep the success.
    EXPECT_TRUE(Logged("Failed to initialize Firebase SDK."));
    // Crash reporting is still set up.
    EXPECT_EQ(Collection(), false);
    // The id still arrives, so the exception did not cut the crash-report chain short after the
    // collection flag.
    EXPECT_TRUE(FramesUntil([] { return UserId().has_value(); }));
}

}  // namespace
}  // namespace BridgeTesting
