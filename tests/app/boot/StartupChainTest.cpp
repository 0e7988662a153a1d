#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/data/DebugPanel.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/os/AdvertisingId.h"
#include "publisher/framework/PlayerData.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/framework/GameConfig.h"
#include "publisher/startup/GameInitializeManager.h"
#include "publisher/startup/Vigrel.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using OrvendellGames::GameUtilities::Managers::GameInitializeManager;
using OrvendellGames::GameUtilities::Models::GameConfig;
using OrvendellGames::Tinkwell::InitializationResult;
using OrvendellGames::VigrelModule::Vigrel;
using R = InitializationResult;

// One run of the start-up chain through the boot, by how the stand-ins and the configuration answer.
struct ChainCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;  // simulation files beside the defaults
    // Called after registration and before the boot scene loads; null leaves the configuration
    // alone.
    std::function<void(GameConfig&)> configure;
    bool offline = false;
    // Thirteen steps without custom processes, and one more for each of those: two of them make
    // 15.
    int total = 13;
    // False for a run that must stall before the game scene opens.
    bool activates = true;
    std::vector<std::pair<std::string, R>> states;  // packages in a given state when the run ends
    std::vector<std::string> customProcesses;       // reported by the game once the chain waits
    std::string warning;                            // a warning the chain writes
};
// GoogleTest finds this through the parameter's namespace and prints the case's name; otherwise it
// would dump the struct's bytes.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainFixture : public BootTesting::BootFixture {
protected:
    void SetUp() override {
        // Must come first, because it creates the simulation folder that the following lines write
        // into.
        BootFixture::SetUp();
        // The consent platform answers as in the desktop build, so consent needs no player; the
        // mediation adapter serves, so all sixteen packages take part.
        std::filesystem::copy_file(TestSupport::SourcePath("assets/Simulation/Usercentrics.json"),
                                   simulation / "Usercentrics.json");
        Write("Ads.json", R"({"mediation": "applovin", "showRewardedVideoAfterLoad": false})");
    }
    // The ASSERT macros return from the enclosing function, so this has to be void.
    void Start(const ChainCase& c) {
        // Written after the files from SetUp, so a case can replace one of them by using the same
        // name.
        for (const auto& [name, text] : c.files) Write(name, text);
        if (c.offline) Engine::Application::internetReachability = Engine::NetworkReachability::NotReachable;
        // Register is used instead of Start because the configuration has to be changed between
        // registration and the loading of the boot scene.
        const Boot::Result result = Boot::Register(*world, Options());
        ASSERT_TRUE(result.Ok()) << result.Error;
        ASSERT_TRUE(result.Problems.empty()) << result.Problems.front();
        // Offline the consent platform cannot answer: the player's earlier answer stands.
        if (c.offline) Engine::PlayerPrefs::SetInt("userConsent", 1);
        if (c.configure) c.configure(*GameInitializeManager::Config());
        world->Boot(Boot::kBootScene);
    }
    // Fast frames until `done` or the bound; the sequencer's progress is recorded from its creation.
    bool Run(const std::function<bool()>& done, int frames = 1200) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // sequencer does not exist until the boot scene has created it, so every pass looks for it
        // until the handlers are attached.
        for (int frame = 0; frame < frames; ++frame) {
            if (!subscribed)
                if (auto manager = GameInitializeManager::Existing()) {
                    // Kept as a member because a test may call Run several times; subscribing
                    // again would count each event twice.
                    subscribed = true;
                    manager->InitializationProgressChanged.Add([this](float p) { progress.push_back(p); });
                    manager->InitializationStarted.Add([this] { ++started; });
                    manager->InitializationFinished.Add([this] { ++finished; });
                    manager->StartedWaitingForCustomProcesses.Add([this] { ++waitingForProcesses; });
                }
            if (done()) return true;
            Boot::StepFast(*world, 1.0 / Boot::kFrameRate);
        }
        // The last step may have met the condition after the loop's final test.
        return done();
    }
    static R StateOf(const std::string& package) {
        for (const auto& p : Vigrel::InstalledPackages())
            if (p.Name == package) return p.Handler.lock()->State().Value();
        // ADD_FAILURE records the failure without ending the test, so a value must still be
        // returned. A misspelt name therefore fails even where NotInitialized is the expected
        // state.
        ADD_FAILURE() << package << " is not tracked";
        return R::NotInitialized;
    }
    // The packages whose start-up event reached the Firebase analytics stand-in.
    static std::set<std::string> ReportedPackages() {
        std::set<std::string> names;
        for (const std::string& line : Platform::Sdk::FirebaseAnalytics::Instance().TraceLines()) {
            // The marker ends with the opening quote, so the name runs from there to the next
            // quote: PackageName="Corvith" yields Corvith. Repeated events for one package
            // collapse in the set.
            const std::string marker = "OVSDK_PackageInitialization(PackageName=\"";
            const size_t at = line.find(marker);
            if (at == std::string::npos) continue;
            const size_t from = at + marker.size();
            names.insert(line.substr(from, line.find('"', from) - from));
        }
        return names;
    }
    static bool GameActive() { return Boot::ReachedGameScene(); }
    // What the modules wrote, for a run that went otherwise than expected.
    static std::string CapturedLog() {
        std::string text;
        // Keeps the first line of each message; without a line break find returns npos and the
        // whole message stays.
        for (const auto& e : Engine::Log::Captured()) text += "[" + e.Tag + "] " + e.Message.substr(0, e.Message.find('\n')) + "\n";
        return text;
    }

    bool subscribed = false;
    std::vector<float> progress;
    // Counters instead of flags, so an event raised twice is noticed as well as one that is
    // missing.
    int started = 0;
    int finished = 0;
    int waitingForProcesses = 0;
};

