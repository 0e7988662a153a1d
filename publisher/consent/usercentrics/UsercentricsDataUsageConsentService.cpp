/*
 * Starts the Usercentrics client, keeps what it reports and passes consent changes on to
 * listeners. Initialize checks the preconditions and InitializeInternal starts the client, whose
 * ready callback runs ReadySequence: it takes the status, waits for the TCF data, lets FinishStart
 * subscribe to updates and then reports success. Later updates replace the stored strings and the
 * consent map before the update event is raised. Callbacks given to the client hold the service
 * weakly, so they must lock it before use.
 */
#include "publisher/consent/usercentrics/UsercentricsDataUsageConsentService.h"

#include <utility>

#include "engine/core/Application.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/OVUtility.h"

namespace OrvendellGames::DataUsageConsent::Services::Usercentrics {
namespace {

using Platform::Sdk::UsercentricsConsents;
using Platform::Sdk::UsercentricsVariant;
using Tinkwell::InitializationResult;

Platform::Sdk::Usercentrics& Client() {
    return Platform::Sdk::Usercentrics::Instance();
}

// Indented as the platform's own logs show its records.
std::string Indented(const nlohmann::json& value) {
    return value.dump(2);
}

// Variants other than these two count as Safe, which differs from having no CMP data at all:
// TakeStatus then sets no area.
Area AreaOf(UsercentricsVariant variant) {
    switch (variant) {
        case UsercentricsVariant::CCPA:
            return Area::California;
        case UsercentricsVariant::TCF:
            return Area::EuropeEconomicArea;
        default:
            return Area::Safe;
    }
}

}  // namespace

// Shared between ReadySequence and the TCF callback, so the callback still has a flag to write to
// if it arrives after the coroutine has ended.
struct UsercentricsDataUsageConsentService::TcfWait {
    bool Obtained = false;
};

UsercentricsDataUsageConsentService::UsercentricsDataUsageConsentService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))) {}

// The client's handlers hold the service weakly, so they go quiet with it; a pending TCF check ends.
UsercentricsDataUsageConsentService::~UsercentricsDataUsageConsentService() {
    _alive->Cancel();
}

void UsercentricsDataUsageConsentService::RegisterToModule() {
    DataUsageConsentManager::RegisterService(Self().lock());
}

// Loaded on first use and then kept. While loading yields null, each call tries again. The service
// keeps ownership of the returned object.
const UsercentricsDataUsageConsentServiceConfig* UsercentricsDataUsageConsentService::ServiceConfig() const {
    if (!_serviceConfig)
        _serviceConfig =
            Tinkwell::Utilities::OVUtility::LoadConfig<UsercentricsDataUsageConsentServiceConfig>();
    return _serviceConfig.get();
}

Engine::EventToken UsercentricsDataUsageConsentService::AddBasicConsentFormClosed(Handler handler) {
    return _basicConsentFormClosed.Add(std::move(handler));
}
void UsercentricsDataUsageConsentService::RemoveBasicConsentFormClosed(Engine::EventToken token) {
    _basicConsentFormClosed.Remove(token);
}
Engine::EventToken UsercentricsDataUsageConsentService::AddAdvancedConsentFormClosed(Handler handler) {
    return _advancedConsentFormClosed.Add(std::move(handler));
}
void UsercentricsDataUsageConsentService::RemoveAdvancedConsentFormClosed(Engine::EventToken token) {
    _advancedConsentFormClosed.Remove(token);
}
Engine::EventToken UsercentricsDataUsageConsentService::AddConsentUpdated(Handler handler) {
    return _consentUpdated.Add(std::move(handler));
}
void UsercentricsDataUsageConsentService::RemoveConsentUpdated(Engine::EventToken token) {
    _consentUpdated.Remove(token);
}

// The result callback is stored first because Fail reports through it. The first failed check
// decides the reason: an editor without a network reports NoInternet, not InEditor.
void UsercentricsDataUsageConsentService::Initialize(SetResult setResult) {
    _initEvent = std::move(setResult);
    if (Tinkwell::Managers::InternetConnectionManager::NetworkReachability() ==
        Tinkwell::Managers::Reachability::NotReachable)
        Fail(Tinkwell::FailureReason::NoInternet);
    else if (!ServiceConfig())
        Fail(Tinkwell::FailureReason::InvalidConfig);
    else if (Engine::Application::isEditor)
        Fail(Tinkwell::FailureReason::InEditor);
    else
        InitializeInternal();
}

