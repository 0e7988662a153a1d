/*
 * Runs the engine services bridge against a client with a scripted answer. Initialize only queues
 * the work; a later frame calls the client, the answer decides the state, and after a success the
 * Adjust id is handed on as the external user id. Consent is not settled in these tests, so the
 * bridge has to start without it. The last test makes a listener throw during the success report.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "publisher/bridges/OVEngineServicesBridge.h"
#include "tests/publisher/bridges/BridgeFixture.h"

namespace BridgeTesting {
namespace {

using OrvendellGames::Bridges::OVEngineServicesBridge;
using Platform::Sdk::GamingServices;

constexpr const char* kLogger = "EngineBridge";

class EngineServicesBridgeTest : public BridgeFixture {
protected:
    static OVEngineServicesBridge& Bridge() { return OVEngineServicesBridge::Instance(); }
    static InitializationResult BridgeState() { return Bridge().State().Value(); }
};

struct StartCase {
    std::string name;
    AnswerPlan plan;
    InitializationResult state;
    // Unknown for starts that succeed or never finish; the failing cases expect ThirdParty.
    FailureReason reason;
    std::string error;  // the bridge's error line; empty: none
};

class EngineServicesStart : public EngineServicesBridgeTest, public testing::WithParamInterface<StartCase> {};

TEST_P(EngineServicesStart, StartsOnTheMainThreadInProduction) {
    const StartCase& c = GetParam();
    GamingServices::Instance().SetAnswer("Initialize", c.plan);
    // An id is ready in each case, so its absence after a failed start is the bridge's doing and
    // not the lack of an answer.
    Platform::Sdk::Adjust::Instance().SetAnswer("GetAdid",
                                                AnswerPlan::Immediate().With({{"adid", "adid-3"}}));
    Bridge().Initialize();
    // Queued on the dispatcher: nothing is asked inside the hook.
    EXPECT_EQ(GamingServices::Instance().Calls().Count("Initialize"), 0u);
    // Lets the queued start run and outlasts the 0.5 second delay of LaterFromAWorker.
    world->Advance(1);
    FramesUntil([&] { return BridgeState() == c.state; });
    // Also checked when the client fails or never answers, so the environment has to be given with
    // the start and not once it has completed.
    EXPECT_EQ(GamingServices::Instance().EnvironmentName(), "production");
    EXPECT_EQ(BridgeState(), c.state);
    EXPECT_EQ(Bridge().FailureReason(), c.reason);
    if (!c.error.empty()) {
        EXPECT_TRUE(Said(kLogger, c.error)) << c.error;
    }
    if (c.state == InitializationResult::Initialized) {
        // The id may arrive after the state has already turned to Initialized, so it gets a wait
        // of its own.
        FramesUntil([] { return GamingServices::Instance().ExternalUserId().has_value(); });
        EXPECT_TRUE(Said(kLogger, "Engine services initialization completed."));
        EXPECT_EQ(GamingServices::Instance().ExternalUserId(), "adid-3");
        EXPECT_TRUE(Said(kLogger, "Engine services external user id: adid-3"));
    } else {
        // A start that failed or is still open must not pass the id on to the client.
        EXPECT_FALSE(GamingServices::Instance().ExternalUserId().has_value());
    }
}

// EndsNotInitialized is a call that completes without an error but leaves the services in another
// state. The bridge has to read that state, count it as a ThirdParty failure and name it in the
// log line, here "Initializing".
const StartCase kStartCases[] = {
    {"AtOnce", AnswerPlan::Immediate(), InitializationResult::Initialized, FailureReason::Unknown, ""},
    {"LaterFromAWorker", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker),
     InitializationResult::Initialized, FailureReason::Unknown, ""},
    {"EndsNotInitialized", AnswerPlan::Immediate().With({{"state", "Initializing"}}),
     InitializationResult::FailedToInitialize, FailureReason::ThirdParty,
     "Engine services initialization failed with state: Initializing"},
    {"Throws", AnswerPlan::Failure("Network", "no services"), InitializationResult::FailedToInitialize,
     FailureReason::ThirdParty, "Engine services initialization failed"},
    {"NeverStaysInitializing", AnswerPlan::Never(), InitializationResult::Initializing,
     FailureReason::Unknown, ""},
};
INSTANTIATE_TEST_SUITE_P(Bridges, EngineServicesStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineServicesBridgeTest, AnExceptionAfterTheSuccessIsOnlyLogged) {
    int failures = 0;
    Bridge().State().Subscribe([&](bool init, InitializationResult r) {
        // Notifications with init set are skipped, so the listener reacts only to changes made by
        // the start.
        if (init) return;
        if (r == InitializationResult::FailedToInitialize) ++failures;
        // Thrown while the bridge is reporting its success, so the exception comes up through the
        // bridge's own start code.
        if (r == InitializationResult::Initialized) throw std::runtime_error("a listener broke");
    });
    Bridge().Initialize();
    world->Advance(0.5);
    EXPECT_EQ(BridgeState(), InitializationResult::Initialized);
    EXPECT_EQ(Bridge().FailureReason(), FailureReason::Unknown);
    // The handler for client errors must not turn a success that was already reported into a
    // failure: the state stays Initialized and no second result goes out.
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(Said(kLogger, "Engine services start failed after its result was reported"));
}

}  // namespace
}  // namespace BridgeTesting
