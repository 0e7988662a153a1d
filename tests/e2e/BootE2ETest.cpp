/*
 * Boots the shipped content in two ways and checks what each run leaves behind. The in-process
 * tests bring it up on the fixture's world through Boot, step frames, then look at service state
 * and at the captured log, where the index of a line stands for its moment in time. The other
 * tests run the built program through a shell pipe and read the lines it prints, the start-up and
 * analytics traces among them. Several loops stop as soon as the awaited condition holds, with a
 * frame count as the upper bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/AnalyticsTrace.h"
#include "app/boot/Boot.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/admost/AdmostAnalyticsService.h"
#include "publisher/analytics/facebook/FacebookAnalyticsService.h"
#include "publisher/analytics/firebase/FirebaseAnalyticsService.h"
#include "publisher/bridges/OVAdmostBridge.h"
#include "publisher/bridges/OVEngineServicesBridge.h"
#include "publisher/bridges/OVFacebookBridge.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "publisher/remoteconfig/admost/AdmostRemoteConfigService.h"
#include "publisher/remoteconfig/firebase/FirebaseRemoteConfigService.h"
#include "publisher/startup/GameInitializeManager.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using OrvendellGames::QuintrelModule::Services::Admost::AdmostAnalyticsService;
using OrvendellGames::QuintrelModule::Services::Facebook::FacebookAnalyticsService;

// The shipped content, as the executable boots it.
class BootE2ETest : public BootTesting::BootFixture {
protected:
    // Clearing the folder keeps the fixture's own choice of simulation files out of the run. A
    // test that needs altered files sets SimulationDir again on the returned copy.
    Boot::Options Shipped() const {
        Boot::Options o = Options();
        o.SimulationDir.clear();
        return o;
    }
    // What the executable prints with these arguments, one entry a line; empty when it failed.
    std::vector<std::string> Executable(const std::string& arguments) const {
        // The data folder lies under the fixture's folder and is quoted so that spaces in the path
        // do not split it into two arguments. Standard error is joined to standard output, so a
        // line printed to either one can be found.
        const std::string command = std::string(PQ_PELLIQUIN) + " " + arguments + " --data '" +
                                    (folder / "exe-data").string() + "' 2>&1";
        // With pclose as the deleter, the pipe is closed on every way out and the program is
        // waited for. Its exit status is not kept, so callers judge a run by the lines it printed.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        if (!pipe) return {};
        std::vector<std::string> lines;
        std::string line;
        // The character is held as an int because EOF must stay distinct from every byte value.
        // Reading byte by byte also puts no limit on the length of a line.
        for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        // Keeps a last line that has no newline: "a\nb" gives a and b, while "a\n" gives only a.
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> ExecutableRegistrations() const { return Executable("--registrations"); }
    // As `pelliquin --fast --frames 300` runs.
    void RunShipped() {
        const Boot::Result result = Boot::Start(*world, Shipped());
        // A failed ASSERT leaves only this helper, before any frame is stepped; the calling test
        // carries on and its own checks then meet a world that did not start.
        ASSERT_TRUE(result.Ok()) << result.Error;
        for (int frame = 0; frame < 300; ++frame) Boot::StepFast(*world);
    }
};

TEST_F(BootE2ETest, TheExecutableAndTheTestsBootWithTheSameRegistrations) {
    ASSERT_TRUE(Boot::Register(*world, Shipped()).Ok());
    const std::vector<std::string> here = Boot::Registered().Lines();
    // Executable returns an empty list when the pipe does not open, and two empty lists would
    // compare equal, so this side must hold something first.
    ASSERT_FALSE(here.empty());
    // Vectors compare element by element, so the order of the registrations has to match as well
    // as their content.
    EXPECT_EQ(ExecutableRegistrations(), here);
}

TEST_F(BootE2ETest, TheShippedContentBootsCleanlyAndRunsFrames) {
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    // The message is built only when the expectation fails, which means Problems has an element,
    // so front() is not called on an empty list.
    EXPECT_TRUE(result.Problems.empty()) << result.Problems.front();
    EXPECT_EQ(world->ActiveScene().name, Boot::kBootSceneName);
    world->Advance(1, 1.0 / Boot::kFrameRate);
    EXPECT_TRUE(Engine::GameObject::Find(Boot::kBootSceneName));
}

// The first line of a logger that starts with `text`; -1 when there is none.
long FirstLine(const std::string& logger, const std::string& text) {
    // The search runs from the front, so the result is where the line first appeared, and a
    // smaller index means it was logged earlier. The tag must match in full; rfind with position 0
    // accepts the text at the very start of a message and nowhere else.
    const auto entries = Engine::Log::Captured();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Tag == logger && entries[i].Message.rfind(text, 0) == 0) return static_cast<long>(i);
    // Lower than every real index, so a missing later line fails an EXPECT_GT against a found one.
    // A missing earlier line would let it pass, which is why callers first assert that the earlier
    // index is at least 0.
    return -1;
}

TEST_F(BootE2ETest, TheBridgesStartAfterTheFirstSceneAndTheProvidersWaitForThem) {
    using namespace OrvendellGames::Bridges;
    RunShipped();
    EXPECT_TRUE(OVAdmostBridge::Instance().Ready());
    EXPECT_TRUE(OVFacebookBridge::Instance().Ready());
    EXPECT_TRUE(OVFirebaseBridge::Instance().Ready());
    EXPECT_TRUE(OVEngineServicesBridge::Instance().Ready());
    EXPECT_TRUE(OrvendellGames::SolvaneModule::Services::Admost::AdmostRemoteConfigService::Instance().Ready());
    // Each provider goes on only once its bridge has reported.
    const long admostBridge = FirstLine("Admost Bridge", "Initialization completed");
    const long admostProvider = FirstLine("Solvane-Admost", "Initialization completed");
    // Without this, a bridge that never reported would give -1, and a provider line at index 7
    // would still count as later.
    ASSERT_GE(admostBridge, 0);
    EXPECT_GT(admostProvider, admostBridge);
    const long firebaseBridge = FirstLine("Firebase Bridge", "Initialization completed");
    // Looks for the provider's settings step, not its completion, so the check does not depend on
    // the provider finishing within the 300 frames.
    const long firebaseProvider = FirstLine("Solvane-Firebase", "Set config settings");
    ASSERT_GE(firebaseBridge, 0);
    EXPECT_GT(firebaseProvider, firebaseBridge);
}

TEST_F(BootE2ETest, TheAnalyticsServicesStartAfterTheirBridges) {
    RunShipped();
    EXPECT_TRUE(FacebookAnalyticsService::Instance().Ready());
    EXPECT_TRUE(AdmostAnalyticsService::Instance().Ready());
    const long facebookBridge = FirstLine("Facebook Bridge", "Initialization completed");
    const long admostBridge = FirstLine("Admost Bridge", "Initialization completed");
    ASSERT_GE(facebookBridge, 0);
    ASSERT_GE(admostBridge, 0);
    // These need no presence check of their own: a missing line gives -1, which cannot exceed a
    // bridge index already known to be 0 or more.
    EXPECT_GT(FirstLine("Quintrel-Facebook", "Initialization completed"), facebookBridge);
    EXPECT_GT(FirstLine("Quintrel-Admost", "Initialization completed"), admostBridge);
}

TEST_F(BootE2ETest, TheAnalyticsTraceShowsWhatWasSentToEachBackEnd) {
    using OrvendellGames::QuintrelModule::Quintrel;
    RunShipped();
    auto facebook = Quintrel::Service<OrvendellGames::QuintrelModule::IFacebookAnalyticsService>();
    auto admost = Quintrel::Service<OrvendellGames::QuintrelModule::IAdmostAnalyticsService>();
    ASSERT_TRUE(facebook);
    ASSERT_TRUE(admost);
    facebook->SendAdImpression(0.002f, "USD");
    admost->TrackAdmobRevenue("MREC", 0.0125, "placement-1", "unit-1");
    const std::string trace = App::AnalyticsTrace::Text();
    for (const char* client : {"Facebook: ", "Admost: ", "FirebaseAnalytics: "})
        EXPECT_NE(trace.find(client), std::string::npos) << client << "\n" << trace;
    // The line breaks at both ends pin the whole trace line, so an added parameter or a longer
    // value such as 0.0025 would not match.
    EXPECT_NE(trace.find("\n  LogAppEvent name=AdImpression valueToSum=0.002 fb_currency=\"USD\"\n"), std::string::npos)
        << trace;
    // The format goes in as "MREC" and must come out as format=4, so the translation on the way to
    // the client is checked along with the values.
    EXPECT_NE(trace.find("\n  TrackAdmobRevenue format=4 revenue=0.0125 placementId=placement-1 adUnitId=unit-1\n"),
              std::string::npos)
        << trace;
}

TEST_F(BootE2ETest, TheExecutablePrintsTheAnalyticsTraceAtExit) {
    const std::vector<std::string> lines = Executable("--fast --frames 300 --analytics-trace");
    // The heading marks where the trace begins. Both searches below start from it, so the same
    // text printed earlier in the run does not satisfy them.
    auto at = std::find(lines.begin(), lines.end(), "pelliquin: analytics trace");
    ASSERT_NE(at, lines.end());
    EXPECT_NE(std::find(at, lines.end(), "  SetAdvertiserTrackingEnabled enabled=true"), lines.end());
    EXPECT_NE(std::find_if(at, lines.end(), [](const std::string& l) { return l.rfind("  Initialize appId=", 0) == 0; }),
              lines.end());
}

// The Firebase analytics service goes on after its bridge and carries what the simulation files say.
TEST_F(BootE2ETest, TheFirebaseAnalyticsServiceStartsAfterItsBridge) {
    using OrvendellGames::QuintrelModule::IFirebaseAnalyticsService;
    using OrvendellGames::QuintrelModule::Quintrel;
    RunShipped();
    ASSERT_TRUE(OrvendellGames::QuintrelModule::Services::Firebase::FirebaseAnalyticsService::Instance().Ready());
    const long bridge = FirstLine("Firebase Bridge", "Initialization completed");
    ASSERT_GE(bridge, 0);
    EXPECT_GT(FirstLine("Quintrel-Firebase", "Initialization completed"), bridge);
    auto& client = Platform::Sdk::FirebaseAnalytics::Instance();
    EXPECT_EQ(client.UserId(), "desktop-adid-0001");                        // Simulation/Adjust.json
    EXPECT_EQ(client.UserProperty("PackageSource"), "PackageSourceStore");  // Simulation/InstallSource.json
    // Checks only that collection was set one way or the other; a value of false passes too.
    EXPECT_TRUE(client.CollectionEnabled().has_value());
    auto firebase = Quintrel::Service<IFirebaseAnalyticsService>();
    ASSERT_TRUE(firebase);
    firebase->SendLevelStart("Level 1");
    // Reads the newest trace line, so it has to follow the send directly, with no frame stepped in
    // between that could add another event.
    EXPECT_EQ(client.TraceLines().back(), "LogEvent level_start(level_name=\"Level 1\")");
}

// Every module the shipped content starts reports, the game gets ready, and the run logs no error
// on the way (a remote key without a provider, a bad shipped file, a stand-in without its
// answers) but one: the game's hub asks the cross-promotion module, which the start-up chain has
// already started, to start, and the module says so.
TEST_F(BootE2ETest, TheShippedRunGetsTheGameReadyWithoutAnErrorButTheSecondCrossPromotionStart) {
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    // Stops at the first frame on which the game has started; the bound of 1200 turns a stuck
    // start-up into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 1200 && !Boot::GameStarted(); ++frame) Boot::StepFast(*world);
    ASSERT_TRUE(Boot::GameStarted());
    for (const char* logger : {"Vigrel", "PrivacyPolicy", "DataUsageConsentManager", "Solvane", "Solvane-Firebase",
                               "Solvane-Admost", "Quintrel", "Quintrel-Firebase", "Drumlet", "Corvith", "Flarimond",
                               "Brakkon", "Ardelle", "Zelvar", "Zelvar-Applovin"})
        EXPECT_GE(FirstLine(logger, "Initialization completed"), 0) << logger << " did not report";
    std::vector<std::string> errors;
    // Only the first line of each message is kept, which leaves out any further text below it. For
    // a message without a line break, find gives npos and substr keeps it whole.
    for (const auto& entry : Engine::Log::Captured())
        if (entry.Type == Engine::LogType::Error)
            errors.push_back("[" + entry.Tag + "] " + entry.Message.substr(0, entry.Message.find('\n')));
    // Comparing the full list means that a different error, a second copy of this one, or its
    // absence all fail, and the failure prints what was logged.
    EXPECT_EQ(errors, std::vector<std::string>{"[Flarimond] Initialization already started or done!"});
    const long ready = FirstLine("", "Game-Ready");
    ASSERT_GE(ready, 0);
    EXPECT_GT(FirstLine("Flarimond", "Initialization already started or done!"), ready);
    EXPECT_GT(FirstLine("", "Flarimond-Ready"), ready);
}

// The mediation adapter serves the ads module as shipped; a run that asks for one rewarded video
// once one has loaded sees it loaded, shown, rewarded and closed through it.
TEST_F(BootE2ETest, ARewardedVideoTheRunAsksForPlaysThroughTheMediationAdapter) {
    // The files are changed in a copy under the fixture's folder, so the shipped simulation stays
    // as it is for other tests.
    const std::filesystem::path copy = folder / "rewarded";
    std::filesystem::copy(TestSupport::SourcePath("assets/Simulation"), copy, std::filesystem::copy_options::recursive);
    // The stream is a temporary, closed at the end of this statement, so the new content is on
    // file before Boot::Start runs.
    std::ofstream(copy / "Ads.json", std::ios::trunc)
        << R"({"mediation": "applovin", "noAds": false, "showRewardedVideoAfterLoad": true})";
    Boot::Options options = Shipped();
    options.SimulationDir = copy.string();
    const Boot::Result result = Boot::Start(*world, options);
    ASSERT_TRUE(result.Ok()) << result.Error;
    const std::string rewarded = "Desktop run: rewarded video watched, reward granted";
    // Waits for the last line of the sequence, so the displayed and reward lines should already be
    // in the log when the loop ends.
    for (int frame = 0; frame < 3000 && FirstLine("Zelvar", rewarded) < 0; ++frame)
        Boot::StepFast(*world);
    const long displayed = FirstLine("Zelvar-Applovin", "OnRewardedAdDisplayed");
    const long reward = FirstLine("Zelvar-Applovin", "OnRewardedAdReceivedReward");
    const long granted = FirstLine("Zelvar", rewarded);
    ASSERT_GE(displayed, 0);
    EXPECT_GT(reward, displayed);
    EXPECT_GT(granted, reward);
}

}  // namespace

namespace {

// The shipped run, brought up by the start-up sequencer, reaches the game scene on the simulated clock.
TEST_F(BootE2ETest, TheShippedRunReachesTheGameSceneOnTheSimulatedClock) {
    using OrvendellGames::GameUtilities::Managers::GameInitializeManager;
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    for (int frame = 0; frame < 600 && !Boot::ReachedGameScene(); ++frame) Boot::StepFast(*world);
    ASSERT_TRUE(Boot::ReachedGameScene());
    EXPECT_EQ(world->ActiveScene().name, Boot::kGameSceneName);
    auto manager = GameInitializeManager::Existing();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->IsReady());
    // Progress equal to the step count means that every module step was counted, not just that the
    // manager calls itself ready.
    EXPECT_EQ(GameInitializeManager::InitializationProgress, GameInitializeManager::kModuleSteps);
    EXPECT_GE(FirstLine("Vigrel", "Active scene changed to Game."), 0);
}

// The lines of the start-up trace the executable printed: from its heading to the next "pelliquin:" line.
std::vector<std::string> StartupTraceOf(const std::vector<std::string>& lines) {
    auto at = std::find(lines.begin(), lines.end(), "pelliquin: start-up trace");
    // Needed before at + 1 is formed, since stepping past the end iterator is undefined.
    if (at == lines.end()) return {};
    // When no later "pelliquin:" line exists, end is lines.end() and the trace runs to the last
    // line. For heading, "  A", "  B", "pelliquin: ran 5" the result is "  A" and "  B".
    auto end = std::find_if(at + 1, lines.end(), [](const std::string& l) { return l.rfind("pelliquin:", 0) == 0; });
    return {at + 1, end};
}
// Returns a count and not a yes or no, so that callers can also catch a line printed twice.
long CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

TEST_F(BootE2ETest, TheExecutableReachesTheGameSceneAndPrintsTheStartUpTrace) {
    const std::vector<std::string> lines = Executable("--fast --frames 600");
    EXPECT_EQ(CountStarting(lines, "pelliquin: the game scene was reached after "), 1);
    const std::vector<std::string> trace = StartupTraceOf(lines);
    ASSERT_FALSE(trace.empty());
    // The colon after the name makes the match exact, so one package is not counted for another
    // whose name begins the same way. The list holds 16 names, the number of package events
    // expected below.
    for (const char* package : {"Drumlet", "Corvith", "Ardelle", "DataUsageConsentManager",
                                "UsercentricsDataUsageConsentService", "Brakkon", "Solvane", "AdmostRemoteConfigService",
                                "FirebaseRemoteConfigService", "PrivacyPolicy", "Flarimond", "Quintrel",
                                "AdjustAnalyticsService", "FirebaseAnalyticsService", "Zelvar", "ApplovinMediationService"})
        EXPECT_EQ(CountStarting(trace, std::string("  ") + package + ": Initialized in "), 1) << package;
    // With the mediation adapter selected, every package's event would have left.
    EXPECT_EQ(CountStarting(trace, "  LogEvent OVSDK_PackageInitialization(PackageName="), 16);
    EXPECT_EQ(CountStarting(trace, "  LogEvent OVSDK_Startup(StartupDuration="), 1);
    // The prefix ends after the process name, leaving the rest of the event free to vary from run
    // to run.
    EXPECT_EQ(CountStarting(trace, "  LogEvent OVSDK_ProcessInitialization(ProcessName=\"LoadingScene\""), 1);
}

// Without a frame bound the run goes through the splash, the start-up chain and the game scene's
// loading bar, and ends once the game is ready: the bar has raised the start of the game.
TEST_F(BootE2ETest, TheUnboundedExecutableRunEndsOnceTheFirstLevelIsPlaced) {
    const std::vector<std::string> lines = Executable("--fast");
    // Finds the text anywhere in a line, because log lines may carry something before the message;
    // gives the first such line, or -1.
    const auto at = [&](const std::string& text) {
        auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const std::string& l) { return l.find(text) != std::string::npos; });
        return found == lines.end() ? -1L : static_cast<long>(found - lines.begin());
    };
    const std::vector<std::string> road = {"Splash shown", "loading view shown", "Active scene changed to Game.",
                                           "Game-Ready", "Game scene reached: Game", "Loading bar full",
                                           "Game started", "Level placed: Level1", "pelliquin: the game scene was reached after ",
                                           "pelliquin: Game-Ready: the first level was placed after ", "pelliquin: ran "};
    long previous = -1;
    for (const std::string& step : road) {
        const long found = at(step);
        EXPECT_GT(found, previous) << step;
        previous = std::max(previous, found);
    }
}

TEST_F(BootE2ETest, WithTheSimulatedMediationServiceTheTraceNamesTheAdapterAsNotStarted) {
    const std::filesystem::path copy = folder / "simulated";
    std::filesystem::copy(TestSupport::SourcePath("assets/Simulation"), copy, std::filesystem::copy_options::recursive);
    std::ofstream(copy / "Ads.json", std::ios::trunc) << R"({"mediation": "simulated", "showRewardedVideoAfterLoad": false})";
    const std::vector<std::string> trace =
        StartupTraceOf(Executable("--fast --frames 600 --simulation '" + copy.string() + "'"));
    EXPECT_EQ(CountStarting(trace, "  ApplovinMediationService: not started"), 1);
    EXPECT_EQ(CountStarting(trace, "  Zelvar: Initialized in "), 1);
    // One fewer than the 16 of the run with the adapter, which is listed as not started here and
    // so sends no package event.
    EXPECT_EQ(CountStarting(trace, "  LogEvent OVSDK_PackageInitialization(PackageName="), 15);
}

}  // namespace