void UsercentricsDataUsageConsentService::Report(InitializationResult result) {
    if (_initEvent) _initEvent(result);
}

// The reason is set before the result is reported, so whoever receives the failure can already
// read it.
void UsercentricsDataUsageConsentService::Fail(Tinkwell::FailureReason reason) {
    SetFailureReason(reason);
    Report(InitializationResult::FailedToInitialize);
}

void UsercentricsDataUsageConsentService::FailWithException(std::exception_ptr error) {
    Logger().Fatal("Error occurred while initializing Usercentrics", error);
    Fail(Tinkwell::FailureReason::ThirdParty);
}

// Relies on Initialize having found a configuration, since the pointer is dereferenced unchecked.
void UsercentricsDataUsageConsentService::InitializeInternal() {
    const UsercentricsDataUsageConsentServiceConfig& config = *ServiceConfig();
    auto weak = Self();
    // An exception from any of these client calls ends the start as a ThirdParty failure instead
    // of leaving the caller without a result.
    try {
        Platform::Sdk::Usercentrics& client = Client();
        client.SetObjectName("Usercentrics");
        client.SetRulesetID(config.RulesetID());
        client.SetSettingsID(config.SettingsID());
        client.SetOptions(config.Options);
        client.Initialize(
            [weak](const Platform::Sdk::UsercentricsReadyStatus& status) { ReadySequence(weak, status); },
            [weak](const std::string& message) {
                auto self = weak.lock();
                if (!self) return;
                self->Logger().Error(message);
                self->Fail(Tinkwell::FailureReason::ThirdParty);
            });
    } catch (...) {
        FailWithException(std::current_exception());
    }
}

// Missing parts of the status have defaults: no location gives empty country and region codes, and
// no geolocation ruleset means consent is not required here.
void UsercentricsDataUsageConsentService::TakeStatus(const Platform::Sdk::UsercentricsReadyStatus& status) {
    _shouldCollectConsent = status.shouldCollectConsent;
    _countryCode = status.location ? status.location->countryCode : std::string();
    _regionCode = status.location ? status.location->regionCode : std::string();
    _isConsentRequiredInThisLocation =
        status.geolocationRuleset && status.geolocationRuleset->bannerRequiredAtLocation;
    Logger().DebugFormat("Consent required: {0}", _shouldCollectConsent);
    Logger().DebugFormat("Consent required in this location: {0}", _isConsentRequiredInThisLocation);
    Logger().Debug("Country code: " + _countryCode);
    Logger().Debug("Region code: " + _regionCode);

    // Missing CMP data does not fail the start; the area keeps the value it had.
    if (auto cmp = Client().GetCmpData()) {
        _currentArea = AreaOf(cmp->activeVariant);
    } else {
        Logger().Warn("CMP Data is null");
    }
    Logger().Debug("Current area: " +
                   (_currentArea ? Engine::EnumToString(*_currentArea) : std::string("Unknown")));
}

// If consents are applied here, the update event is raised before ReadySequence reports
// Initialized, so listeners must cope with hearing it during the start.
void UsercentricsDataUsageConsentService::FinishStart(const Platform::Sdk::UsercentricsReadyStatus& status) {
    if (auto ac = Client().GetAdditionalConsentModeData()) _acString = ac->acString;
    if (auto usp = Client().GetUSPData()) _uspString = usp->uspString;
    // Consent law applies and the platform already holds an answer: the manager gets it now.
    if (!_shouldCollectConsent && _isConsentRequiredInThisLocation) ApplyConsents(status.consents);
    auto weak = Self();
    // Subscribing comes after the start status is applied, so an update delivered right away
    // cannot be overwritten by the older consents.
    Client().SubscribeOnConsentUpdated([weak](const Platform::Sdk::UsercentricsConsentUpdatedEvent& event) {
        if (auto self = weak.lock()) self->OnConsentUpdated(event);
    });
    Client().SubscribeOnConsentMediation([weak](const Platform::Sdk::ConsentMediationEvent& event) {
        if (auto self = weak.lock()) self->OnConsentMediation(event);
    });
}

