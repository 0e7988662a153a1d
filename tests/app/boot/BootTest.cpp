#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "engine/data/DebugPanel.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/admost/Admost.h"
#include "platform/sdk/facebook/Facebook.h"
#include "publisher/framework/DateTimeUtility.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/os/AdvertisingId.h"
#include "platform/os/ReviewManager.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "platform/os/LocalNotifications.h"
#include "publisher/framework/BackgroundWork.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using Engine::Application;
using Engine::RuntimePlatform;
using Platform::Sdk::AnswerMode;
using BootTest = BootTesting::BootFixture;

// Matches whole, case-sensitive names, so a list holding only "SpriteRenderer" does not count as
// having "Sprite".
bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

TEST_F(BootTest, StartSetsTheTargetAndContentPathsAndLoadsTheBootScene) {
    Write("AdvertisingId.json", R"({"calls": {"GetAdvertisingId": {"mode": "Never"}}})");
    auto options = Options();
    // The default is Android, so a different target shows that the option is applied and not just
    // left at its default.
    options.Platform = RuntimePlatform::IPhonePlayer;
    const Boot::Result result = Boot::Start(*world, options);
    ASSERT_TRUE(result.Ok()) << result.Error;
    // The folder holds just NetworkTime.json and AdvertisingId.json here, so settings files that
    // are absent do not count as problems.
    EXPECT_TRUE(result.Problems.empty());

    EXPECT_EQ(Application::platform, RuntimePlatform::IPhonePlayer);
    EXPECT_FALSE(Application::isEditor);
    EXPECT_EQ(Application::persistentDataPath, options.DataDir);
    EXPECT_EQ(Application::dataPath, options.AssetsDir);
    EXPECT_EQ(Application::streamingAssetsPath, options.AssetsDir + "/StreamingAssets");
    EXPECT_TRUE(std::filesystem::is_directory(Application::streamingAssetsPath));
    EXPECT_EQ(Application::targetFrameRate, Boot::kFrameRate);
    EXPECT_TRUE(Engine::DebugPanel::Instance().IsInitialized());
    EXPECT_EQ(world->ActiveScene().name, Boot::kBootSceneName);
    EXPECT_EQ(Platform::Os::AdvertisingId::Instance().AnswerFor("GetAdvertisingId").Mode, AnswerMode::Never)
        << "the stand-ins read the chosen simulation folder";

    Engine::PlayerPrefs::SetInt("booted", 1);
    Application::SetPause(true);  // the store commits on pause
    EXPECT_TRUE(std::filesystem::exists(options.DataDir));
}

TEST_F(BootTest, WebRequestsAndTheNetworkClockAreAnsweredOnTheLoopbackAddress) {
    // The http folder has to exist before Start, because its presence is what makes the boot bring
    // up the local web server.
    std::filesystem::create_directories(simulation / "http" / "texts");
    Write("http/texts/privacy.md", "# Privacy");
    // Replaces the fixture's file that names a closed port. With "local" set, the boot answers the
    // network clock itself, and the longer time-out leaves room for a real round trip.
    Write("NetworkTime.json", R"({"local": true, "receiveTimeoutSeconds": 2})");
    ASSERT_TRUE(Boot::Start(*world, Options()).Ok());

    const std::string base = Boot::LocalBaseUrl();
    // rfind with position 0 is a starts-with test; the port after the colon is deliberately left
    // out of the comparison.
    ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
    auto served = Platform::Net::WebRequest::Get(base + "/texts/privacy.md")->SendWebRequest();
    // No terms.md was written, so this request must end with a 404. A refused request still
    // becomes done, so the wait below can cover both.
    auto missing = Platform::Net::WebRequest::Get(base + "/texts/terms.md")->SendWebRequest();
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return served->isDone() && missing->isDone(); }));
    EXPECT_EQ(served->Result(), Platform::Net::HttpResult::Success);
    EXPECT_EQ(served->Text(), "# Privacy");
    EXPECT_EQ(missing->ResponseCode(), 404);

    using OrvendellGames::Tinkwell::Utilities::DateTimeUtility;
    EXPECT_TRUE(EngineTest::StepUntilFromWorker(*world, [] { return DateTimeUtility::Synced(); }))
        << "the local time server answers the network clock";
    // The fixture's TearDown calls Stop again, so Stop has to tolerate being repeated.
    Boot::Stop();
    EXPECT_TRUE(Boot::LocalBaseUrl().empty());
}

