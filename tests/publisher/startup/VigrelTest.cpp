/*
 * Checks what the start-up tracker reports to analytics for packages, custom processes and the
 * start-up as a whole. The fixture replaces the sender, so events land as text in "sent" in the
 * order they leave. Packages are observed through their state: a final state produces an event,
 * and a second one follows if the package recovers. Events are held until the Firebase bridge has
 * initialized, which is why most tests ready the bridge first and some do it last to see the held
 * events go out.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/DebugPanel.h"
#include "engine/core/SceneManager.h"
#include "platform/sdk/firebase-app/FirebaseApp.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "publisher/framework/IUserResponseHandler.h"
#include "publisher/rating/Ardelle.h"
#include "publisher/startup/Vigrel.h"
#include "tests/publisher/ModuleFixture.h"

namespace {

using Engine::NetworkReachability;
using OrvendellGames::Bridges::OVFirebaseBridge;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::IInitializeHandler;
using OrvendellGames::Tinkwell::InitializationResult;
using OrvendellGames::Utilities::AnalyticsParameters;
using OrvendellGames::Utilities::AnalyticsValue;
using OrvendellGames::VigrelModule::Vigrel;
using R = InitializationResult;

// A package whose state, failure reason and duration the test sets.
class FakePackage : public IInitializeHandler {
public:
    OrvendellGames::Tinkwell::Utilities::Subject<InitializationResult> state{R::NotInitialized};
    OrvendellGames::Tinkwell::FailureReason reason = FailureReason::Unknown;
    double duration = 0;
    OrvendellGames::Tinkwell::Utilities::Subject<InitializationResult>& State() override { return state; }
    OrvendellGames::Tinkwell::FailureReason FailureReason() const override { return reason; }
    double InitializationDuration() const override { return duration; }
};
// Adds the second interface to the fake, so a package that measures user responses can be told
// from one that doesn't by the object itself.
class RespondingPackage : public FakePackage, public OrvendellGames::Tinkwell::IUserResponseHandler {
public:
    double response = 0;
    double UserResponseDuration() const override { return response; }
};

// "Name=value" pairs in order; texts quoted, so a number sent as text shows.
std::string Text(const AnalyticsParameters& parameters) {
    std::string out;
    for (const auto& [name, value] : parameters) {
        if (!out.empty()) out += " ";
        // The quotes tell the two kinds apart: a number 1.5 is written as 1.5, the text "1.5" with
        // its quotes, so a changed parameter type breaks the comparison.
        const bool text = value.GetKind() == AnalyticsValue::Kind::String;
        out += name + "=" + (text ? "\"" + value.ToString() + "\"" : value.ToString());
    }
    return out;
}

class VigrelTest : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        // Set in the fixture before any tracking starts, so that events released later by the
        // bridge also end up in "sent".
        Vigrel::SetSender([this](const std::string& name, const AnalyticsParameters& parameters) {
            sent.push_back(name + " " + Text(parameters));
        });
    }
    // The Firebase bridge starts against its stand-in, which answers at once.
    void ReadyBridge() {
        Platform::Sdk::RegisterFirebaseAppStandIn();
        OVFirebaseBridge::Instance().Initialize();
        // The answer is taken up over the following frames, so the helper runs frames until the
        // bridge says it is ready. Events sent after that aren't held back.
        ASSERT_TRUE(FramesUntil([] { return OVFirebaseBridge::Instance().Ready(); }));
    }
    static bool LoggedAt(const std::string& text, Engine::LogType type) { return Engine::Log::Contains(text, type); }

    std::vector<std::string> sent;
};

// What a package's report carries, by what the package went through.
struct PackageCase {
    std::string name;
    bool responds;                     // measures a user response
    R before;                          // its state when tracking starts
    std::vector<R> after;              // its states from then on
    FailureReason reason;
    std::vector<std::string> events;   // as sent
    // Expected for a change to Initializing that happens while tracking runs. A package that is
    // already Initializing when tracking starts isn't logged.
    bool initializingLogged;
};
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.name; }

class PackageReports : public VigrelTest, public testing::WithParamInterface<PackageCase> {};

TEST_P(PackageReports, AreSentWithTheParametersReadAtSendingTime) {
    const PackageCase& c = GetParam();
    ReadyBridge();
    std::shared_ptr<RespondingPackage> responder = std::make_shared<RespondingPackage>();
    std::shared_ptr<FakePackage> package =
        c.responds ? std::static_pointer_cast<FakePackage>(responder) : std::make_shared<FakePackage>();
    responder->response = 3.25;
    package->duration = 1.5;
    package->reason = c.reason;
    package->state.Value(c.before);
    // Tracking receives the package as a plain IInitializeHandler whichever fake was made, so it
    // has to find out from the object whether there is a user response to report.
    Vigrel::StartTrackingPackage({"Pkg", std::shared_ptr<IInitializeHandler>(package)});
    // Each assignment notifies the tracker, and the events are compared right after the loop,
    // without a frame in between.
    for (R state : c.after) package->state.Value(state);
    EXPECT_EQ(sent, c.events);
    EXPECT_EQ(LoggedAt("Package Pkg is initializing...", Engine::LogType::Log), c.initializingLogged);
    if (!c.events.empty()) {
        EXPECT_TRUE(Logged("Package Pkg initialization completed."));
        // This must be a fatal check, since the next line dereferences the pointer. The duration
        // is stored among the start-up properties as text.
        ASSERT_NE(Vigrel::StartupProperties().Find("Pkg"), nullptr);
        EXPECT_EQ(*Vigrel::StartupProperties().Find("Pkg"), "1.5");
    }
}

// Package durations carry no quotes because they are sent as numbers. The order of the parameters
// counts too, as the whole line is compared.
const std::string kDone = "OVSDK_PackageInitialization PackageName=\"Pkg\" PackageInitResult=\"Initialized\" PackageInitDuration=1.5";
// The failure reason follows the duration and belongs to failures alone: a package that later
// succeeds is reported as in kDone, even if its reason field still says Timeout.
const std::string kFailed =
    "OVSDK_PackageInitialization PackageName=\"Pkg\" PackageInitResult=\"FailedToInitialize\" PackageInitDuration=1.5 "
    "PackageInitFailureReason=\"Timeout\"";

// The retried case walks through both reports: tracking starts at FailedToInitialize and sends
// kFailed at once, the change to Initializing is logged, and Initialized sends kDone. NeverStarted
// has no final state and so sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Vigrel, PackageReports,
    testing::Values(
        PackageCase{"FinishedBeforeTracking", false, R::Initialized, {}, FailureReason::Unknown, {kDone}, false},
        PackageCase{"FinishesLater", false, R::NotInitialized, {R::Initializing, R::Initialized}, FailureReason::Unknown,
                    {kDone}, true},
        PackageCase{"FailsLater", false, R::Initializing, {R::FailedToInitialize}, FailureReason::Timeout, {kFailed}, false},
        PackageCase{"MeasuresTheUserResponse", true, R::Initializing, {R::Initialized}, FailureReason::Unknown,
                    {kDone + " UserResponseDuration=3.25"}, false},
        // Final at the start and again after a retry: both reports go out; the first duration stays.
        PackageCase{"FailedBeforeTrackingThenRetried", false, R::FailedToInitialize, {R::Initializing, R::Initialized},
                    FailureReason::Timeout, {kFailed, kDone}, true},
        PackageCase{"NeverStarted", false, R::NotInitialized, {}, FailureReason::Unknown, {}, false}),
    [](const testing::TestParamInfo<PackageCase>& info) { return info.param.name; });

// A real module that fails offline and initializes once the network returns is reported twice.
TEST_F(VigrelTest, AModuleFailedOfflineBeforeTrackingIsReportedAgainWhenItInitializesLater) {
    using OrvendellGames::ArdelleModule::Ardelle;
    ReadyBridge();
    // The network is cut before the module starts, so the failure is already there when tracking
    // begins. Restoring it later makes the module initialize by itself, without a second call from
    // the test.
    Reach(NetworkReachability::NotReachable);
    Ardelle::Instance().Initialize();
    ASSERT_EQ(Ardelle::Instance().State().Value(), R::FailedToInitialize);
    Vigrel::StartTrackingPackage(Vigrel::Package::Of<Ardelle>());
    Reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_EQ(Ardelle::Instance().State().Value(), R::Initialized);
    ASSERT_EQ(sent.size(), 2u);
    // Searching backwards from position 0 is a starts-with test. The prefix stops before the
    // number because a real module's duration isn't fixed by the test.
    EXPECT_EQ(sent[0].rfind("OVSDK_PackageInitialization PackageName=\"Ardelle\" "
                            "PackageInitResult=\"FailedToInitialize\" PackageInitDuration=",
                            0),
              0u)
        << sent[0];
    EXPECT_NE(sent[0].find("PackageInitFailureReason=\"NoInternet\""), std::string::npos) << sent[0];
    EXPECT_EQ(sent[1].rfind("OVSDK_PackageInitialization PackageName=\"Ardelle\" PackageInitResult=\"Initialized\" "
                            "PackageInitDuration=",
                            0),
              0u)
        << sent[1];
    EXPECT_EQ(sent[1].find("PackageInitFailureReason"), std::string::npos) << sent[1];
}

// A package that waits for the Firebase bridge too, times out before it answers and initializes
// once it does (the Firebase analytics service with a late bridge): its events leave in the order
// they happened, the failure with its reason.
TEST_F(VigrelTest, APackageThatRecoversWhenTheBridgeAnswersLateIsReportedInOrder) {
    auto package = std::make_shared<FakePackage>();
    package->duration = 1.5;
    package->state.Value(R::Initializing);
    // Registered before tracking starts, so the package may turn Initialized while the failure is
    // still waiting to be sent. The new event must not overtake the held one, and the held one
    // must keep its Timeout reason.
    OVFirebaseBridge::Instance().WhenInitialized([package] { package->state.Value(R::Initialized); });
    Vigrel::StartTrackingPackage({"Pkg", std::shared_ptr<IInitializeHandler>(package)});
    package->reason = FailureReason::Timeout;
    package->state.Value(R::FailedToInitialize);
    EXPECT_TRUE(sent.empty());
    ReadyBridge();
    EXPECT_EQ(sent, (std::vector<std::string>{kFailed, kDone}));
}

TEST_F(VigrelTest, NothingLeavesBeforeTheFirebaseBridgeHasInitializedAndThenEverythingHeldDoes) {
    auto package = std::make_shared<FakePackage>();
    // The duration is set after tracking has begun, yet the report carries 1.5, so it must not be
    // read when the package is registered.
    Vigrel::StartTrackingPackage({"Pkg", std::shared_ptr<IInitializeHandler>(package)});
    package->duration = 1.5;
    package->state.Value(R::Initialized);
    Vigrel::StartTrackingCustomProcess("Load");
    Vigrel::StopTrackingCustomProcess("Load", "Initialized");
    // Both the package and the process are finished by now. Their events wait for the bridge,
    // while the log line for the process is written straight away.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Logged("Ending tracking custom process Load. It took 0 seconds.")) << "the timings are logged";
    ReadyBridge();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], kDone);
    // Unlike a package's duration, that of a process is sent as text, hence the quotes around 0.
    // No time is stepped between start and stop.
    EXPECT_EQ(sent[1], "OVSDK_ProcessInitialization ProcessName=\"Load\" ProcessInitResult=\"Initialized\" "
                       "ProcessInitDuration=\"0\"");
}

// Stopping doesn't forget the process: "Load" is stopped at 0.25 seconds and again at 0.5. The
// start in between is refused with an error and doesn't reset the clock, otherwise the second stop
// would give 0.25 once more.
TEST_F(VigrelTest, CustomProcessesAreTimedFromTheirFirstStartAndUnknownOnesAreErrors) {
    ReadyBridge();
    Vigrel::StartTrackingCustomProcess("Load");
    EXPECT_TRUE(Logged("Starting tracking custom process Load"));
    world->Step(0.25);
    // The empty reason and the negative response duration keep both parameters out of the event;
    // the second stop passes "Offline" and 1.5 and gets both.
    Vigrel::StopTrackingCustomProcess("Load", "Initialized", {}, -1);
    Vigrel::StartTrackingCustomProcess("Load");
    EXPECT_TRUE(LoggedAt("Already tracking custom process Load", Engine::LogType::Error));
    world->Step(0.25);
    Vigrel::StopTrackingCustomProcess("Load", "FailedToInitialize", "Offline", 1.5);
    // A name that was never started gives an error and no event, so the expected list has two
    // entries.
    Vigrel::StopTrackingCustomProcess("Other", "Initialized");
    EXPECT_TRUE(LoggedAt("No tracking found for custom process Other", Engine::LogType::Error));
    const std::vector<std::string> expected = {
        "OVSDK_ProcessInitialization ProcessName=\"Load\" ProcessInitResult=\"Initialized\" ProcessInitDuration=\"0.25\"",
        "OVSDK_ProcessInitialization ProcessName=\"Load\" ProcessInitResult=\"FailedToInitialize\" "
        "ProcessInitDuration=\"0.5\" ProcessInitFailureReason=\"Offline\" UserResponseDuration=1.5"};
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(Logged("Ending tracking custom process Load. It took 0.5 seconds."));
}

class StartupTracking : public VigrelTest {
protected:
    void SetUp() override {
        VigrelTest::SetUp();
        world->RegisterScene(0, "Boot", [] { Engine::GameObject::Create("boot"); });
        world->RegisterScene(1, "Game", [] { Engine::GameObject::Create("game"); });
        world->Boot(0);
        ReadyBridge();
        // Comes last in the set-up, when the first scene is running and the bridge is ready. The
        // tests expect exactly the 2 seconds that are stepped after this.
        Vigrel::PreInitialize();
    }
    // The game scene replaces the first one after two more seconds.
    void OpenTheGameSceneLater() {
        world->Step(2);
        Engine::SceneManager::LoadScene(1);
        // A frame of zero length lets the scene change take place without adding to the 2 seconds
        // measured.
        world->Step(0);
    }
    // Keeps the events that begin with the start-up event's name, so other events sent along the
    // way don't upset the counts.
    static std::vector<std::string> Startups(const std::vector<std::string>& events) {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind(Vigrel::kStartupEvent, 0) == 0) out.push_back(e);
        return out;
    }
};

TEST_F(StartupTracking, TheFirstActiveSceneChangeEndsStartUpAndSendsItsDuration) {
    Vigrel::Instance().Initialize();
    ASSERT_EQ(Vigrel::Instance().State().Value(), R::Initialized);
    OpenTheGameSceneLater();
    const std::string seconds = "2";
    EXPECT_TRUE(Logged("Active scene changed to Game. It took " + seconds + " seconds."));
    EXPECT_TRUE(Logged("Stopping tracking startup. It took " + seconds + " seconds.\n"));
    EXPECT_EQ(Startups(sent), std::vector<std::string>{"OVSDK_Startup StartupDuration=" + seconds});
    // Going back to the first scene is a second change of the active scene and must send nothing.
    // The explicit call below isn't limited that way and brings the count to 2.
    Engine::SceneManager::LoadScene(0);
    world->Step(0);
    EXPECT_EQ(Startups(sent).size(), 1u) << "only the first change ends start-up";
    Vigrel::StopTrackingStartup();
    EXPECT_EQ(Startups(sent).size(), 2u) << "the game may send it again";
}

TEST_F(StartupTracking, WithCustomStartupTrackingTheGameEndsStartUp) {
    // Set before Initialize, so that the scene change that follows no longer ends start-up
    // tracking; the explicit stop then sends the event.
    Vigrel::Config()->CustomStartupTracking = true;
    Vigrel::Instance().Initialize();
    OpenTheGameSceneLater();
    EXPECT_TRUE(Startups(sent).empty());
    Vigrel::StopTrackingStartup();
    EXPECT_EQ(Startups(sent).size(), 1u);
}

// The debug view's button ends start-up tracking on demand.
TEST_F(StartupTracking, TheDebugButtonStopsTrackingStartUp) {
    Engine::DebugPanel::Instance().Initialize();
    Vigrel::Config()->CustomStartupTracking = true;
    Vigrel::Inject();
    Vigrel::Instance().Initialize();
    world->Advance(5.1);
    auto& panel = Engine::DebugPanel::Instance();
    // Opening the options must not send anything by itself. The event count goes from 0 to 1 with
    // the second button.
    ASSERT_TRUE(panel.Press("ExpandOptions"));
    EXPECT_TRUE(Startups(sent).empty());
    ASSERT_TRUE(panel.Press("StopTrackingStartup"));
    EXPECT_EQ(Startups(sent).size(), 1u);
}

}  // namespace