// The status is taken by value because the coroutine outlives the callback that passes it; a
// reference could dangle after the first wait. The service is locked only between waits, so a
// pending start does not keep it alive.
Engine::Task<> UsercentricsDataUsageConsentService::ReadySequence(
    std::weak_ptr<UsercentricsDataUsageConsentService> weak, Platform::Sdk::UsercentricsReadyStatus status) {
    auto wait = std::make_shared<TcfWait>();
    Engine::CancellationToken alive;
    {
        auto self = weak.lock();
        if (!self) co_return;
        try {
            self->TakeStatus(status);
            // The flag is set even when the service is gone, while the string is stored only if it
            // still exists. An answer given during this call makes the loop below end before its
            // first delay.
            Client().GetTCFData([weak, wait](const Platform::Sdk::TCFData& data) {
                wait->Obtained = true;
                if (auto s = weak.lock()) s->_tcString = data.tcString;
            });
        } catch (...) {
            self->FailWithException(std::current_exception());
            co_return;
        }
        alive = self->_alive->Token();
    }
    while (!wait->Obtained) {
        try {
            // The destructor cancels this token, which ends the delay with the exception caught
            // below; nothing is reported then, as the service is going away.
            co_await Engine::Delay(kTcfPollSeconds, alive);
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        } catch (...) {
            if (auto self = weak.lock()) self->FailWithException(std::current_exception());
            co_return;
        }
        auto self = weak.lock();
        // Unbounded, but not past the start: a time-out or a reset has ended it.
        if (!self || self->State().Value() != InitializationResult::Initializing) co_return;
    }
    auto self = weak.lock();
    if (!self) co_return;
    try {
        self->FinishStart(status);
    } catch (...) {
        self->FailWithException(std::current_exception());
        co_return;
    }
    // Reported last, so whoever waits for readiness finds the strings, the area and any stored
    // consents in place.
    self->Report(InitializationResult::Initialized);
}

// The map is rebuilt, not merged: after A=true, B=false, an update holding only A=false leaves no
// entry for B. Absent consents leave the map empty, and the event is still raised.
void UsercentricsDataUsageConsentService::ApplyConsents(const std::optional<UsercentricsConsents>& consents) {
    _consentMap = ConsentMapType();
    if (consents)
        for (const auto& consent : *consents) _consentMap[consent.templateId] = consent.status;
    _consentUpdated.Raise();
    LogConsents(consents);
}

void UsercentricsDataUsageConsentService::LogConsents(const std::optional<UsercentricsConsents>& consents) {
    if (!consents) {
        Logger().Debug("Consents are null");
        return;
    }
    if (consents->empty()) {
        Logger().Debug("Consents are empty");
        return;
    }
    Logger().DebugFormat("Consents ({0}):", static_cast<int64_t>(consents->size()));
    // Leaving here spares the JSON conversion of each consent when debug output is off.
    if (!Logger().IsDebugEnabled()) return;
    for (const auto& consent : *consents) Logger().Debug(Indented(Platform::Sdk::ToJson(consent)));
}

// The strings are stored before ApplyConsents raises the event, so a handler reads strings and map
// from the same update. A string missing from the event clears the earlier one, although the log
// shows it as "null".
void UsercentricsDataUsageConsentService::OnConsentUpdated(
    const Platform::Sdk::UsercentricsConsentUpdatedEvent& event) {
    Logger().Debug("Controller ID: " + event.controllerId);
    Logger().Debug("TC String: " + event.tcString.value_or("null"));
    Logger().Debug("AC String: " + event.acString.value_or("null"));
    Logger().Debug("USP String: " + event.uspString.value_or("null"));
    _tcString = event.tcString.value_or("");
    _acString = event.acString.value_or("");
    _uspString = event.uspString.value_or("");
    ApplyConsents(event.consents);
}

// Mediation events are only logged; they change neither the consent map nor the strings.
void UsercentricsDataUsageConsentService::OnConsentMediation(
    const Platform::Sdk::ConsentMediationEvent& event) {
    if (event.applied && Logger().IsDebugEnabled())
        Logger().Debug("Consent mediation event: " + Indented(Platform::Sdk::ToJson(event)));
}