TEST_F(BootTest, AFastFrameWaitsForAWebRequestInFlightSoItIsNotTimedOutBySimulatedTime) {
    std::filesystem::create_directories(simulation / "http");
    Write("http/answer.txt", "here");
    ASSERT_TRUE(Boot::Start(*world, Options()).Ok());
    // The request is sent before the first step, so it is already in flight when the frames begin.
    // Twenty frames of 1/60 s are only a third of a simulated second.
    auto request = Platform::Net::WebRequest::Get(Boot::LocalBaseUrl() + "/answer.txt")->SendWebRequest();
    // Without the wait, twenty simulated frames pass in microseconds, long before any answer.
    for (int frame = 0; frame < 20 && !request->isDone(); ++frame) Boot::StepFast(*world, 1.0 / 60);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->Text(), "here");
}

TEST_F(BootTest, RemoteValuesNamingTheLoopbackServerAreServedWithItsAddress) {
    std::filesystem::create_directories(simulation / "http");
    // Only the exact placeholder {loopback} is replaced, also inside nested lists; another name in
    // braces, as in "{other}", must come through unchanged.
    Write("remote-config.json",
          R"({"values": {"promo": {"urls": ["{loopback}/a.png", "{loopback}/b.png"]}, "plain": "{other}"}})");
    ASSERT_TRUE(Boot::Start(*world, Options()).Ok());
    const std::string base = Boot::LocalBaseUrl();
    auto& admost = Platform::Sdk::Admost::Instance();
    // The file holds an object, but the value is asked for as a string, so it comes back as
    // compact JSON text without the file's spaces, each {loopback} replaced by the base address.
    EXPECT_EQ(admost.GetRemoteConfigString("promo", ""), R"({"urls":[")" + base + R"(/a.png",")" + base + R"(/b.png"]})");
    EXPECT_EQ(admost.GetRemoteConfigString("plain", ""), "{other}");
}

TEST_F(BootTest, FastFramesWaitForAStandInAnsweringFromAWorker) {
    ASSERT_TRUE(Boot::Start(*world, Options()).Ok());
    auto& store = Platform::Os::ReviewManager::Instance();
    // The answer must be planned before the request is made. Its 0.02 s run on the real clock, so
    // advancing simulated time cannot bring it any closer.
    store.SetAnswer("RequestReviewFlow", Platform::Sdk::AnswerPlan::AfterDelay(0.02, Platform::Sdk::AnswerClock::Real,
                                                                             Platform::Sdk::AnswerThread::Worker));
    auto request = store.RequestReviewFlow();
    // Read straight after the call, while the answer is still outstanding. The count must return
    // to zero once the answer has arrived, or later fast frames would have something left to wait
    // for.
    EXPECT_GT(Platform::Sdk::StandInRegistry::AnswersOnWorkers(), 0u);
    // Without the wait, three simulated frames pass long before the worker has answered.
    for (int frame = 0; frame < 3 && !request->isDone(); ++frame) Boot::StepFast(*world, 1.0 / 60);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(Platform::Sdk::StandInRegistry::AnswersOnWorkers(), 0u);
}

TEST_F(BootTest, AFastFrameWaitsForAWorkerAnswerAndABackgroundJob) {
    Write("LocalNotifications.json", R"({"calls": {"RequestPermission": {"thread": "worker"}}})");
    ASSERT_TRUE(Boot::Start(*world, Options()).Ok());
    auto request = Platform::Os::LocalNotifications::Instance().RequestPermission();
    // Atomic because the job sets it on a background thread while the test reads it on its own.
    std::atomic<bool> jobDone{false};
    OrvendellGames::Tinkwell::BackgroundWork::Run([&] { jobDone = true; });
    // A single frame is enough: both the worker's answer and the job must be finished before that
    // frame runs, so no loop is needed.
    Boot::StepFast(*world, 1.0 / 60);
    EXPECT_NE(request->Status(), Platform::Os::PermissionStatus::RequestPending) << "answered before the frame ran";
    EXPECT_TRUE(jobDone) << "done before the frame ran";
}

// SetUp creates the simulation folder without an http subfolder. The boot still succeeds, and the
// empty base address is the sign that no server is up.
TEST_F(BootTest, WithoutAnHttpFolderNoServerStarts) {
    ASSERT_TRUE(Boot::Start(*world, Options()).Ok());
    EXPECT_TRUE(Boot::LocalBaseUrl().empty());
}

