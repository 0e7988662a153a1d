/*
 * Exercises the start of a module, from the first Initialize to success, failure or a late retry
 * once the network is back. A table of scripted runs checks the final state, failure reason, start
 * count and log text; the tests after it cover waiters, durations, load-time hooks, configuration
 * loading and a module used through an interface. A module stays in Initializing until its Report
 * callback is called, so the tests decide when and how a start ends. Reachability changes reach
 * the modules through the connection manager's poll, which the fixture starts before each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "tests/publisher/framework/FrameworkTest.h"
#include "tests/publisher/framework/TestModules.h"

using namespace FrameworkTesting;
using Engine::NetworkReachability;
using R = InitializationResult;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class ModuleTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Started before any module, so that later reachability changes are noticed by the poll
        // and can trigger the late retry.
        Managers::InternetConnectionManager::Inject();
    }
    // Up to the frame of the poll that sees the new value.
    void Reach(NetworkReachability r) {
        // The engine value is set first, and the world then steps until the manager reports it.
        // This can use up to a poll interval of simulated time, so a test that measures durations
        // must allow for it.
        Engine::Application::internetReachability = r;
        world->StepUntil([r] {
            return Managers::InternetConnectionManager::NetworkReachability() == Managers::FromEngine(r);
        });
    }
};

// ---- the transition table ------------------------------------------------------------------

enum class Act { Initialize, Succeed, FailThirdParty, Wait, Offline, Carrier, LocalArea };

// Hides which configuration a TestModule was built with, so that modules of different types can
// share one table.
struct Probe {
    // Selects the module's lines in the captured log.
    std::string tag;
    std::function<InitializationState&()> unit;
    std::function<void()> initialize;
    // Ends a running start. Acts other than Succeed and FailThirdParty are ignored.
    std::function<void(Act)> report;
    // How often the module's own start ran. It stays 0 when the start is refused earlier, as with
    // a missing or disabled configuration.
    std::function<int()> starts;
};

template <class C>
Probe ProbeOf() {
    using M = TestModule<C>;
    // The lambdas capture nothing and look the instance up at each call, so building a probe
    // neither creates a module nor holds on to one.
    return Probe{std::string(C::kModuleName), []() -> InitializationState& { return M::Instance(); },
                 [] { M::Instance().Initialize(); },
                 [](Act a) {
                     // Needs a start that has already begun; every row that uses these acts puts
                     // an Initialize before them.
                     if (a == Act::Succeed) M::Instance().Report(R::Initialized);
                     if (a == Act::FailThirdParty) M::Instance().Fail(FailureReason::ThirdParty);
                 },
                 [] { return M::Instance().Starts; }};
}

// One scripted run with what must hold after its last act.
struct Row {
    const char* name;
    // A function pointer, so the static table can be filled without building any probe before the
    // tests run.
    Probe (*probe)();
    std::vector<Act> acts;
    R state;
    // Unknown also stands for no failure. A late retry puts it back to Unknown after NoInternet.
    FailureReason reason;
    int starts;
    // True as soon as the retry begins, not when it succeeds: LateRetryOnCarrierData ends in
    // Initializing with this already set.
    bool late;
    std::vector<std::string> lines;  // as written, before the identifier
    // Runs parallel to lines and must have the same length, since both are read with one index.
    std::vector<bool> formatted;     // which lines came from a format
};

// Each line ends with a line break and the application identifier in brackets. A line made from a
// format has one more space after the bracket, which an exact comparison has to include.
std::string Text(const std::string& s, bool formatted) {
    return s + "\n[com.pelliquinstudio.puzzle]" + (formatted ? " " : "");
}

// Comes before the failure line in each offline row, so the warning is expected first.
const char* kOffline = "App is offline, will initialize again after being online.";

// Durations are simulated time: 1.5 seconds comes from the Wait act, and 0 appears where no time
// passes between start and result. An offline start never reaches the module's own start, so
// OfflineStart expects 0 starts and no "Initializing..." line. A module waiting for its late retry
// still counts as started, so AgainWhileLateRetryPending is refused in the same way as a second
// call during or after a normal start.
const Row kRows[] = {
    {"StartGoesToInitializing", &ProbeOf<OnlineConfig>, {Act::Initialize}, R::Initializing, FailureReason::Unknown, 1,
     false, {"Initializing..."}, {false}},
    {"NoConfiguration", &ProbeOf<MissingConfig>, {Act::Initialize}, R::FailedToInitialize,
     FailureReason::InvalidConfig, 0, false, {"Initialization failed with reason: InvalidConfig. It took 0 seconds."}, {true}},
    {"Disabled", &ProbeOf<DisabledConfig>, {Act::Initialize}, R::FailedToInitialize, FailureReason::Disabled, 0, false,
     {"Initialization failed with reason: Disabled. It took 0 seconds."}, {true}},
    {"OfflineStart", &ProbeOf<OfflineConfig>, {Act::Offline, Act::Initialize}, R::FailedToInitialize,
     FailureReason::NoInternet, 0, false, {kOffline, "Initialization failed with reason: NoInternet. It took 0 seconds."},
     {false, true}},
    {"Success", &ProbeOf<OnlineConfig>, {Act::Initialize, Act::Wait, Act::Succeed}, R::Initialized, FailureReason::Unknown,
     1, false, {"Initializing...", "Initialization completed in 1.5 seconds."}, {false, true}},
    {"ModuleFailure", &ProbeOf<OnlineConfig>, {Act::Initialize, Act::FailThirdParty}, R::FailedToInitialize,
     FailureReason::ThirdParty, 1, false, {"Initializing...", "Initialization failed with reason: ThirdParty. It took 0 seconds."},
     {false, true}},
    {"LateRetryOnCarrierData", &ProbeOf<OfflineConfig>, {Act::Offline, Act::Initialize, Act::Carrier}, R::Initializing,
     FailureReason::Unknown, 1, true,
     {kOffline, "Initialization failed with reason: NoInternet. It took 0 seconds.", "LateInitializing..."},
     {false, true, false}},
    {"LateRetryOnLocalArea", &ProbeOf<OfflineConfig>,
     {Act::Offline, Act::Initialize, Act::LocalArea, Act::Wait, Act::Succeed}, R::Initialized, FailureReason::Unknown, 1,
     true,
     {kOffline, "Initialization failed with reason: NoInternet. It took 0 seconds.", "LateInitializing...",
      "Late Initialization completed in 1.5 seconds."},
     {false, true, false, true}},
    {"StillOfflineIsIgnored", &ProbeOf<OfflineConfig>, {Act::Offline, Act::Initialize, Act::Offline, Act::Carrier},
     R::Initializing, FailureReason::Unknown, 1, true,
     {kOffline, "Initialization failed with reason: NoInternet. It took 0 seconds.", "LateInitializing..."},
     {false, true, false}},
    {"AgainWhileInitializing", &ProbeOf<OnlineConfig>, {Act::Initialize, Act::Initialize}, R::Initializing,
     FailureReason::Unknown, 1, false, {"Initializing...", "Initialization already started or done!"}, {false, false}},
    {"AgainAfterSuccess", &ProbeOf<OnlineConfig>, {Act::Initialize, Act::Succeed, Act::Initialize}, R::Initialized,
     FailureReason::Unknown, 1, false,
     {"Initializing...", "Initialization completed in 0 seconds.", "Initialization already started or done!"},
     {false, true, false}},
    {"AgainWhileLateRetryPending", &ProbeOf<OfflineConfig>, {Act::Offline, Act::Initialize, Act::Initialize},
     R::FailedToInitialize, FailureReason::NoInternet, 0, false,
     {kOffline, "Initialization failed with reason: NoInternet. It took 0 seconds.", "Initialization already started or done!"},
     {false, true, false}},
};

class ModuleTransitionTest : public ModuleTest, public ::testing::WithParamInterface<Row> {};

TEST_P(ModuleTransitionTest, FollowsTheTable) {
    const Row& row = GetParam();
    Probe p = row.probe();
    for (Act a : row.acts) {
        switch (a) {
            case Act::Initialize: p.initialize(); break;
            // The same 1.5 that the table's success lines expect.
            case Act::Wait: world->Advance(1.5); break;
            case Act::Offline: Reach(NetworkReachability::NotReachable); break;
            case Act::Carrier: Reach(NetworkReachability::ReachableViaCarrierDataNetwork); break;
            // Stepping stops on the frame where the poll sees the network, which is when the late
            // retry starts. The wait that follows therefore measures exactly 1.5 seconds.
            case Act::LocalArea: Reach(NetworkReachability::ReachableViaLocalAreaNetwork); break;
            // Succeed and FailThirdParty are results given by the module itself, not changes in
            // its surroundings.
            default: p.report(a);
        }
    }
    InitializationState& unit = p.unit();
    EXPECT_EQ(unit.State().Value(), row.state);
    EXPECT_EQ(unit.FailureReason(), row.reason);
    EXPECT_EQ(p.starts(), row.starts);
    EXPECT_EQ(unit.LateInitialized(), row.late);
    std::vector<std::string> expected;
    for (size_t i = 0; i < row.lines.size(); ++i) expected.push_back(Text(row.lines[i], row.formatted[i]));
    // Compares the whole list, so a missing, extra or reordered line fails the row.
    EXPECT_THAT(Lines(p.tag), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, ModuleTransitionTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleTest, LineLevelsAreThoseOfTheTable) {
    // The table compares text only; the levels are checked here. Being offline is a warning
    // because a retry will follow, while the failure itself and the refused second call are
    // errors.
    Reach(NetworkReachability::NotReachable);
    TestModule<OfflineConfig>::Instance().Initialize();
    TestModule<OfflineConfig>::Instance().Initialize();
    auto e = Entries("Offline");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].Type, Engine::LogType::Warning);
    EXPECT_EQ(e[1].Type, Engine::LogType::Error);
    EXPECT_EQ(e[2].Type, Engine::LogType::Error);
}

// ---- waiting -------------------------------------------------------------------------------

TEST_F(ModuleTest, OfflineStartReachesWaitersThenTheLateResult) {
    auto& m = TestModule<OfflineConfig>::Instance();
    std::vector<R> ready, states, lateReady;
    int initialized = 0;
    // Calls flagged as initial carry the value at the time of subscribing. Leaving them out keeps
    // the list to real changes.
    m.State().Subscribe([&](bool init, R r) {
        if (!init) states.push_back(r);
    });
    // Called once, with the first outcome. It hears the offline failure and is then dropped, so
    // the later success does not reach it. The WhenInitialized callback below ignores the failure
    // and stays until a success.
    m.WhenReady([&](R r) { ready.push_back(r); });
    m.WhenInitialized([&] { ++initialized; });
    Reach(NetworkReachability::NotReachable);
    m.Initialize();
    EXPECT_EQ(ready, (std::vector<R>{R::FailedToInitialize}));
    EXPECT_EQ(initialized, 0);
    Reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The retry has put the module back into Initializing, so this waiter is kept for the late
    // result instead of being called at once with the old failure.
    m.WhenReady([&](R r) { lateReady.push_back(r); });
    m.Report(R::Initialized);
    EXPECT_EQ(ready.size(), 1u);
    EXPECT_EQ(lateReady, (std::vector<R>{R::Initialized}));
    EXPECT_EQ(initialized, 1);
    // The offline start passes through Initializing before it fails, although the module's own
    // start is never run. The retry first returns the state to NotInitialized and then starts like
    // a fresh one, which gives five changes in all.
    EXPECT_EQ(states, (std::vector<R>{R::Initializing, R::FailedToInitialize, R::NotInitialized, R::Initializing,
                                      R::Initialized}));
}

TEST_F(ModuleTest, WaitersOnAFinishedModuleAreCalledAtOnce) {
    auto& m = TestModule<MissingConfig>::Instance();
    m.Initialize();
    std::vector<R> ready;
    int initialized = 0;
    m.WhenReady([&](R r) { ready.push_back(r); });
    m.WhenInitialized([&] { ++initialized; });
    // A finished module calls its waiters immediately, so a null callback has to be skipped here
    // rather than called.
    m.WhenReady(nullptr);
    EXPECT_EQ(ready, (std::vector<R>{R::FailedToInitialize}));
    // The module is finished but failed, and a failure never satisfies WhenInitialized.
    EXPECT_EQ(initialized, 0);
}

TEST_F(ModuleTest, ReportingTwiceNotifiesStateOnceAndWritesTwoLines) {
    auto& m = TestModule<OnlineConfig>::Instance();
    int notifications = 0;
    int raises = 0;
    m.State().Subscribe([&](bool init, R) { notifications += init ? 0 : 1; });
    m.Initialize();
    // A WhenInitialized waiter added after the first success would fire at once; count raises
    // through one that never fires instead.
    m.WhenReady([&](R) { ++raises; });
    m.Report(R::Initialized);
    // The state already holds Initialized, so subscribers hear nothing new, and the waiter was
    // used up by the first report. The completion line is still written again: one starting line
    // and two completions make three.
    m.Report(R::Initialized);
    EXPECT_EQ(notifications, 2);  // Initializing, Initialized
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(Lines("Online").size(), 3u);
}

TEST_F(ModuleTest, WaiterAddedDuringARaiseWaitsForTheNextOne) {
    auto& m = TestModule<OnlineConfig>::Instance();
    std::vector<std::string> order;
    m.Initialize();
    m.WhenReady([&](R) {
        order.push_back("first");
        // The state is already Initialized when the waiters run, so this nested callback is called
        // on the spot. That puts it ahead of the second waiter, which was registered earlier.
        m.WhenInitialized([&] { order.push_back("nested"); });
    });
    m.WhenReady([&](R) { order.push_back("second"); });
    m.Report(R::Initialized);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "nested", "second"}));
}

TEST_F(ModuleTest, ThrowingStateSubscriberStillLetsWaitersHear) {
    auto& m = TestModule<OnlineConfig>::Instance();
    m.Initialize();
    m.State().Subscribe([](bool init, R r) {
        // Throws only on the change to Initialized, so neither subscribing nor any other change
        // disturbs the test.
        if (!init && r == R::Initialized) throw std::runtime_error("subscriber failed");
    });
    bool heard = false;
    m.WhenReady([&](R) { heard = true; });
    // The exception reaches the caller of Report, but only after the state has been set and the
    // waiters have been called. Code waiting for the module is not left hanging by someone else's
    // subscriber.
    EXPECT_THROW(m.Report(R::Initialized), std::runtime_error);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(m.Ready());
}

TEST_F(ModuleTest, DurationIsZeroUntilTheEndAndMeasuresTheLateStartOnly) {
    auto& m = TestModule<OfflineConfig>::Instance();
    EXPECT_EQ(m.InitializationDuration(), 0.0);
    Reach(NetworkReachability::NotReachable);
    m.Initialize();
    // Three seconds offline, plus the time Reach needs, pass before the retry. None of it may
    // count: the late start begins on the frame where Reach stops, so the result is exactly 0.5.
    world->Advance(3);
    Reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    world->Advance(0.5);
    // Still zero while the start is running; the duration is set by the report.
    EXPECT_EQ(m.InitializationDuration(), 0.0);
    m.Report(R::Initialized);
    EXPECT_DOUBLE_EQ(m.InitializationDuration(), 0.5);
}

TEST_F(ModuleTest, ReportAfterResetIsHarmless) {
    auto& m = TestModule<OnlineConfig>::Instance();
    m.Initialize();
    // The callback is copied out because the module may be gone after the reset. From there on the
    // test avoids m and asks for the instance again, which must be untouched by the old report.
    auto report = m.Report;
    ResetRegistry::ResetAllForTests();
    EXPECT_NO_THROW(report(R::Initialized));
    EXPECT_EQ(TestModule<OnlineConfig>::Instance().State().Value(), R::NotInitialized);
}

// ---- load-time hook ------------------------------------------------------------------------

TEST_F(ModuleTest, HookStartsOnlyModulesThatAskForIt) {
    TestModule<AutoConfig>::RegisterHooks();
    TestModule<OnlineConfig>::RegisterHooks();
    // Registers for a named load phase instead of the default. With no configuration to ask for a
    // start, the hook must neither start the module nor write a line.
    TestModule<MissingConfig>::RegisterHooks(Engine::LoadPhase::AfterSceneLoad);
    world->Boot();
    EXPECT_EQ(TestModule<AutoConfig>::Instance().State().Value(), R::Initializing);
    // The hook writes its own line first, and the normal start follows with the second.
    EXPECT_THAT(Lines("Auto"), ElementsAre(Text("Auto Initializing", false), Text("Initializing...", false)));
    EXPECT_EQ(TestModule<OnlineConfig>::Instance().State().Value(), R::NotInitialized);
    EXPECT_EQ(TestModule<MissingConfig>::Instance().State().Value(), R::NotInitialized);
    EXPECT_TRUE(Lines("Missing").empty());
}

TEST_F(ModuleTest, ConfigIsLoadedByTypeNameAndCached) {
    // Config is static, so it can be read without starting the module.
    auto a = TestModule<OnlineConfig>::Config();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(a->AutoInitialize);
    // The same pointer, not just equal contents: the second call returns the cached object.
    EXPECT_EQ(TestModule<OnlineConfig>::Config(), a);
    EXPECT_FALSE(TestModule<MissingConfig>::Config());
    EXPECT_TRUE(TestModule<AutoConfig>::Config()->AutoInitialize);
}

// ---- a module behind its contract ------------------------------------------------------------

// A module's contract, declared the way module folders do: the shared interface comes in
// virtually, so the module that implements it stays one object with one state.
class IThing : public virtual IAsyncInitialize {
public:
    // Meets the base's function of the same signature in the final override, so a call through the
    // contract runs the module's guarded start.
    virtual void Initialize() = 0;
    virtual bool Ready() const = 0;
};

// Both bases lead to IAsyncInitialize. Since it is inherited virtually they share one copy, and
// converting a Thing to it is not ambiguous.
class Thing : public Module<Thing, OnlineConfig, TestDebugger<OnlineConfig>>, public IThing {
public:
    static constexpr std::string_view kTypeName = "Thing";
    Thing() : _logger(LogManager::GetLogger("Thing")) {}
    ILog& Logger() override { return *_logger; }
    // One override serves the contract and the base.
    void Initialize() override { Module::Initialize(); }
    // The qualified name calls the base version; a plain Ready() would call this function again
    // without end.
    bool Ready() const override { return Module::Ready(); }
    // Empty until a start has run, which is why the test asserts it before calling it.
    SetResult Report;

protected:
    // The module's own start, run by the base once its checks have passed. It only stores the
    // callback, so the module stays in Initializing until the test reports.
    void Initialize(SetResult setResult) override { Report = setResult; }

private:
    // Keeps the logger alive for as long as the module hands out references to it.
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger;
};

TEST_F(ModuleTest, ContractAndBaseAreOneObjectWithOneState) {
    Thing& thing = Thing::Instance();
    IThing& contract = thing;
    InitializationState& base = thing;
    IAsyncInitialize& throughContract = contract;
    IAsyncInitialize& throughBase = base;
    EXPECT_EQ(&throughContract, &throughBase) << "one IAsyncInitialize in the object";
    // A static_cast cannot go down from a virtual base, so the way back to Thing has to be a
    // dynamic_cast.
    EXPECT_EQ(dynamic_cast<Thing*>(&throughContract), &thing);

    std::vector<std::string> heard;
    // One waiter is added through each path. If there were two sets of state, the single report
    // below would reach only one of them.
    throughContract.WhenReady([&](R r) { heard.push_back("contract " + std::string(Engine::EnumToString(r))); });
    throughBase.WhenReady([&](R r) { heard.push_back("base " + std::string(Engine::EnumToString(r))); });
    contract.Initialize();
    EXPECT_EQ(base.State().Value(), R::Initializing) << "the contract started the module's own start";
    ASSERT_TRUE(thing.Report);
    thing.Report(R::Initialized);
    EXPECT_TRUE(contract.Ready());
    EXPECT_EQ(heard, (std::vector<std::string>{"contract Initialized", "base Initialized"}));
    // A second start through the contract must meet the same guard as one through the base.
    contract.Initialize();
    EXPECT_THAT(Lines("Thing"), ::testing::Contains(::testing::HasSubstr("already"))) << "the one start guard";
}

}  // namespace
