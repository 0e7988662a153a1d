#pragma once
// Starts the app-events client once consent has been settled (whatever the consent module
// reported), activates the app and hands it the player's app-events consent, again on every
// consent change after a successful start. The outcome is reported from the main thread.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/SDKBridge.h"

namespace OrvendellGames::Bridges {

class OVFacebookBridge : public Tinkwell::SDKBridge<OVFacebookBridge> {
public:
    static constexpr std::string_view kTypeName = "OVFacebookBridge";
    static constexpr const char* kLoggerName = "Facebook Bridge";
    static constexpr const char* kTemplateId = "ocv9HNX_g";

    using Tinkwell::InitializationState::Initialize;
    OVFacebookBridge();
    Utilities::ILog& Logger() override { return *_logger; }

    // The last known consent; none until the player has answered.
    std::optional<bool> Consent() const { return _consent; }

protected:
    void Initialize(SetResult setResult) override;

private:
    void StartClient();
    void OnClientStarted();
    void Report(bool success);
    void ApplyConsent();
    void OnConsentUpdated();

    std::shared_ptr<Utilities::Logger> _logger;
    std::optional<bool> _consent;
    SetResult _initEvent;
    // Lasts for the process; the handler holds the bridge weakly.
    Engine::EventToken _consentSubscription;
};

}  // namespace OrvendellGames::Bridges
