#pragma once
// Starts the Firebase app (its dependency check) and sets up crash reporting whatever the check
// says: the crash-report consent once consent has been settled and on every change, and the
// attribution client's device id as the reports' user id. Continues on the main thread.
#include <exception>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "platform/sdk/firebase-app/FirebaseApp.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/SDKBridge.h"

namespace OrvendellGames::Bridges {

class OVFirebaseBridge : public Tinkwell::SDKBridge<OVFirebaseBridge> {
public:
    static constexpr std::string_view kTypeName = "OVFirebaseBridge";
    static constexpr const char* kLoggerName = "Firebase Bridge";
    static constexpr const char* kCrashTemplateId = "cE0B0wy4Z";

    using Tinkwell::InitializationState::Initialize;
    OVFirebaseBridge();
    Utilities::ILog& Logger() override { return *_logger; }

    // The default app, once the dependencies were found available.
    std::shared_ptr<Platform::Sdk::FirebaseAppInstance> FirebaseApp;

protected:
    void Initialize(SetResult setResult) override;

private:
    static Engine::Task<> Start(std::weak_ptr<OVFirebaseBridge> weak);
    void OnDependencies(Platform::Sdk::DependencyStatus status);
    void SetUpCrashReporting();
    void ApplyCrashConsent();
    void OnConsentUpdated();
    // An exception of the start: it fails the start unless a result is already out.
    void OnStartFailure(std::exception_ptr error);

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _initResult;
    // Lasts for the process; the handler holds the bridge weakly.
    Engine::EventToken _consentSubscription;
};

}  // namespace OrvendellGames::Bridges