TEST_F(BootTest, TheDesktopBuildRunsAsAndroidByDefault) {
    EXPECT_EQ(Boot::Options{}.Platform, RuntimePlatform::Android);
    // Set to another platform first, so that finding Android afterwards proves that Register wrote
    // it.
    Application::platform = RuntimePlatform::LinuxPlayer;
    ASSERT_TRUE(Boot::Register(*world, Options()).Ok());
    EXPECT_EQ(Application::platform, RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
}

TEST_F(BootTest, BadSimulationFilesAreReportedAndTheBootGoesOnWithDefaults) {
    // Both files are well-formed JSON with a bad value: a port above 65535, and a mode name that
    // does not exist. Each yields one problem, and neither stops the boot.
    Write("NetworkTime.json", R"({"port": 70000})");
    Write("ReviewManager.json", R"({"calls": {"RequestReviewFlow": {"mode": "Sometimes"}}})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    ASSERT_EQ(result.Problems.size(), 2u);
    EXPECT_NE(result.Problems[0].find("ReviewManager.json is not valid"), std::string::npos) << result.Problems[0];
    EXPECT_EQ(result.Problems[1],
              "Simulation/NetworkTime.json: \"port\" must be 1 to 65535, not 70000; using the defaults");
    EXPECT_TRUE(Engine::Log::Contains(result.Problems[1], Engine::LogType::Error));
    EXPECT_EQ(world->ActiveScene().name, Boot::kBootSceneName);
}

// The app-events client's configured app id comes from the simulation; a bad file is reported and
// the client keeps none.
TEST_F(BootTest, TheAppEventsClientTakesItsAppIdFromTheSimulation) {
    Write("FacebookSettings.json", R"({"appId": "1234567890"})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(Platform::Sdk::Facebook::Instance().AppId(), "1234567890");
}

TEST_F(BootTest, ABadAppEventsSettingsFileIsReportedAndNoAppIdIsConfigured) {
    // The same digits without quotes are a JSON number, and the app id must be a string, so the
    // whole file is refused.
    Write("FacebookSettings.json", R"({"appId": 1234567890})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(result.Problems[0].find("FacebookSettings.json is not valid"), std::string::npos) << result.Problems[0];
    EXPECT_EQ(Platform::Sdk::Facebook::Instance().AppId(), "");
}

TEST_F(BootTest, AMissingSimulationFolderStopsTheBootBeforeAnythingIsRegistered) {
    auto options = Options();
    options.SimulationDir = (folder / "nowhere").string();
    const Boot::Result result = Boot::Start(*world, options);
    EXPECT_EQ(result.Error, "no simulation folder at " + options.SimulationDir);
    // No hooks and no scenes show that the folder is checked before the boot touches the
    // registries or the world.
    EXPECT_TRUE(Boot::Registered().Hooks.empty());
    EXPECT_EQ(world->SceneCount(), 0);
}

TEST_F(BootTest, RegistersEveryHookInPhaseOrderAndTheEngineTypes) {
    ASSERT_TRUE(Boot::Register(*world, Options()).Ok());
    const Boot::Registrations r = Boot::Registered();
    ASSERT_FALSE(r.Hooks.empty());
    // The comparison looks at the phase alone, so hooks within one phase may stand in any order.
    EXPECT_TRUE(std::is_sorted(r.Hooks.begin(), r.Hooks.end(),
                               [](const auto& a, const auto& b) { return a.Phase < b.Phase; }));
    EXPECT_EQ(r.Hooks.front(), (Engine::RegisteredHook{Engine::LoadPhase::BeforeAnything, "DateTimeUtility.Start"}));
    // These lists name what must be present; further registrations do not fail the test.
    for (const char* type : {"Sprite", "Font", "Material", "AudioClip", "SkeletonData", "AnimatorController"})
        EXPECT_TRUE(Has(r.AssetTypes, type)) << type;
    for (const char* type : {"Canvas", "SpriteRenderer", "BoxCollider2D", "AudioSource", "Camera", "GadsmePlacement",
                             "GadsmeMeshSerializer", "GadsmePlacementBanner", "GadsmePlacementVideo"})
        EXPECT_TRUE(Has(r.ComponentTypes, type)) << type;
    EXPECT_TRUE(Has(r.SortingLayers, "Mask"));
    for (const char* standIn :
         {"LocalNotifications", "ReviewManager", "AdvertisingId", "Haptics", "UrlOpener", "DeviceInfo", "Gadsme"})
        EXPECT_TRUE(Has(r.StandIns, standIn)) << standIn;
}

// Registrations belong to the boot: a second boot in one process, on a world of its own,
// registers every hook, type and stand-in the first one did.
TEST_F(BootTest, EveryBootInAProcessRegistersAlike) {
    ASSERT_TRUE(Boot::Register(*world, Options()).Ok());
    // Taken as a copy before Stop, since the registrations are gone or rebuilt by the time they
    // are compared.
    const std::vector<std::string> first = Boot::Registered().Lines();
    Boot::Stop();
    // The old world is destroyed before the new one is built. Assigning the new one directly would
    // construct it while the first still existed.
    world.reset();
    world = std::make_unique<Engine::World>(Engine::ClockMode::Simulated);
    ASSERT_TRUE(Boot::Register(*world, Options()).Ok());
    // Compares line by line, so a changed order fails as well as a missing or doubled entry.
    EXPECT_EQ(Boot::Registered().Lines(), first);
}

}  // namespace
