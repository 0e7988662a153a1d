#include "app/boot/Boot.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/boot/AdsSettings.h"
#include "app/boot/BootScenes.h"
#include "app/boot/ConsentLookupSettings.h"
#include "app/boot/NetworkTimeSettings.h"
#include "app/boot/PrivacyPolicySettings.h"
#include "app/boot/SimulationSettings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/DebugPanel.h"
#include "engine/data/Resources.h"
#include "engine/data/StorageBinding.h"
#include "engine/input/Input.h"
#include "engine/media/MediaRegistration.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiComponents.h"
#include "game/GameRegistration.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Utilities/InternetConnectionChecker.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/net/LoopbackSntpServer.h"
#include "platform/os/OsStandIns.h"
#include "platform/sdk/admost/Admost.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "platform/sdk/applovin/Applovin.h"
#include "platform/sdk/adjust/Adjust.h"
#include "platform/sdk/facebook/Facebook.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "platform/sdk/firebase-app/FirebaseApp.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"
#include "platform/sdk/gaming-services/GamingServices.h"
#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"
#include "platform/sdk/kit/StandIn.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "platform/sdk/remote-values/RemoteValues.h"
#include "platform/sdk/usercentrics/Usercentrics.h"
#include "publisher/ads-applovin/ApplovinRegistration.h"
#include "publisher/ads/ZelvarRegistration.h"
#include "publisher/bridges/BridgesRegistration.h"
#include "publisher/bridges/OVAdmostBridge.h"
#include "publisher/bridges/OVFacebookBridge.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/QuintrelRegistration.h"
#include "publisher/analytics/admost/AdmostAnalyticsService.h"
#include "publisher/analytics/facebook/FacebookAnalyticsService.h"
#include "publisher/analytics/adjust/AdjustAnalyticsService.h"
#include "publisher/analytics/firebase/FirebaseAnalyticsService.h"
#include "publisher/consent/ConsentRegistration.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/consent/usercentrics/UsercentricsDataUsageConsentService.h"
#include "publisher/forcedupdate/ForcedUpdateRegistration.h"
#include "publisher/crosspromo/CrossPromoRegistration.h"
#include "publisher/framework/BackgroundWork.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/RuntimeServices.h"
#include "publisher/inventory/DrumletRegistration.h"
#include "publisher/localization/LocalizationRegistration.h"
#include "publisher/notifications/CorvithRegistration.h"
#include "publisher/privacypolicy/PrivacyPolicyRegistration.h"
#include "publisher/rating/RatingRegistration.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/remoteconfig/SolvaneRegistration.h"
#include "publisher/remoteconfig/admost/AdmostRemoteConfigService.h"
#include "publisher/remoteconfig/firebase/FirebaseRemoteConfigService.h"
#include "publisher/startup/GameInitializeManager.h"
#include "publisher/startup/StartupRegistration.h"

