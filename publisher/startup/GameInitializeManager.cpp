/*
 * Brings the game up through a step counter and a polling routine that meet in
 * InitializationProgress. Initialize fixes the total, then the After... steps count reports and
 * start the next modules through StartThen, with side branches that only count. LoadingRoutine
 * starts once tracking has reported; it polls the counter together with the scene's load progress
 * and calls LoadGame when both are far enough. The configuration and the progress values are
 * static and outlive the component; the totals and process lists belong to the component and are
 * filled by Initialize.
 */
#include "publisher/startup/GameInitializeManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/DebugPanel.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/crosspromo/Flarimond.h"
#include "publisher/forcedupdate/Brakkon.h"
#include "publisher/framework/AdIdUtility.h"
#include "publisher/framework/Extensions.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/PlayerData.h"
#include "publisher/framework/PlayerDataManager.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/notifications/Corvith.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"
#include "publisher/rating/Ardelle.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/startup/Vigrel.h"

namespace OrvendellGames::GameUtilities::Managers {

namespace {
using Utilities::Extensions;
using VigrelModule::Vigrel;

// A function-local static is built on the first call, so the holder is usable even while other
// statics are still being initialized.
std::shared_ptr<Models::GameConfig>& HeldConfig() {
    static std::shared_ptr<Models::GameConfig> config;
    return config;
}

// The comma expression runs Add during static initialization and then yields true; the constant
// exists for that side effect.
const bool kRegistered = (Tinkwell::ResetRegistry::Add([] { GameInitializeManager::ResetForTests(); }), true);
}  // namespace

std::shared_ptr<Models::GameConfig> GameInitializeManager::Config() {
    (void)kRegistered;
    auto& config = HeldConfig();
    // The reference writes into the holder, so the first result is kept and later callers share
    // one object.
    if (!config) config = Tinkwell::Utilities::OVUtility::LoadConfig<Models::GameConfig>();
    if (!config) config = std::make_shared<Models::GameConfig>();  // no asset: the defaults
    return config;
}

// Clears the static state only; a component that is still alive keeps its own totals and process
// lists.
void GameInitializeManager::ResetForTests() {
    HeldConfig().reset();
    IsAdTestUser = false;
    InitializationProgress = 0;
    SceneLoadingProgress = 0;
}

// The loading routine runs on this component and must still make the new scene active, so the
// object has to outlive the scene it began in.
void GameInitializeManager::Awake() { Engine::DontDestroyOnLoad(gameObject()); }

void GameInitializeManager::Start() { Engine::StartRoutine(this, Begin()); }

Engine::Routine GameInitializeManager::Begin() {
    if (Engine::Application::isMobilePlatform()) Engine::QualitySettings::vSyncCount = 0;
    co_await Engine::WaitForSecondsRealtime(kStartDelaySeconds);
    // This is the inherited Initialize without arguments; the override below would hide it but for
    // the using-declaration in the header.
    Initialize();
}

void GameInitializeManager::OnApplicationQuit() {
    // Cleared at quit, not when read, so asking through WhenFirstSessionDecided does not use the
    // flag up.
    Models::PlayerData::FirstSession(false);
    AsyncSingletonBehaviour::OnApplicationQuit();
}

// Holds a Ref instead of this, because a module can report after the component is gone; Get then
// gives null and the step is dropped.
GameInitializeManager::Step GameInitializeManager::Then(void (GameInitializeManager::*step)(InitializationResult)) {
    Engine::Ref<GameInitializeManager> self(this);
    return [self, step](InitializationResult result) {
        if (GameInitializeManager* s = self.Get()) (s->*step)(result);
    };
}

template <class TUnit>
void GameInitializeManager::StartThen(TUnit& unit, void (GameInitializeManager::*step)(InitializationResult)) {
    unit.Initialize();
    unit.WhenReady(Then(step));
}

// The configured names are copied twice: one list stays whole for the status text, the other
// shrinks as processes report.
void GameInitializeManager::Initialize(SetResult setResult) {
    _setResult = std::move(setResult);
    InitializationStarted.Raise();
    auto config = Config();
    _configuredProcesses = config->CustomProcesses;
    _customProcesses = config->CustomProcesses;
    // The extra 1 is the scene's share. With two custom processes the total is 2 + 12 + 1 = 15,
    // and the steps are done at a count of 14. It is set before the first module starts, since
    // progress is divided by it.
    _totalSteps = static_cast<int>(_customProcesses.size()) + kModuleSteps + 1;
    StartThen(Vigrel::Instance(), &GameInitializeManager::AfterTracking);
}

void GameInitializeManager::RaiseProgress() {
    // Before Initialize the total is 0 and there is nothing to divide by. Afterwards, with a total
    // of 13, six counted steps and a half-loaded scene give 6.5 / 13 = 0.5.
    if (_totalSteps <= 0) return;
    const float progress = (SceneLoadingProgress + static_cast<float>(InitializationProgress)) / static_cast<float>(_totalSteps);
    InitializationProgressChanged.Raise(std::min(progress, 1.0f));
}

void GameInitializeManager::IncrementProgress() {
    ++InitializationProgress;
    RaiseProgress();
}

// For modules whose report starts nothing by itself; Quintrel's is waited for a second time in
// AfterForcedUpdate.
void GameInitializeManager::Count(InitializationResult) { IncrementProgress(); }

// Vigrel subscribes to the packages and, unless configured otherwise, to the scene change before
// it reports, so the scene load and the modules start only from here.
void GameInitializeManager::AfterTracking(InitializationResult) {
    IncrementProgress();
    Engine::StartRoutine(this, LoadingRoutine());
    Vigrel::StartTrackingCustomProcess(kPlayerDataProcess);
    StartThen(PlayerDataManager::Instance(), &GameInitializeManager::AfterPlayerData);
}

void GameInitializeManager::AfterPlayerData(InitializationResult result) {
    Vigrel::StopTrackingCustomProcess(kPlayerDataProcess, std::string(Engine::EnumToString(result)), {}, -1);
    IncrementProgress();
    // Inventory and rating run beside the chain; only the privacy policy's report leads on to the
    // next step.
    StartThen(DrumletModule::Drumlet::Instance(), &GameInitializeManager::Count);
    StartThen(ArdelleModule::Ardelle::Instance(), &GameInitializeManager::Count);
    StartThen(PrivacyPolicyPopup::PrivacyPolicy::Instance(), &GameInitializeManager::AfterPrivacyPolicy);
    if (!_configuredProcesses.empty()) {
        StartedWaitingForCustomProcesses.Raise();
        WriteCustomProcessStatus();
    }
}

void GameInitializeManager::WriteCustomProcessStatus() {
    std::string status = "Custom Process Status:";
    // With A and B configured and only B pending, the text lists "A-Completed" and "B-Waiting".
    for (const std::string& name : _configuredProcesses) {
        const bool pending = std::find(_customProcesses.begin(), _customProcesses.end(), name) != _customProcesses.end();
        status += "\n" + name + "-" + (pending ? "Waiting" : "Completed");
    }
    Extensions::Warn(gameObject(), status);
}

void GameInitializeManager::AfterPrivacyPolicy(InitializationResult) {
    IncrementProgress();
    StartThen(DataUsageConsent::DataUsageConsentManager::Instance(), &GameInitializeManager::AfterConsent);
}

// Analytics and remote configuration wait for the consent step and then start side by side; the
// chain follows remote configuration.
void GameInitializeManager::AfterConsent(InitializationResult) {
    IncrementProgress();
    StartThen(QuintrelModule::Quintrel::Instance(), &GameInitializeManager::Count);
    StartThen(SolvaneModule::Solvane::Instance(), &GameInitializeManager::AfterRemoteConfig);
}

void GameInitializeManager::AfterRemoteConfig(InitializationResult) {
    IncrementProgress();
    // Runs after remote configuration has reported because it reads the configuration object
    // shared with it. It adds no step, so a slow ad ID does not hold the scene.
    RunTesterCheck();
    StartThen(BrakkonModule::Brakkon::Instance(), &GameInitializeManager::AfterForcedUpdate);
}

void GameInitializeManager::AfterForcedUpdate(InitializationResult) {
    IncrementProgress();
    using Tinkwell::Managers::InternetConnectionManager;
    using Tinkwell::Managers::Reachability;
    if (Config()->IsInternetRequiredForCorvith &&
        InternetConnectionManager::NetworkReachability() == Reachability::NotReachable) {
        // A skipped module must still be counted, or the total would not be reached and the scene
        // would stay held.
        IncrementProgress();
    } else {
        StartThen(CorvithModule::Corvith::Instance(), &GameInitializeManager::Count);
    }
    StartThen(FlarimondModule::Flarimond::Instance(), &GameInitializeManager::Count);
    // Ads must follow analytics, which may still be starting. Its step was already counted by
    // Count, so the next step does not count it again.
    QuintrelModule::Quintrel::Instance().WhenReady(Then(&GameInitializeManager::AfterAnalyticsAgain));
}

void GameInitializeManager::AfterAnalyticsAgain(InitializationResult) {
    // Read once, so the ads step is counted exactly once even when the value changes meanwhile.
    _zelvarEssential = Config()->IsZelvarInitializationEssential;
    // When ads are not essential their step is counted up front and the scene need not wait for
    // them; otherwise AfterAds counts it on Zelvar's report.
    if (!_zelvarEssential) IncrementProgress();
    StartThen(ZelvarModule::Zelvar::Instance(), &GameInitializeManager::AfterAds);
}

void GameInitializeManager::AfterAds(InitializationResult) {
    if (_zelvarEssential) IncrementProgress();
}

void GameInitializeManager::OnCustomProcessInitializationCompleted(const std::string& processName) {
    // The pending list is empty until Initialize fills it, so earlier reports have no effect. A
    // name configured twice needs two reports, as each one erases a single entry.
    auto it = std::find(_customProcesses.begin(), _customProcesses.end(), processName);
    if (it == _customProcesses.end()) return;
    _customProcesses.erase(it);
    IncrementProgress();
}

void GameInitializeManager::OnCustomProcessInitializationCompleted(const std::string& moduleName, InitializationResult,
                                                                   double) {
    // The result and duration are ignored; a failed process counts like a successful one.
    OnCustomProcessInitializationCompleted(moduleName);
}

void GameInitializeManager::WhenFirstSessionDecided(std::function<void(bool, bool, std::optional<std::string>)> callback) {
    if (!callback) return;
    PlayerDataManager::Instance().WhenReady([callback](InitializationResult) {
        const bool updated = Models::PlayerData::IsGameUpdated();
        // An update counts as a first session too: a returning player on a new version gets true,
        // true and the previous version.
        callback(Models::PlayerData::FirstSession() || updated, updated, Models::PlayerData::PreviousVersion());
    });
}

void GameInitializeManager::RunTesterCheck() {
    auto config = Config();
    if (!config->OpenDebugMenuOnTestDevices || config->TestDeviceIds.empty()) return;
    Engine::Ref<GameInitializeManager> self(this);
    Tinkwell::Utilities::AdIdUtility::FetchAndDo([self](const std::string& id) {
        GameInitializeManager* s = self.Get();
        if (!s) return;
        // Read again here, so the list is the one in force when the ID arrives.
        const auto& testers = Config()->TestDeviceIds;
        if (id.empty()) {
            Extensions::Debug(s->gameObject(), "Ad ID is invalid.");
        } else if (std::find(testers.begin(), testers.end(), id) == testers.end()) {
            Extensions::Debug(s->gameObject(), "Ad Id isn't in the testers list.");
        } else {
            Extensions::Debug(s->gameObject(), "Ad Id is in the testers list. Opening debug panel.");
            Engine::DebugPanel::Instance().Initialize();
            IsAdTestUser = true;
        }
    });
}

Engine::Routine GameInitializeManager::LoadingRoutine() {
    Vigrel::StartTrackingCustomProcess(kLoadingSceneProcess);
    const int sceneId = Config()->sceneId;
    _loadingSceneOperation = Engine::SceneManager::LoadSceneAsync(sceneId);
    if (!_loadingSceneOperation) {
        // The chain still reports its steps; only the game scene never comes.
        Extensions::Error(gameObject(), "The game scene " + std::to_string(sceneId) + " cannot be loaded");
        co_return;
    }
    _loadingSceneOperation->allowSceneActivation = false;
    bool finished = false;
    while (true) {
        // The scene's own share is not in the counter, hence the + 1: with a total of 13, twelve
        // counted steps are enough.
        const bool stepsDone = InitializationProgress + 1 >= _totalSteps;
        // Reached on a poll after LoadGame has released the scene; it is made active only once it
        // is fully loaded.
        if (_loadingSceneOperation->isDone() && stepsDone && _loadingSceneOperation->allowSceneActivation) {
            Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByBuildIndex(sceneId));
            co_return;
        }
        SceneLoadingProgress = _loadingSceneOperation->progress();
        RaiseProgress();
        // Polling goes on until the released scene is done, so the flag keeps the finish from
        // running again. The tracked time includes any wait for the modules.
        if (!finished && SceneLoadingProgress >= kActivationProgress && stepsDone) {
            finished = true;
            Vigrel::StopTrackingCustomProcess(kLoadingSceneProcess, "Initialized");
            InitializationFinished.Raise();
            LoadGame();
        }
        co_await Engine::WaitForSecondsRealtime(kPollSeconds);
    }
}

void GameInitializeManager::LoadGame() {
    Engine::Application::targetFrameRate = Config()->TargetFrameRate;
    _loadingSceneOperation->allowSceneActivation = true;
    // Reports Initialized whatever the single modules reported, as their failures do not stop the
    // chain.
    if (_setResult) _setResult(InitializationResult::Initialized);
    Engine::DebugPanel& panel = Engine::DebugPanel::Instance();
    if (!panel.IsInitialized()) return;
    if (auto hash = Engine::Resources::Load<Engine::TextAsset>("commit_hash")) {
        // The option's callback keeps its own copy of the text and does not depend on the asset
        // staying loaded.
        const std::string text = hash->text;
        panel.AddOption(Engine::DebugOption::Text("Commit", "Game Utilities", [text] { return text; }, {}, 0));
    }
}

}  // namespace OrvendellGames::GameUtilities::Managers