// The call runs before this returns, which is why callers may capture locals by reference in it.
// The result only tells whether the call threw; what a client callback does after that is not
// covered.
bool UsercentricsDataUsageConsentService::Guarded(const char* what, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (...) {
        Logger().Error(std::string("Error occurred while ") + what, std::current_exception());
        return false;
    }
}

// The closed event comes from the client's callback once the form is dismissed, or from within
// this method if opening throws, so a caller must add its handler beforehand.
void UsercentricsDataUsageConsentService::ShowBasicConsentForm() {
    Logger().Debug("Showing first layer...");
    auto weak = Self();
    const bool shown = Guarded("showing the first layer", [&] {
        Client().ShowFirstLayer([weak](const Platform::Sdk::UsercentricsConsentUserResponse&) {
            auto self = weak.lock();
            if (!self) return;
            self->Logger().Debug("First layer closed.");
            self->_basicConsentFormClosed.Raise();
        });
    });
    // Whoever waits for the form to close goes on when it could not open.
    if (!shown) _basicConsentFormClosed.Raise();
}

// The status bar colour and the back button follow the configured options, while full screen is
// fixed here.
Platform::Sdk::BannerSettings UsercentricsDataUsageConsentService::SecondLayerSettings(
    const Platform::Sdk::UsercentricsOptions& options) {
    Platform::Sdk::GeneralStyleSettings general;
    general.androidWindowFullscreen = true;
    general.androidStatusBarColor = options.Android.StatusBarColor;
    general.androidDisableSystemBackButton = options.Android.DisableSystemBackButton;
    Platform::Sdk::BannerSettings settings;
    settings.generalStyleSettings = general;
    settings.secondLayerStyleSettings = Platform::Sdk::SecondLayerStyleSettings{true};
    return settings;
}

void UsercentricsDataUsageConsentService::ShowAdvancedConsentForm() {
    Logger().Debug("Showing second layer...");
    const auto* config = ServiceConfig();
    // Without a configuration the default options are used, so the second layer can still be
    // shown.
    const auto settings =
        SecondLayerSettings(config ? config->Options : Platform::Sdk::UsercentricsOptions{});
    auto weak = Self();
    const bool shown = Guarded("showing the second layer", [&] {
        Client().ShowSecondLayer(settings, [weak](const Platform::Sdk::UsercentricsConsentUserResponse&) {
            auto self = weak.lock();
            if (!self) return;
            self->Logger().Debug("Second layer closed.");
            self->_advancedConsentFormClosed.Raise();
        });
    });
    if (!shown) _advancedConsentFormClosed.Raise();
}

// The data arrives through a callback, hence the weak pointer. It is only logged; the stored TC
// string stays as it is.
void UsercentricsDataUsageConsentService::LogTCFData() {
    auto weak = Self();
    Guarded("reading the TCF data", [&] {
        Client().GetTCFData([weak](const Platform::Sdk::TCFData& data) {
            auto self = weak.lock();
            if (!self) return;
            self->Logger().Debug("TCF Data:");
            self->Logger().Debug(Indented(Platform::Sdk::ToJson(data)));
        });
    });
}

// Read directly, without a callback; when the client has no data, nothing is logged.
void UsercentricsDataUsageConsentService::LogACData() {
    Guarded("reading the AC data", [&] {
        if (auto data = Client().GetAdditionalConsentModeData()) {
            Logger().Debug("AC Data:");
            Logger().Debug(Indented(Platform::Sdk::ToJson(*data)));
        }
    });
}

// Logs what the client holds now, which need not match the string stored at the last update.
void UsercentricsDataUsageConsentService::LogUSPData() {
    Guarded("reading the USP data", [&] {
        if (auto data = Client().GetUSPData()) {
            Logger().Debug("USP Data:");
            Logger().Debug(Indented(Platform::Sdk::ToJson(*data)));
        }
    });
}

void RegisterUsercentricsDataUsageConsent() {
    UsercentricsDataUsageConsentService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::DataUsageConsent::Services::Usercentrics
