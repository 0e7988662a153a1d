#pragma once
// The analytics module's service for app events. It is ready with the app-events bridge, waiting
// at most the shared initialization time-out when the bridge is not ready at its start; a bridge
// success after the time-out still makes it ready. Every send waits for the service's successful
// start (in the order sent) and then logs its app event once. It does not look at consent: the
// bridge applies it. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/facebook/Facebook.h"
#include "publisher/analytics/IFacebookAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Service.h"

namespace OrvendellGames::QuintrelModule::Services::Facebook {

class FacebookAnalyticsService
    : public Tinkwell::Service<FacebookAnalyticsService, Quintrel, QuintrelConfig, QuintrelDebugger>,
      public IFacebookAnalyticsService {
public:
    static constexpr std::string_view kTypeName = "FacebookAnalyticsService";
    static constexpr std::string_view kLoggerName = "Quintrel-Facebook";

    FacebookAnalyticsService();
    Utilities::ILog& Logger() override { return *_logger; }

    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }

    void SendCustom(const std::string& eventName, EventParameters parameters) override;
    void SendCustom(const std::string& eventName, std::optional<float> valueToSum, EventParameters parameters) override;
    void SendAchievedLevel(const std::string& level) override;
    void SendCompletedRegistration(const std::string& registrationMethod) override;
    void SendCompletedTutorial(const std::string& contentId, bool success) override;
    void SendSpentCredits(const std::string& contentId, const std::string& contentType, double totalValue) override;
    void SendUnlockedAchievement(const std::string& description) override;
    void SendAdImpression(float value, const std::string& currency) override;

    // The app-events bridge to wait for; the boot hands over the process's bridge. Without one the
    // start can only time out.
    void UseBridge(std::shared_ptr<Tinkwell::InitializationState> bridge) { _bridge = std::move(bridge); }

protected:
    void RegisterToModule() override;
    void Initialize(SetResult setResult) override;

private:
    // What one operation logs once the service has started.
    struct Send {
        std::string Operation;
        Platform::Sdk::AppEvent Event;
        std::string Label;
        std::string Description;
    };
    std::weak_ptr<FacebookAnalyticsService> Self();
    void OnBridgeInitialized(bool listening);
    // Delivered at once when started, else once after the successful start.
    void Queue(Send send);
    void Deliver(const Send& send);
    // Logs the app event once; `describe` gives the debug line's description, asked for only when
    // that line is written.
    template <class Describe>
    void Deliver(std::string_view operation, const std::string& name, std::optional<float> valueToSum,
                 const Platform::Sdk::AppEventParameters& parameters, const std::string& label,
                 const Describe& describe);

    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<Tinkwell::InitializationState> _bridge;
    SetResult _resultCallback;
};

// The service's load hook (it registers the service with the module before the first scene).
// Only the boot calls it, once.
void RegisterFacebookAnalyticsService();

}  // namespace OrvendellGames::QuintrelModule::Services::Facebook
