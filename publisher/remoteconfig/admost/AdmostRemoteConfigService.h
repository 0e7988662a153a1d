#pragma once
// The remote-configuration provider over the Admost client's remote configuration. It fetches
// nothing: it is ready with the Admost bridge, and GetValue reads the client in any state, with
// the module's default as the client's fallback. Main thread; bridge answers from other threads
// are handed to it.
#include <memory>
#include <string>
#include <string_view>

#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"
#include "publisher/remoteconfig/IRemoteSettingsService.h"
#include "publisher/remoteconfig/Solvane.h"

namespace OrvendellGames::SolvaneModule::Services::Admost {

class AdmostRemoteConfigService
    : public Tinkwell::Service<AdmostRemoteConfigService, Solvane, SolvaneConfig, SolvaneDebugger>,
      public IRemoteSettingsService {
public:
    static constexpr std::string_view kTypeName = "AdmostRemoteConfigService";
    static constexpr const char* kServiceName = "AdmostRemoteConfigService";
    static constexpr std::string_view kLoggerName = "Solvane-Admost";

    AdmostRemoteConfigService();
    Utilities::ILog& Logger() override { return *_logger; }

    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }
    RemoteValue GetValue(RemoteFieldType type, const std::string& key) override;

    // The Admost bridge to wait for. Without one the client is taken as started (the desktop
    // stand-in needs no start).
    void UseBridge(std::shared_ptr<Tinkwell::InitializationState> bridge) { _bridge = std::move(bridge); }

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    void OnBridgeReady(Tinkwell::InitializationResult result);

    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<Tinkwell::InitializationState> _bridge;
    SetResult _initResult;
};

// The provider's load hook (it registers the provider with the module before the first scene).
// Only the boot calls it, once.
void RegisterAdmostRemoteConfigService();

}  // namespace OrvendellGames::SolvaneModule::Services::Admost
