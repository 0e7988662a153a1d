/*
 * Covers the start-up life of services and bridges: state changes, log lines, load hooks, deferred
 * calls and time limits. A test module is started, the simulated clock is advanced, and the test
 * itself reports the result that a real module would deliver. Services start whatever the
 * connection is, while a bridge that is booted offline fails first and starts late once the
 * connection returns. Time limits run through a shared context in TimeoutManager, so the order of
 * creating, starting and stopping it decides the final state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/LoadHooks.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/TimeoutManager.h"
#include "tests/publisher/framework/FrameworkTest.h"
#include "tests/publisher/framework/TestModules.h"

using namespace FrameworkTesting;
using Engine::NetworkReachability;
using Managers::TimeoutManager;
using R = InitializationResult;
using ::testing::ElementsAre;

namespace {

class ServiceTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The connection manager is put in place before each test body, so changes of reachability
        // made there can be noticed.
        Managers::InternetConnectionManager::Inject();
    }
    const std::string kContext{TimeoutManager::InitializationContext};
};

TEST_F(ServiceTest, StartsWithoutChecksAndWritesNoLatePrefix) {
    // Going offline before the start shows that a service does not look at the connection: it
    // still reaches Initializing.
    Engine::Application::internetReachability = NetworkReachability::NotReachable;
    world->Advance(2.1);
    auto& s = FirebaseService::Instance();
    s.Initialize();
    EXPECT_EQ(s.State().Value(), R::Initializing);
    // A second start while the first is running only adds a log line; the state and the measured
    // time are kept.
    s.Initialize();
    world->Advance(0.5);
    s.Report(R::Initialized);
    EXPECT_THAT(Lines("Quintrel"),
                ElementsAre(Line("Initializing..."), Line("Initialization already started or done!"),
                            FormattedLine("Initialization completed in 0.5 seconds.")));
    EXPECT_FALSE(s.LateInitialized());
}

TEST_F(ServiceTest, FailureLineNamesTheReason) {
    auto& s = FirebaseService::Instance();
    s.Initialize();
    s.Fail(FailureReason::ThirdParty);
    // The simulated clock has not moved since Initialize, hence 0 seconds.
    EXPECT_EQ(Lines("Quintrel").back(), FormattedLine("Initialization failed with reason: ThirdParty. It took 0 seconds."));
}

TEST_F(ServiceTest, HookRegistersWithTheModule) {
    FirebaseService::RegisterHooks();
    // Booting the world runs the registered hook, which counts as one registration on the module.
    world->Boot();
    EXPECT_EQ(FirebaseService::Instance().Registrations, 1);
    EXPECT_EQ(&FirebaseService::Module(), &TestModule<MissingConfig>::Instance());
    EXPECT_FALSE(FirebaseService::ModuleConfig());
}

TEST_F(ServiceTest, DeferredCallsLogWithTheirMethodName) {
    auto& s = FirebaseService::Instance();
    std::vector<std::string> calls;
    s.Initialize();
    // A call with a name is logged when it is queued and again when it is run. The unnamed one
    // runs after it, yet the last line still belongs to SendCustom, so it adds no line there.
    s.WhenInitialized([&] { calls.push_back("SendCustom"); }, "SendCustom");
    s.WhenInitialized([&] { calls.push_back("unnamed"); });
    // A failure does not run the queued calls and does not discard them either: the later success
    // runs both, in the order they were added.
    s.Fail(FailureReason::ThirdParty);
    EXPECT_TRUE(calls.empty());
    EXPECT_THAT(Lines("Quintrel"), ::testing::Contains(Line("SendCustom will be invoked after successful initialization")));
    s.Report(R::Initialized);
    EXPECT_EQ(calls, (std::vector<std::string>{"SendCustom", "unnamed"}));
    EXPECT_EQ(Lines("Quintrel").back(), Line("SendCustom invoked after successful initialization"));
    size_t before = Lines("Quintrel").size();
    // The module is initialized by now, so the call runs immediately and nothing is logged, even
    // with a name.
    s.WhenInitialized([&] { calls.push_back("ready"); }, "Flush");
    EXPECT_EQ(calls.back(), "ready");
    EXPECT_EQ(Lines("Quintrel").size(), before);
}

// One case of the timeout test: what is done before the limit passes, and the state and reason
// expected after it.
struct TimeoutRow {
    const char* name;
    // Whether running out of time also fails the initialization. Without it only the reason is
    // recorded.
    bool abort;
    bool reportFirst;  // reports success before the context fires
    // Read only when reportFirst is set.
    bool stopAfterReport;
    R state;
    FailureReason reason;
};

class ServiceTimeoutTest : public ServiceTest, public ::testing::WithParamInterface<TimeoutRow> {};

TEST_P(ServiceTimeoutTest, SharedWindowOfTenSeconds) {
    const TimeoutRow& row = GetParam();
    auto& s = FirebaseService::Instance();
    s.Initialize();
    s.StartTimeout(kContext, row.abort);
    EXPECT_EQ(s.AbortInitializationOnTimeout(), row.abort);
    world->Advance(5);
    if (row.reportFirst) {
        s.Report(R::Initialized);
        if (row.stopAfterReport) s.StopTimeout(kContext);
    }
    // This brings the clock to 9.9 seconds, still inside the window. The 0.2 below takes it to
    // 10.1, past the limit.
    world->Advance(4.9);
    EXPECT_EQ(s.FailureReason(), row.reportFirst ? FailureReason::Unknown : FailureReason::Unknown);
    world->Advance(0.2);
    EXPECT_EQ(s.State().Value(), row.state);
    EXPECT_EQ(s.FailureReason(), row.reason);
}

// The last two rows differ only in StopTimeout. Success at 5 seconds does not end the limit by
// itself: if it is not stopped, the context fires after 10 seconds and turns Initialized into
// FailedToInitialize. The row names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, ServiceTimeoutTest,
    ::testing::Values(TimeoutRow{"AbortFails", true, false, false, R::FailedToInitialize, FailureReason::Timeout},
                      TimeoutRow{"WithoutAbortOnlyRecords", false, false, false, R::Initializing, FailureReason::Timeout},
                      TimeoutRow{"StoppedAfterSuccess", true, true, true, R::Initialized, FailureReason::Unknown},
                      TimeoutRow{"NotStoppedTurnsSuccessIntoFailure", true, true, false, R::FailedToInitialize,
                                 FailureReason::Timeout}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, ContextThatAlreadyFiredTimesOutAtOnce) {
    // The context is created with 10 seconds and has fired at 10.1, before the service joins it.
    // StartTimeout then fails the service within the call, with no further step of the clock.
    TimeoutManager::Instance()->CreateContext(kContext, 10);
    world->Advance(10.1);
    auto& s = FirebaseService::Instance();
    s.Initialize();
    s.StartTimeout(kContext, true);
    EXPECT_EQ(s.State().Value(), R::FailedToInitialize);
    EXPECT_EQ(s.FailureReason(), FailureReason::Timeout);
}

TEST_F(ServiceTest, TimeOutAfterTheManagerIsGoneIsReported) {
    Engine::Destroy(TimeoutManager::Instance()->gameObject());
    // Destroy takes effect at the end of the frame, so a step is needed before the manager is
    // really gone.
    Step();
    auto& s = FirebaseService::Instance();
    s.Initialize();
    EXPECT_NO_THROW(s.StartTimeout(kContext, true));
    EXPECT_NO_THROW(s.StopTimeout(kContext));
    // Without a manager no limit applies: the service keeps initializing and an error is logged
    // instead.
    EXPECT_EQ(s.State().Value(), R::Initializing);
    EXPECT_TRUE(Engine::Log::Contains("no time limit", Engine::LogType::Error));
}

// ---- bridges -------------------------------------------------------------------------------

TEST_F(ServiceTest, BridgeStartedOfflineFailsLoudlyAndStartsLateWhenOnline) {
    Engine::Application::internetReachability = NetworkReachability::NotReachable;
    world->Advance(2.1);
    auto& b = AdmostBridge::Instance();
    std::vector<R> ready;
    int initialized = 0;
    // The two callbacks differ: WhenReady takes the first result, here the failure, and is not
    // called again. WhenInitialized waits through the failure for the late success.
    b.WhenReady([&](R r) { ready.push_back(r); });
    b.WhenInitialized([&] { ++initialized; });
    AdmostBridge::RegisterHooks();
    world->Boot();
    EXPECT_EQ(b.FailureReason(), FailureReason::NoInternet);
    // The connection is checked before the bridge's own start code, so that code has not run yet.
    EXPECT_EQ(b.Starts, 0);
    Engine::Application::internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    // Two seconds of world time are enough for the restored connection to be noticed and the
    // bridge to be started.
    world->Advance(2.0);
    EXPECT_EQ(b.Starts, 1);
    b.Report(R::Initialized);
    auto e = Entries("Admost");
    // Must hold before the entries are read by index.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].Message, Line("App is offline, will initialize again after being online."));
    EXPECT_EQ(e[0].Type, Engine::LogType::Error);
    EXPECT_EQ(e[2].Message, Line("LateInitializing..."));
    EXPECT_THAT(e[3].Message, ::testing::StartsWith("Late Initialization completed in "));
    EXPECT_EQ(ready, (std::vector<R>{R::FailedToInitialize}));
    EXPECT_EQ(initialized, 1);
}

TEST_F(ServiceTest, BridgeHookMayCarryAnotherNameAndStartsTheBridge) {
    // The name given here replaces the default one in the hook's entry, after the type name and a
    // dot. It does not change what the hook does.
    AdmostBridge::RegisterHooks(Engine::LoadPhase::AfterSceneLoad, "Init");
    std::vector<std::string> names;
    for (const auto& hook : Engine::LoadHooks::Registered())
        if (hook.Phase == Engine::LoadPhase::AfterSceneLoad) names.push_back(hook.Name);
    EXPECT_THAT(names, ::testing::Contains("AdmostBridge.Init"));
    world->Boot();
    EXPECT_EQ(AdmostBridge::Instance().Starts, 1);
}

}  // namespace