class StartupChain : public ChainFixture, public testing::WithParamInterface<ChainCase> {};

TEST_P(StartupChain, RunsItsStepsAndOpensTheGameSceneWhenEveryStepHasCounted) {
    const ChainCase& c = GetParam();
    Start(c);
    // True once only the last step and the custom processes are left. With 15 steps and two
    // processes pending, progress must have reached 12, as 12 + 1 + 2 = 15. The 1 stands for the
    // scene step, which is not counted in the progress: a finished run ends at the total less one.
    auto waiting = [] {
        auto manager = GameInitializeManager::Existing();
        return manager && GameInitializeManager::InitializationProgress + 1 + static_cast<int>(manager->PendingCustomProcesses().size()) >=
                              manager->TotalSteps();
    };
    if (!c.customProcesses.empty()) {
        ASSERT_TRUE(Run(waiting)) << "the module steps all count";
        // A condition that never holds simply runs 120 frames, giving the scene time to open
        // wrongly.
        Run([] { return false; }, 120);
        EXPECT_FALSE(GameActive()) << "the scene waits for the custom processes";
        for (const std::string& name : c.customProcesses) {
            // Checked before each report, so with two processes it also shows that the first
            // report alone does not open the scene.
            EXPECT_FALSE(GameActive());
            GameInitializeManager::Existing()->OnCustomProcessInitializationCompleted(name);
            // A second report, here through the old form, changes nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            GameInitializeManager::Existing()->OnCustomProcessInitializationCompleted(name, R::Initialized, 1.0);
#pragma GCC diagnostic pop
            Run([] { return false; }, 30);
        }
        // A name that is not configured must not count as a step; the total and the final progress
        // below would give it away.
        GameInitializeManager::Existing()->OnCustomProcessInitializationCompleted("NotConfigured");
    }
    // A run that must stall uses up all 1200 frames before this returns false.
    EXPECT_EQ(Run(GameActive), c.activates) << CapturedLog();
    auto manager = GameInitializeManager::Existing();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->TotalSteps(), c.total);
    for (const auto& [package, state] : c.states) EXPECT_EQ(StateOf(package), state) << package;
    if (!c.warning.empty()) {
        EXPECT_TRUE(Engine::Log::Contains(c.warning, Engine::LogType::Warning)) << c.warning;
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(waitingForProcesses, c.customProcesses.empty() ? 0 : 1);
    EXPECT_EQ(Engine::QualitySettings::vSyncCount, 0) << "vertical sync is off on a mobile target";
    ASSERT_FALSE(progress.empty());
    // Equal neighbours are allowed, so progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(progress.back(), 1.0f);
    if (!c.activates) {
        EXPECT_EQ(world->ActiveScene().name, Boot::kBootSceneName);
        EXPECT_FALSE(manager->IsReady());
        EXPECT_EQ(finished, 0);
        // The stalled chain must stop short of the last step, and not merely fail to load the
        // scene.
        EXPECT_LT(GameInitializeManager::InitializationProgress + 1, c.total);
        return;
    }
    EXPECT_EQ(world->ActiveScene().name, Boot::kGameSceneName);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(GameInitializeManager::InitializationProgress, c.total - 1);
    // For 13 steps this is (0.9 + 12) / 13, about 0.992, so the last reported value stays just
    // below 1.
    EXPECT_FLOAT_EQ(progress.back(), (0.9f + static_cast<float>(c.total - 1)) / static_cast<float>(c.total));
    EXPECT_EQ(Engine::Application::targetFrameRate, 120);
    EXPECT_TRUE(Engine::Log::Contains("Game scene reached: Game"));
}

