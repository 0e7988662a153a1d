/*
 * Reports the start of an Admost-backed analytics service and forwards AdMob revenue to the Admost
 * client. Initialize stores the result callback and then arms two sources that both answer through
 * it: the time-out by way of OnTimeout, and the bridge by way of OnBridgeInitialized. Revenue
 * takes a separate path that does not look at the start: the format text becomes a code, the
 * amount is checked, and the values go straight to the client.
 */
#include "publisher/analytics/admost/AdmostAnalyticsService.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "platform/sdk/admost/Admost.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/Extensions.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::QuintrelModule::Services::Admost {

using Tinkwell::InitializationResult;
using Tinkwell::Managers::TimeoutManager;

namespace {
const std::string kContext{TimeoutManager::InitializationContext};
constexpr const char* kAdmostTimeoutKey = "AdmostTimeout";
}  // namespace

AdmostAnalyticsService::AdmostAnalyticsService() : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))) {}

// The base's weak handle is locked, cast to this class and returned weak again; if the object is
// already gone, the result is an empty handle.
std::weak_ptr<AdmostAnalyticsService> AdmostAnalyticsService::Self() {
    return std::static_pointer_cast<AdmostAnalyticsService>(Weak().lock());
}

void AdmostAnalyticsService::RegisterToModule() { Quintrel::RegisterService(Self().lock()); }

void AdmostAnalyticsService::Initialize(SetResult setResult) {
    // Stored before anything is armed, because the time-out and the bridge both report through it.
    _resultCallback = std::move(setResult);
    if (Engine::Application::isEditor) {
        _resultCallback(InitializationResult::FailedToInitialize);
        Logger().Error("Admost is not available in editor");
        return;
    }
    // Both callbacks can run after this call returns, so they hold a weak handle and do nothing
    // once the service is gone. The time-out is armed before the bridge is asked, so that a bridge
    // that is already up finds a time-out to stop.
    auto weak = Self();
    // The failure reason stays Unknown: this time-out is the service's own, not the framework's.
    if (auto manager = TimeoutManager::Instance())
        manager->StartListeningForTimeout(kContext, this, kAdmostTimeoutKey, [weak] {
            if (auto self = weak.lock()) self->OnTimeout();
        });
    else
        Logger().Error("The time-out manager has shut down; the start has no time limit.");
    if (!_bridge) {
        Logger().Error("There is no OVAdmostBridge to wait for; the start can only time out");
        return;
    }
    _bridge->WhenInitialized([weak] {
        if (auto self = weak.lock()) self->OnBridgeInitialized();
    });
}

void AdmostAnalyticsService::OnTimeout() {
    Logger().Info("Initialized with failure. Reason: Timeout");
    _resultCallback(InitializationResult::FailedToInitialize);
}

void AdmostAnalyticsService::OnBridgeInitialized() {
    // The context, owner and key are the same three given when the time-out was started.
    if (auto manager = TimeoutManager::Existing()) manager->StopListeningForTimeout(kContext, this, kAdmostTimeoutKey);
    _resultCallback(InitializationResult::Initialized);
}

void AdmostAnalyticsService::SendCustom(const std::string&, EventParameters) {
    if (Ready()) {
        if (Logger().IsWarnEnabled()) Logger().Warn("Sending custom events is not available");
        return;
    }
    auto weak = Self();
    WhenInitialized(
        [weak] {
            if (auto self = weak.lock()) self->Logger().Warn("Sending custom events is not available");
        },
        "SendCustom");
}

// Scans the table for an exact match: "INTER" gives 0, while "inter" gives none. "BANNER" and
// "MREC" share code 4, so a code cannot be turned back into one text.
std::optional<int> AdmostAnalyticsService::TryConvertFormat(const std::string& adFormat) {
    static constexpr std::pair<const char*, int> kFormats[] = {{"BANNER", 4}, {"INTER", 0},   {"REWARDED", 1},
                                                               {"MREC", 4},   {"APPOPEN", 3}, {"LEADER", 6}};
    for (const auto& [text, code] : kFormats)
        if (adFormat == text) return code;
    return std::nullopt;
}

// Wraps the message in an exception object that is never thrown; it exists only to produce the
// exception-style text for the log.
void AdmostAnalyticsService::ArgumentError(const std::string& message) {
    Utilities::Extensions::Error(
        *this, Utilities::CompositeFormat::ExceptionText(std::make_exception_ptr(std::invalid_argument(message))));
}

void AdmostAnalyticsService::TrackAdmobRevenue(const std::string& adFormat, double revenue,
                                               const std::string& placementId, const std::string& adUnitId) {
    auto code = TryConvertFormat(adFormat);
    if (!code) {
        ArgumentError(adFormat + " is not recognized. Failed to send admob mediation revenue.");
        return;
    }
    // Stops NaN and both infinities; zero and negative amounts pass. The format is checked first,
    // so a call with both arguments bad logs only the format error.
    if (!std::isfinite(revenue)) {
        ArgumentError("The revenue " + Utilities::CompositeFormat::ToText(revenue) +
                      " is not a finite number. Failed to send admob mediation revenue.");
        return;
    }
    Platform::Sdk::Admost::Instance().TrackAdmobRevenue(*code, revenue, placementId, adUnitId);
}

void RegisterAdmostAnalyticsService() {
    AdmostAnalyticsService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::QuintrelModule::Services::Admost
