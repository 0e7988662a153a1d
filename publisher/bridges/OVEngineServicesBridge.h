#pragma once
// Starts the engine vendor's gaming services on the main thread (queued on the dispatcher) in the
// "production" environment, then gives them the attribution client's device id as the external
// user id.
#include <exception>
#include <memory>
#include <string_view>

#include "engine/core/Task.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/SDKBridge.h"

namespace OrvendellGames::Bridges {

class OVEngineServicesBridge : public Tinkwell::SDKBridge<OVEngineServicesBridge> {
public:
    static constexpr std::string_view kTypeName = "OVEngineServicesBridge";
    static constexpr const char* kLoggerName = "EngineBridge";
    static constexpr const char* kEnvironmentName = "production";

    using Tinkwell::InitializationState::Initialize;
    OVEngineServicesBridge();
    Utilities::ILog& Logger() override { return *_logger; }

protected:
    void Initialize(SetResult setResult) override;

private:
    static Engine::Task<> Start(std::weak_ptr<OVEngineServicesBridge> weak);
    void OnServicesStarted();
    void OnStartFailure(std::exception_ptr error);

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _initResult;
};

}  // namespace OrvendellGames::Bridges
