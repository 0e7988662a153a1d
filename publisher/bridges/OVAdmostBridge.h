#pragma once
// Starts the Admost mediation client once consent has been settled (whatever the consent module
// reported), with the player's Admost consent and region, and then gives it the attribution
// client's device id as its user id. The client answers on its own thread; the answer is handed
// to the main thread before the bridge reports.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/bridges/AdmostConfig.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/SDKBridge.h"

namespace OrvendellGames::Bridges {

class OVAdmostBridge : public Tinkwell::SDKBridge<OVAdmostBridge> {
public:
    static constexpr std::string_view kTypeName = "OVAdmostBridge";
    static constexpr const char* kLoggerName = "Admost Bridge";
    static constexpr const char* ADMOST_TEMPLATE_ID = "Dw8tBVuw1-ixeG";

    static inline bool IsChildApp = false;
    // Kept for the game's callers; the bridge reads none of them.
    static inline std::optional<bool> UserConsentGiven = false;
    static inline std::optional<bool> IsGDPRRequired = false;
    static inline std::optional<bool> IsCCPARequired = false;

    using Tinkwell::InitializationState::Initialize;
    OVAdmostBridge();
    Utilities::ILog& Logger() override { return *_logger; }

    // The settings asset as loaded by the last start; null before it or when the app ships none.
    static std::shared_ptr<AdmostConfig> Config() { return _admostConfig; }

protected:
    void Initialize(SetResult setResult) override;

private:
    void StartClient();
    void OnInitialized(bool success, const std::string& error);
    void Fail(Tinkwell::FailureReason reason);

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _initEvent;
    static inline std::shared_ptr<AdmostConfig> _admostConfig;
};

}  // namespace OrvendellGames::Bridges
