#pragma once
// The remote-configuration provider over the Firebase remote-configuration client. Once the
// Firebase bridge is ready it hands the module's defaults to the client, fetches, activates and
// reports; each step waits for the client, and a failed step is logged, fails the start
// (ThirdParty) and skips the activation, but the chain goes on and ends Initialized. GetValue reads
// the client once the defaults are there and nothing failed, else the module's defaults.
// Main thread; client answers from other threads are handed to it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"
#include "publisher/remoteconfig/IRemoteSettingsService.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/remoteconfig/firebase/FirebaseRemoteConfigServiceConfig.h"

namespace OrvendellGames::SolvaneModule::Services::Firebase {

class FirebaseRemoteConfigService
    : public Tinkwell::Service<FirebaseRemoteConfigService, Solvane, SolvaneConfig, SolvaneDebugger>,
      public IRemoteSettingsService {
public:
    static constexpr std::string_view kTypeName = "FirebaseRemoteConfigService";
    static constexpr const char* kServiceName = "FirebaseRemoteConfigService";
    static constexpr std::string_view kLoggerName = "Solvane-Firebase";

    FirebaseRemoteConfigService();
    Utilities::ILog& Logger() override { return *_logger; }

    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }
    RemoteValue GetValue(RemoteFieldType type, const std::string& key) override;

    // Loaded on first use and kept; null when the app ships none.
    std::shared_ptr<FirebaseRemoteConfigServiceConfig> ServiceConfig();
    // Replaces the configuration (null: none), before the start.
    void UseConfig(std::shared_ptr<FirebaseRemoteConfigServiceConfig> config);
    // The Firebase bridge to wait for. Without one the client is taken as started (the desktop
    // stand-in needs no start).
    void UseBridge(std::shared_ptr<Tinkwell::InitializationState> bridge) { _bridge = std::move(bridge); }

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    using Client = Platform::Sdk::FirebaseRemoteConfig;
    using Next = void (FirebaseRemoteConfigService::*)();

    std::string TimeoutContext();
    void OnBridgeReady(Tinkwell::InitializationResult result);
    void AbortInitialization(Tinkwell::FailureReason reason);
    // Runs one client call; success or failure, `next` runs on the main thread afterwards.
    void Step(const std::string& name, const std::function<void(Client::Done, Client::Failed)>& call, Next next);
    void StepFailed(const std::string& name, std::exception_ptr error);
    // Runs `next` on the main thread, at once when already there.
    void Continue(Next next);

    void ConfigureFirebase();
    void SetDefaults();
    void DefaultsSettled();
    void Fetch();
    void FetchSettled();
    void Complete();

    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<FirebaseRemoteConfigServiceConfig> _config;
    bool _configLoaded = false;
    std::shared_ptr<Tinkwell::InitializationState> _bridge;
    SetResult _initResult;
    bool _timeoutStarted = false;
    bool _abortActivation = false;
    bool _firebaseDefaultConfigReady = false;
};

// The provider's load hook (it registers the provider with the module before the first scene).
// Only the boot calls it, once.
void RegisterFirebaseRemoteConfigService();

}  // namespace OrvendellGames::SolvaneModule::Services::Firebase