namespace App {
namespace {

namespace fs = std::filesystem;
using namespace Engine;
using OrvendellGames::Tinkwell::Managers::GlobalEventsManager;
using OrvendellGames::Tinkwell::Managers::RuntimeServices;
using OrvendellGames::Tinkwell::Utilities::DateTimeUtility;

// What the boot serves on the loopback address for the life of the run.
struct LocalServers {
    std::unique_ptr<Platform::Net::LoopbackHttpServer> Http;
    std::unique_ptr<Platform::Net::LoopbackSntpServer> Time;
};

LocalServers& Servers() {
    static LocalServers servers;
    return servers;
}

void SetContentPaths(const Boot::Options& options, const fs::path& assets, const std::string& dataDir) {
    Application::platform = options.Platform;
    Application::isEditor = false;
    Application::version = PQ_VERSION;
    Application::targetFrameRate = Boot::kFrameRate;
    Application::dataPath = assets.string();
    Application::streamingAssetsPath = (assets / "StreamingAssets").string();
    Application::persistentDataPath = dataDir;
}

void RegisterTypes() {
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterMediaComponents();
    // engine_render and engine_ui sit below the asset registry, so their asset types join here.
    AssetTypeRegistry::Register<Sprite>();
    AssetTypeRegistry::Register<Font>();
    AssetTypeRegistry::Register<Material>();
    RegisterMediaAssetTypes();
}

// The draw order of the content; later layers draw in front.
void RegisterSortingLayers() { SortingLayers::SetLayers({"Default", "Mask", "Movie", "MOVIE_1", "GameEnded"}); }

// Every stand-in joins the registry; each client folder adds its registration function here.
void RegisterStandIns() {
    Platform::Os::RegisterStandIns();
    Platform::Sdk::RegisterUsercentricsStandIn();
    Platform::Sdk::RegisterFirebaseRemoteConfigStandIn();
    Platform::Sdk::RegisterAdmostStandIn();
    Platform::Sdk::RegisterAdjustStandIn();
    Platform::Sdk::RegisterFacebookStandIn();
    Platform::Sdk::RegisterFirebaseAppStandIn();
    Platform::Sdk::RegisterGamingServicesStandIn();
    Platform::Sdk::RegisterFirebaseAnalyticsStandIn();
    Platform::Sdk::RegisterApplovinStandIn();
    Platform::Sdk::RegisterAmazonAdsStandIn();
    Platform::Sdk::RegisterGadsmeStandIn();
}

// Every simulation settings file: the stand-ins' answer plans, then the boot's own settings.
void LoadSimulationFiles(World& world, const fs::path& folder, Boot::Result& result) {
    // A stand-in logs what is wrong with its file itself.
    for (const std::string& name : Platform::Sdk::StandInRegistry::LoadSimulations(folder.string()))
        result.Problems.push_back((folder / (name + ".json")).string() + " is not valid; that stand-in keeps its answers");
    // The remote values both remote-configuration clients serve, so a run can change any marked field.
    if (!Platform::Sdk::FirebaseRemoteConfig::Instance().LoadRemoteValues(folder.string()) ||
        !Platform::Sdk::Admost::Instance().LoadRemoteValues(folder.string()))
        result.Problems.push_back((folder / "remote-config.json").string() + " is not valid; no remote values are served");
    if (!Platform::Sdk::Facebook::Instance().LoadSettings(folder.string()))
        result.Problems.push_back((folder / Platform::Sdk::Facebook::kSettingsFile).string() + " is not valid; the app-events client keeps no app id");
    NetworkTimeSettings networkTime;
    if (std::string problem = SimulationSettings::Load(folder / NetworkTimeSettings::kFileName, networkTime);
        !problem.empty()) {
        Log::Error(problem);
        result.Problems.push_back(std::move(problem));
    }
    Platform::Net::SntpSettings sntp = networkTime.ToSntp();
    if (networkTime.local) {
        try {
            Servers().Time = std::make_unique<Platform::Net::LoopbackSntpServer>(
                Platform::Net::LoopbackSntpServer::AnswerAt(world.GetClock().UtcNow()));
            sntp = Servers().Time->Settings(networkTime.receiveTimeoutSeconds);
        } catch (const std::exception& e) {
            // The clock then asks the configured host and, failing, keeps the device's time.
            result.Problems.push_back(std::string("no loopback time server: ") + e.what());
            Log::Error(result.Problems.back());
        }
    }
    DateTimeUtility::SetServer(sntp);
}

// The same port from run to run keeps downloaded addresses (such as cross-promotion creatives) the
// same; when it is taken, any free one serves.
constexpr int kHttpPort = 47813;

// The modules' web requests go to files below <simulation>/http/, never off the machine.
void StartHttpServer(const fs::path& simulation, Boot::Result& result) {
    const fs::path folder = simulation / "http";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::string error;
    Servers().Http = Platform::Net::LoopbackHttpServer::StartServingFolder(folder, error, kHttpPort);
    if (!Servers().Http) {
        result.Problems.push_back("no loopback HTTP server for " + folder.string() + ": " + error);
        Log::Error(result.Problems.back());
    }
}

// The consent manager's region lookups ask the loopback server, below the paths the settings name.
void PointConsentLookupsAtLoopback(const fs::path& simulation, Boot::Result& result) {
    if (!Servers().Http) return;
    ConsentLookupSettings lookup;  // an absent file keeps the default paths
    const fs::path file = simulation / ConsentLookupSettings::kFileName;
    std::error_code ec;
    if (std::string problem = fs::exists(file, ec) ? SimulationSettings::Load(file, lookup) : std::string();
        !problem.empty()) {
        Log::Error(problem);
        result.Problems.push_back(std::move(problem));
    }
    const std::string base = Servers().Http->BaseUrl();
    OrvendellGames::DataUsageConsent::DataUsageConsentManager::SetLookupBaseUrls(base + lookup.googleBasePath,
                                                                                 base + lookup.engineBasePath);
}

// Remote values may name loopback addresses as "{loopback}/path"; once the server runs, both
// remote-configuration stand-ins serve them with its address in place.
void PointRemoteValuesAtLoopback(const fs::path& simulation) {
    if (!Servers().Http) return;
    Platform::Sdk::RemoteValueMap values;
    std::string error;
    if (!Platform::Sdk::RemoteValues::LoadFolder(simulation.string(), values, error)) return;  // reported above
    static constexpr std::string_view kToken = "{loopback}";
    const std::string base = Servers().Http->BaseUrl();
    bool changed = false;
    for (auto& [key, value] : values)
        for (size_t at = value.find(kToken); at != std::string::npos; at = value.find(kToken, at + base.size())) {
            value.replace(at, kToken.size(), base);
            changed = true;
        }
    if (!changed) return;
    Platform::Sdk::FirebaseRemoteConfig::Instance().SetServerValues(values);
    Platform::Sdk::Admost::Instance().SetRemoteValues(values);
}

// In phase order: the framework's first, each module's after it, the start-up sequencer last.
void RegisterHooks(const AdsSettings& ads) {
    DateTimeUtility::RegisterHooks();  // BeforeAnything
    RuntimeServices::RegisterHooks();  // BeforeSceneLoad, AfterSceneLoad
    GlobalEventsManager::SetBackKeySource([] { return Input::GetKeyDown(KeyCode::Escape); });
    // Each module: its component and asset types and its hooks.
    OrvendellGames::Localization::RegisterLocalization();           // BeforeSceneLoad
    OrvendellGames::PrivacyPolicyPopup::RegisterPrivacyPolicy();    // BeforeSceneLoad
    OrvendellGames::FlarimondModule::RegisterFlarimond();           // BeforeSceneLoad
    OrvendellGames::DataUsageConsent::RegisterDataUsageConsent();
    OrvendellGames::DataUsageConsent::Services::Usercentrics::RegisterUsercentricsDataUsageConsent();
    OrvendellGames::SolvaneModule::RegisterSolvane();               // AfterSceneLoad
    OrvendellGames::SolvaneModule::Services::Firebase::RegisterFirebaseRemoteConfigService();
    OrvendellGames::SolvaneModule::Services::Admost::RegisterAdmostRemoteConfigService();
    OrvendellGames::Bridges::RegisterBridges();                     // AfterSceneLoad
    // Each provider waits for its bridge; both are process singletons, so the shared handle the
    // provider keeps is the bridge's own and never dangles.
    OrvendellGames::SolvaneModule::Services::Firebase::FirebaseRemoteConfigService::Instance().UseBridge(
        OrvendellGames::Bridges::OVFirebaseBridge::Instance().shared_from_this());
    OrvendellGames::SolvaneModule::Services::Admost::AdmostRemoteConfigService::Instance().UseBridge(
        OrvendellGames::Bridges::OVAdmostBridge::Instance().shared_from_this());
    OrvendellGames::QuintrelModule::RegisterQuintrel();  // AfterSceneLoad; its placeholders BeforeSceneLoad
    // The analytics services register before the first scene and wait for their bridges.
    OrvendellGames::QuintrelModule::Services::Facebook::RegisterFacebookAnalyticsService();
    OrvendellGames::QuintrelModule::Services::Facebook::FacebookAnalyticsService::Instance().UseBridge(
        OrvendellGames::Bridges::OVFacebookBridge::Instance().shared_from_this());
    OrvendellGames::QuintrelModule::Services::Admost::RegisterAdmostAnalyticsService();
    OrvendellGames::QuintrelModule::Services::Admost::AdmostAnalyticsService::Instance().UseBridge(
        OrvendellGames::Bridges::OVAdmostBridge::Instance().shared_from_this());
    OrvendellGames::QuintrelModule::Services::Adjust::RegisterAdjustAnalyticsService();  // BeforeSceneLoad
    using OrvendellGames::DataUsageConsent::DataUsageConsentManager;
    OrvendellGames::QuintrelModule::Quintrel::SetConsentGate(DataUsageConsentManager::Gate());
    OrvendellGames::QuintrelModule::Services::Firebase::RegisterFirebaseAnalyticsService();  // BeforeSceneLoad
    OrvendellGames::ArdelleModule::RegisterArdelle();                // BeforeSceneLoad
    OrvendellGames::BrakkonModule::RegisterBrakkon();                // BeforeSceneLoad
    OrvendellGames::DrumletModule::RegisterDrumlet();               // BeforeSceneLoad
    OrvendellGames::CorvithModule::RegisterCorvith();                // BeforeSceneLoad
    // The ads module's service, before the module: the first registration wins, so only one joins.
    if (ads.UsesApplovin())
        OrvendellGames::ZelvarModule::Services::Applovin::RegisterApplovinMediationService();
    else
        OrvendellGames::ZelvarModule::RegisterDummyMediationService();
    OrvendellGames::ZelvarModule::RegisterZelvar();                  // BeforeSceneLoad, after its service
    // Remote configuration waits for the consent gate, whatever it reports; the consent module
    // may bind remote values itself, so the gate reaches remote configuration from here.
    OrvendellGames::SolvaneModule::Solvane::SetConsentGate(DataUsageConsentManager::Gate());
    // The start-up sequencer and its tracking, above every module.
    OrvendellGames::GameUtilities::RegisterStartup();  // BeforeAnything, BeforeSceneLoad, AfterSceneLoad
    // The game, above everything: its types and its debug options' hook.
    PelliquinStudio::RegisterGame();  // BeforeSceneLoad
}

std::string PhaseName(LoadPhase phase) {
    switch (phase) {
        case LoadPhase::BeforeAnything: return "BeforeAnything";
        case LoadPhase::BeforeSceneLoad: return "BeforeSceneLoad";
        case LoadPhase::AfterSceneLoad: return "AfterSceneLoad";
    }
    return "Unknown";
}

}  // namespace

std::string Boot::DefaultDataDir() {
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/pelliquin";
}

Boot::Result Boot::Register(World& world, const Options& options) {
    Result result;
    if (!options.AssetsDir.empty()) Resources::SetRoot(options.AssetsDir);
    const fs::path assets = Resources::Root();
    const fs::path simulation = options.SimulationDir.empty() ? assets / "Simulation" : fs::path(options.SimulationDir);
    const std::string dataDir = options.DataDir.empty() ? DefaultDataDir() : options.DataDir;
    std::error_code ec;
    if (!fs::is_directory(simulation, ec)) {
        result.Error = "no simulation folder at " + simulation.string();
        return result;
    }
    fs::create_directories(dataDir, ec);
    if (ec) {
        result.Error = "cannot create the data folder " + dataDir + ": " + ec.message();
        return result;
    }

    SetContentPaths(options, assets, dataDir);
    if (!BindStorageToApplication(dataDir)) {
        result.Error = "cannot open the settings store in " + dataDir;
        return result;
    }
    DebugPanel::Instance().Initialize();
    RegisterTypes();
    RegisterSortingLayers();
    RegisterStandIns();
    Stop();  // a second boot in one process (tests) starts its own servers
    LoadSimulationFiles(world, simulation, result);
    StartHttpServer(simulation, result);  // before any hook sends a request
    PointConsentLookupsAtLoopback(simulation, result);
    PointRemoteValuesAtLoopback(simulation);
    AdsSettings ads;
    if (std::string problem = AdsSettings::Read(simulation, ads); !problem.empty()) {
        Log::Error(problem);
        result.Problems.push_back(std::move(problem));
    }
    RegisterHooks(ads);
    // After the hooks' registration, which makes the privacy popup's type known to its templates.
    if (std::string problem = PrivacyPolicySettings::Apply(simulation, LocalBaseUrl()); !problem.empty()) {
        Log::Error(problem);
        result.Problems.push_back(std::move(problem));
    }
    // The game's connection probe asks the loopback server, never a site outside the machine.
    if (!LocalBaseUrl().empty())
        PelliquinStudio::Scripts::InternetConnectionChecker::SetProbeUrl(LocalBaseUrl() + kConnectionProbePath);
    ads.ApplyTo();
    PelliquinStudio::Scripts::LevelBehaviour::ShowAdPlacements(options.ShowAdPlacements);
    // The splash creates the start-up sequencer, which opens the game scene at the index its
    // configuration names.
    BootScenes::Register(world, kBootScene, kBootSceneName,
                         OrvendellGames::GameUtilities::Managers::GameInitializeManager::Config()->sceneId,
                         kGameSceneName);
    return result;
}

Boot::Result Boot::Start(World& world, const Options& options) {
    Result result = Register(world, options);
    if (result.Ok()) world.Boot(kBootScene);
    return result;
}

bool Boot::ReachedGameScene() { return BootScenes::ReachedGameScene(); }
bool Boot::GameStarted() { return BootScenes::GameStarted(); }

std::string Boot::LocalBaseUrl() { return Servers().Http ? Servers().Http->BaseUrl() : std::string(); }

void Boot::StepFast(World& world, double dt) {
    const Platform::Net::HttpClient& http = Platform::Net::HttpClient::Default();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFastWaitSeconds);
    const auto* work = world.FindService<OrvendellGames::Tinkwell::BackgroundWork>();
    auto waiting = [&] {
        return http.InFlight() > 0 || Platform::Sdk::StandInRegistry::AnswersOnWorkers() > 0 ||
               (work && work->Running() > 0);
    };
    while (waiting() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    world.Step(dt);
}

void Boot::Stop() {
    Servers().Http.reset();
    Servers().Time.reset();
}

Boot::Registrations Boot::Registered() {
    return {LoadHooks::Registered(), ComponentRegistry::Names(), AssetTypeRegistry::Names(), SortingLayers::Names(),
            Platform::Sdk::StandInRegistry::Names()};
}

std::vector<std::string> Boot::Registrations::Lines() const {
    std::vector<std::string> out;
    for (const auto& hook : Hooks) out.push_back("hook " + PhaseName(hook.Phase) + " " + hook.Name);
    for (const auto& name : ComponentTypes) out.push_back("component " + name);
    for (const auto& name : AssetTypes) out.push_back("asset " + name);
    for (const auto& name : SortingLayers) out.push_back("sorting-layer " + name);
    for (const auto& name : StandIns) out.push_back("stand-in " + name);
    return out;
}

}  // namespace App
