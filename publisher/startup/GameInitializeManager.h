#pragma once
// The start-up sequencer: brings the publisher's modules up in a fixed chain, each step starting
// when the step it depends on reports (whatever the result), and meanwhile loads the game scene
// in the background with its activation held. The scene may activate once every module step and
// custom process has been counted and the scene has loaded to 90 %. Survives the scene change.
// Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "publisher/framework/AsyncSingletonBehaviour.h"
#include "publisher/framework/GameConfig.h"

namespace OrvendellGames::GameUtilities::Managers {

using Tinkwell::InitializationResult;

class GameInitializeManager : public Tinkwell::AsyncSingletonBehaviour<GameInitializeManager> {
    PQ_COMPONENT(GameInitializeManager)
public:
    using Tinkwell::AsyncSingletonBehaviour<GameInitializeManager>::Initialize;

    // Start-up tracking, player data, remote configuration, privacy policy, notifications,
    // inventory, rating prompt, forced update, consent, cross-promotion, analytics, ads core.
    static constexpr int kModuleSteps = 12;
    static constexpr double kStartDelaySeconds = 0.25;
    static constexpr double kPollSeconds = 0.1;
    static constexpr float kActivationProgress = 0.9f;
    static constexpr const char* kPlayerDataProcess = "PlayerDataManager";
    static constexpr const char* kLoadingSceneProcess = "LoadingScene";

    Engine::Event<> InitializationStarted;
    Engine::Event<> InitializationFinished;  // just before the game scene may activate
    Engine::Event<> StartedWaitingForCustomProcesses;
    Engine::Event<float> InitializationProgressChanged;  // 0 to 1

    static inline bool IsAdTestUser = false;
    static inline int InitializationProgress = 0;  // steps counted so far
    static inline float SceneLoadingProgress = 0;  // last polled load progress of the game scene

    // Loaded on first use; the defaults when the app ships none. Shared with remote configuration.
    static std::shared_ptr<Models::GameConfig> Config();

    int TotalSteps() const { return _totalSteps; }
    const std::vector<std::string>& PendingCustomProcesses() const { return _customProcesses; }
    // A pending name is counted once; any other name changes nothing.
    void OnCustomProcessInitializationCompleted(const std::string& processName);
    [[deprecated("Use OnCustomProcessInitializationCompleted(string processName) for increment initialization "
                 "progress, use Vigrel for tracking process duration")]]
    void OnCustomProcessInitializationCompleted(const std::string& moduleName, InitializationResult initializationResult,
                                                double initializationDuration);
    // Once player data has reported: (first session or updated, updated, previous version).
    static void WhenFirstSessionDecided(std::function<void(bool, bool, std::optional<std::string>)> callback);

    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void Initialize(SetResult setResult) override;

private:
    using Step = std::function<void(InitializationResult)>;
    // A step that runs only while this component lives.
    Step Then(void (GameInitializeManager::*step)(InitializationResult));
    // Starts a module (or the player data) and runs `step` on its first report, whatever it is.
    template <class TUnit>
    void StartThen(TUnit& unit, void (GameInitializeManager::*step)(InitializationResult));
    Engine::Routine Begin();
    Engine::Routine LoadingRoutine();

    void IncrementProgress();
    void RaiseProgress();
    void AfterTracking(InitializationResult);
    void AfterPlayerData(InitializationResult result);
    void Count(InitializationResult);
    void AfterPrivacyPolicy(InitializationResult);
    void AfterConsent(InitializationResult);
    void AfterRemoteConfig(InitializationResult);
    void AfterForcedUpdate(InitializationResult);
    void AfterAnalyticsAgain(InitializationResult);
    void AfterAds(InitializationResult);
    void WriteCustomProcessStatus();
    void RunTesterCheck();
    void LoadGame();

    std::shared_ptr<Engine::AsyncOperation> _loadingSceneOperation;
    SetResult _setResult;
    int _totalSteps = 0;
    std::vector<std::string> _customProcesses;  // configured names not yet reported
    std::vector<std::string> _configuredProcesses;
    bool _zelvarEssential = true;  // read once, when the ads step starts
};

}  // namespace OrvendellGames::GameUtilities::Managers