// Passed to a case as the remote configuration; a minimum version this high makes the version
// check demand an update.
const std::string kForcedUpdate = R"({"values": {"forceUpdate": true, "minimumVersion": "99.0.0"}})";

// The offline case keeps the full 13 steps although one package never starts and another fails: a
// step counts when it is over, whatever its result. Only the forced update holds the chain back.
// In the custom-process case the warning lists each pending name with its state, in the configured
// order.
INSTANTIATE_TEST_SUITE_P(
    Boot, StartupChain,
    testing::Values(
        ChainCase{"EverythingAtOnce", {}, nullptr, false, 13, true,
                  {{"Drumlet", R::Initialized}, {"Corvith", R::Initialized}, {"Brakkon", R::Initialized},
                   {"Zelvar", R::Initialized}, {"ApplovinMediationService", R::Initialized}},
                  {},
                  ""},
        // The popup of a forced update never closes: nothing after the check starts.
        ChainCase{"ForcedUpdate", {{"remote-config.json", kForcedUpdate}}, nullptr, false, 13, false,
                  {{"Brakkon", R::Initializing}, {"Corvith", R::NotInitialized}, {"Flarimond", R::NotInitialized},
                   {"Zelvar", R::NotInitialized}},
                  {},
                  ""},
        ChainCase{"CustomProcesses", {}, [](GameConfig& g) { g.CustomProcesses = {"Tutorial", "Shop"}; }, false, 15,
                  true, {}, {"Tutorial", "Shop"}, "Custom Process Status:\nTutorial-Waiting\nShop-Waiting"},
        // The mediation client never starts: the ads core is still initializing when the scene opens.
        ChainCase{"AdsNotEssential", {{"Applovin.json", R"({"calls": {"InitializeSdk": {"mode": "Never"}}})"}},
                  [](GameConfig& g) { g.IsZelvarInitializationEssential = false; }, false, 13, true,
                  {{"Zelvar", R::Initializing}},
                  {},
                  ""},
        ChainCase{"NotificationsNeedTheInternetOffline", {},
                  [](GameConfig& g) { g.IsInternetRequiredForCorvith = true; }, true, 13, true,
                  {{"Corvith", R::NotInitialized}, {"Flarimond", R::FailedToInitialize}},
                  {},
                  ""}),
    [](const testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// Every stand-in answering at once: all sixteen packages report to the analytics back end, and the
// player-data step and the scene load are reported as processes.
TEST_F(StartupChain, EveryPackageAndBothProcessesAreReportedOnceTheBridgeIsUp) {
    Start(ChainCase{});
    ASSERT_TRUE(Run(GameActive));
    // The left side is a set of distinct names, so equal sizes mean that no package is missing
    // behind a doubled event.
    EXPECT_EQ(ReportedPackages().size(), Vigrel::InstalledPackages().size());
    EXPECT_EQ(Vigrel::InstalledPackages().size(), 16u);
    const auto lines = Platform::Sdk::FirebaseAnalytics::Instance().TraceLines();
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // The texts stop before the closing bracket, so whatever follows the result in the event does
    // not matter to the match.
    EXPECT_TRUE(has("OVSDK_ProcessInitialization(ProcessName=\"PlayerDataManager\", ProcessInitResult=\"Initialized\""));
    EXPECT_TRUE(has("OVSDK_ProcessInitialization(ProcessName=\"LoadingScene\", ProcessInitResult=\"Initialized\""));
    EXPECT_TRUE(has("OVSDK_Startup(StartupDuration="));
}

// A remote list of tester devices that is JSON null reads as no list, and a game scene that is not
// in the build is an error line: the chain still reports every step.
TEST_F(StartupChain, ANullTesterListAndAMissingGameSceneAreHandled) {
    Write("remote-config.json", R"({"values": {"gameTestDeviceIds": "null", "openDebugMenuOnTestDevices": true}})");
    ChainCase c;
    // The list starts out with an entry, so finding it empty later proves that the remote null
    // replaced it.
    c.configure = [](GameConfig& g) {
        g.TestDeviceIds = {"someone"};
        g.sceneId = 7;
    };
    Start(c);
    // The result is not used here; the next check requires the exact step count, which also
    // catches a step counted twice.
    Run([] { return GameInitializeManager::InitializationProgress >= GameInitializeManager::kModuleSteps; });
    EXPECT_EQ(GameInitializeManager::InitializationProgress, GameInitializeManager::kModuleSteps);
    EXPECT_TRUE(GameInitializeManager::Config()->TestDeviceIds.empty()) << CapturedLog();
    EXPECT_FALSE(GameActive());
    EXPECT_TRUE(Engine::Log::Contains("The game scene 7 cannot be loaded", Engine::LogType::Error));
}

// The tester check after remote configuration, by the device's advertising id.
struct TesterCase {
    std::string name;
    std::string adId;
    // The start of the one message the check must log.
    std::string line;
    bool tester;
};
void PrintTo(const TesterCase& c, std::ostream* os) { *os << c.name; }

class TesterCheck : public ChainFixture, public testing::WithParamInterface<TesterCase> {};

TEST_P(TesterCheck, OpensTheDebugPanelOnlyOnAListedDevice) {
    const auto& t = GetParam();
    ChainCase c;
    // The listed device matches the second entry, so the whole list must be searched and not only
    // its head.
    c.configure = [](GameConfig& g) {
        g.OpenDebugMenuOnTestDevices = true;
        g.TestDeviceIds = {"tester-1", "tester-2"};
    };
    Start(c);
    // Set before Run steps the first frame, as the check reads the id later, after remote
    // configuration has arrived.
    Platform::Os::AdvertisingId::Instance().SetId(t.adId);
    ASSERT_TRUE(Run(GameActive));
    const auto lines = Entries("[GameInitializeManager]");
    // Exactly one line under this tag, so the check ran once and took a single branch.
    ASSERT_EQ(lines.size(), 1u) << CapturedLog();
    EXPECT_EQ(lines[0].Message.rfind(t.line, 0), 0u) << lines[0].Message;
    EXPECT_EQ(lines[0].Context, "[GameInitializeManager]") << "the sequencer's object is the context";
    EXPECT_EQ(GameInitializeManager::IsAdTestUser, t.tester);
}

INSTANTIATE_TEST_SUITE_P(Boot, TesterCheck,
                         testing::Values(TesterCase{"Listed", "tester-2", "Ad Id is in the testers list. Opening debug panel.", true},
                                         TesterCase{"NotListed", "someone", "Ad Id isn't in the testers list.", false},
                                         TesterCase{"NoId", "", "Ad ID is invalid.", false}),
                         [](const testing::TestParamInfo<TesterCase>& info) { return info.param.name; });

// A build that ships the text asset "commit_hash" shows it in the debug panel once the game loads.
TEST_F(StartupChain, TheCommitRowShowsTheShippedCommitHash) {
    // The test adds a file to the assets, so it works on a copy in its own folder and leaves the
    // source tree alone.
    const std::filesystem::path assets = folder / "assets";
    std::filesystem::create_directories(assets);
    for (const char* part : {"Resources", "StreamingAssets"})
        std::filesystem::copy(TestSupport::SourcePath(std::string("assets/") + part), assets / part,
                              std::filesystem::copy_options::recursive);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // boot reads it.
    std::ofstream(assets / "Resources" / "commit_hash.txt") << "abc1234";
    Boot::Options options = Options();
    options.AssetsDir = assets.string();
    ASSERT_TRUE(Boot::Start(*world, options).Ok());
    // Straight after the boot the row must not exist yet; it appears only once the game scene has
    // been reached.
    EXPECT_EQ(Engine::DebugPanel::Instance().Find("Commit"), nullptr);
    ASSERT_TRUE(Run(GameActive));
    auto row = Engine::DebugPanel::Instance().Find("Commit");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Category(), "Game Utilities");
    EXPECT_EQ(row->DisplayText(), "abc1234");
    EXPECT_TRUE(row->IsReadOnly());
}

// The first run is a first session; quitting clears the flag in memory.
TEST_F(StartupChain, TheFirstSessionIsDecidedByPlayerDataAndClearedAtQuit) {
    Start(ChainCase{});
    std::vector<std::string> decided;
    // Registered before any frame is stepped, so the decision is still to come. Each call is
    // packed into one string: "10-" means first or updated, not updated, and no previous version.
    // The single entry expected below also shows that the callback ran once.
    GameInitializeManager::WhenFirstSessionDecided([&](bool firstOrUpdated, bool updated, std::optional<std::string> previous) {
        decided.push_back(std::to_string(firstOrUpdated) + std::to_string(updated) + previous.value_or("-"));
    });
    ASSERT_TRUE(Run(GameActive));
    EXPECT_EQ(decided, std::vector<std::string>{"10-"});
    EXPECT_TRUE(OrvendellGames::GameUtilities::Models::PlayerData::FirstSession());
    Engine::Application::Quit();
    EXPECT_FALSE(OrvendellGames::GameUtilities::Models::PlayerData::FirstSession());
}

}  // namespace

