#pragma once
// The analytics module's service for the Admost mediation client. It is ready with the Admost
// bridge; the shared initialization time-out is listened to even when the bridge is ready, and the
// bridge's success stops it at once. Custom events are refused once the service has started;
// AdMob mediation revenue goes to the client at once, in any state. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/analytics/IAdmostAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"

namespace OrvendellGames::QuintrelModule::Services::Admost {

class AdmostAnalyticsService
    : public Tinkwell::Service<AdmostAnalyticsService, Quintrel, QuintrelConfig, QuintrelDebugger>,
      public IAdmostAnalyticsService {
public:
    static constexpr std::string_view kTypeName = "AdmostAnalyticsService";
    static constexpr std::string_view kLoggerName = "Quintrel-Admost";

    AdmostAnalyticsService();
    Utilities::ILog& Logger() override { return *_logger; }

    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }

    // Once started, only warns: the client takes no custom events.
    void SendCustom(const std::string& eventName, EventParameters parameters) override;
    // An unknown format or a revenue that is not finite logs an argument error on the logger
    // named after the service and sends nothing.
    void TrackAdmobRevenue(const std::string& adFormat, double revenue, const std::string& placementId,
                           const std::string& adUnitId) override;

    // The client's ad-format code of a format text ("BANNER", "INTER", "REWARDED", "MREC",
    // "APPOPEN", "LEADER", compared exactly); none for any other text.
    static std::optional<int> TryConvertFormat(const std::string& adFormat);

    // The Admost bridge to wait for; the boot hands over the process's bridge. Without one the
    // start can only time out.
    void UseBridge(std::shared_ptr<Tinkwell::InitializationState> bridge) { _bridge = std::move(bridge); }

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    std::weak_ptr<AdmostAnalyticsService> Self();
    void OnTimeout();
    void OnBridgeInitialized();
    void ArgumentError(const std::string& message);

    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<Tinkwell::InitializationState> _bridge;
    SetResult _resultCallback;
};

// The service's load hook (it registers the service with the module before the first scene).
// Only the boot calls it, once.
void RegisterAdmostAnalyticsService();

}  // namespace OrvendellGames::QuintrelModule::Services::Admost
