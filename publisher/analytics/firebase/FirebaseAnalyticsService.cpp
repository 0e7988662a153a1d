/*
 * Starts Firebase analytics behind its bridge, applies the player's consent, and logs game events
 * to the Firebase client. A successful bridge report leads to InitializeInternal, which asks for a
 * user id, records the install source, sets the consents, reports success and then follows consent
 * changes. The event methods all go through Send, which tries Log at once whether or not the
 * service has started. Only when that attempt throws is the event copied and handed to
 * DeferredSend, to be logged again through WhenInitialized.
 */
#include "publisher/analytics/firebase/FirebaseAnalyticsService.h"

#include <exception>
#include <map>
#include <utility>

#include "engine/core/Reflect.h"
#include "publisher/analytics/DeferredSend.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "publisher/bridges/BridgeThreads.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/CompositeFormat.h"
#include "publisher/framework/Extensions.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/TimeoutManager.h"

namespace OrvendellGames::QuintrelModule::Services::Firebase {

using Bridges::BridgeThreads;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Platform::Os::InstallSource;
using Platform::Sdk::ConsentStatus;
using Platform::Sdk::ConsentType;
using Platform::Sdk::Parameter;
using Tinkwell::InitializationResult;
using Utilities::AnalyticsValue;
using Utilities::CompositeFormat;

// SetConsents asks for consent to each of these purpose lists for the Google vendor, one list per
// client consent type. The lists overlap: purpose 1 is in both the ad storage and the ad user data
// list, so one answer can affect two types.
const std::vector<int> FirebaseAnalyticsService::AdStoragePurposes{1};
const std::vector<int> FirebaseAnalyticsService::AdUserDataPurposes{1, 7};
const std::vector<int> FirebaseAnalyticsService::AdPersonalizationPurposes{3, 4};
const std::vector<int> FirebaseAnalyticsService::AnalyticsStoragePurposes{9, 10};

namespace {

const std::string kInitializationContext(Tinkwell::Managers::TimeoutManager::InitializationContext);

// Gives the text of a parameter as the client receives it, after any cast made by
// ValidateExtraParameters, not the value the caller passed.
std::string ValueText(const Parameter& parameter) {
    return std::visit([](const auto& v) { return CompositeFormat::ToText(v); }, parameter.Value);
}

// Anything other than a Yes counts as denied, so consent is granted only on an explicit answer.
ConsentStatus StatusOf(UserResponse answer) {
    return answer == UserResponse::Yes ? ConsentStatus::Granted : ConsentStatus::Denied;
}

}  // namespace

FirebaseAnalyticsService::FirebaseAnalyticsService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))) {}

// Returns a strong handle, or null once the object is gone. Code that stores it in a callback
// first turns it into a weak one, so that waiting callbacks do not keep the service alive.
std::shared_ptr<FirebaseAnalyticsService> FirebaseAnalyticsService::Self() {
    return std::static_pointer_cast<FirebaseAnalyticsService>(Weak().lock());
}

void FirebaseAnalyticsService::RegisterToModule() { Quintrel::RegisterService(Self()); }

// The bridge is a process singleton, so the shared handle never dangles.
std::shared_ptr<Tinkwell::InitializationState> FirebaseAnalyticsService::Bridge() const {
    return _bridge ? _bridge : Bridges::OVFirebaseBridge::Instance().shared_from_this();
}

// ---- start ----

void FirebaseAnalyticsService::Initialize(SetResult setResult) {
    _resultCallback = std::move(setResult);
    auto bridge = Bridge();
    // Read once, so that the logged state and the decision to start the time-out agree even if the
    // bridge changes in between.
    const bool ready = bridge->Ready();
    Logger().Debug(std::string("Firebase ready: ") + (ready ? "True" : "False"));
    // A bridge that is already up needs no time limit. The flag records that a time-out was
    // started, so that OnBridgeReady knows whether there is one to stop.
    if (!ready) {
        StartTimeout(kInitializationContext, true);
        _timeoutStarted = true;
    }
    std::weak_ptr<FirebaseAnalyticsService> weak = Self();
    // WhenReady passes on the bridge's result, failure included, so a failed bridge ends the start
    // without waiting for the time-out.
    bridge->WhenReady([weak](InitializationResult result) {
        // A bridge may report from its client's thread.
        BridgeThreads::OnMain([weak, result] {
            if (auto self = weak.lock()) self->OnBridgeReady(result);
        });
    });
}

// Runs on the main thread with the bridge's result. Clearing the flag means one started time-out
// is stopped once.
void FirebaseAnalyticsService::OnBridgeReady(InitializationResult result) {
    if (_timeoutStarted) {
        StopTimeout(kInitializationContext);
        _timeoutStarted = false;
    }
    if (result != InitializationResult::Initialized) {
        // The reason is set before the callback, so it is already in place when the failure is
        // reported.
        SetFailureReason(Tinkwell::FailureReason::ThirdParty);
        _resultCallback(InitializationResult::FailedToInitialize);
        return;
    }
    InitializeInternal();
}

// The user id and install source steps handle their own errors inside, so a missing device id or
// an unreadable install source does not fail the start. An exception from applying the consents
// does: the handler logs it and reports a third-party failure.
void FirebaseAnalyticsService::InitializeInternal() {
    try {
        SetUserIdFromDeviceId();
        RecordInstallSource();
        // Consent is applied before success is reported, so sends that waited for the start are
        // logged under the player's current choices.
        SetConsents();
        _resultCallback(InitializationResult::Initialized);
        // Subscribes once: a repeated start finds the subscription and does not add a second
        // handler. The current consent was already applied above, so the handler is needed only
        // for later changes.
        if (!_consentSubscription) {
            std::weak_ptr<FirebaseAnalyticsService> weak = Self();
            _consentSubscription = DataUsageConsentManager::AddConsentUpdated([weak] {
                if (auto self = weak.lock()) self->OnConsentUpdated();
            });
        }
    } catch (...) {
        Utilities::Extensions::Log(std::current_exception(), "Error occurred while initializing firebase");
        SetFailureReason(Tinkwell::FailureReason::ThirdParty);
        _resultCallback(InitializationResult::FailedToInitialize);
    }
}

// The id arrives through a callback, so the service can report its start before the user id is
// set. The try block sits inside the callback because the one in InitializeInternal may have been
// left by then.
void FirebaseAnalyticsService::SetUserIdFromDeviceId() {
    std::weak_ptr<FirebaseAnalyticsService> weak = Self();
    BridgeThreads::AskAttributionId([weak](const std::string& id) {
        auto self = weak.lock();
        if (!self) return;
        // An empty id is no user id; setting it would tie every such player to one id.
        if (id.empty()) {
            self->Logger().Warn("The attribution client has no device id; Firebase user id not set");
            return;
        }
        try {
            self->SetUserId(id);
            self->Logger().Debug("Firebase user id set to: " + id);
        } catch (...) {
            self->Logger().Error("Setting the Firebase user id failed", std::current_exception());
        }
    });
}

// Logs where the app was installed from and stores two of those facts as user properties. Every
// exception is caught here, because this information is optional and must not stop the start.
void FirebaseAnalyticsService::RecordInstallSource() {
    try {
        const std::string package = InstallSource::PackageName();
        InstallSourceInfo info;
        // The detailed query is used only from the API level that offers it. Below that level just
        // the installing package is filled in, and the other fields keep their defaults in the log
        // and in the PackageSource property.
        if (InstallSource::ApiLevel() >= InstallSource::kInstallSourceInfoApiLevel)
            info = InstallSource::GetInstallSourceInfo(package);
        else
            info.InstallingPackageName = InstallSource::GetInstallerPackageName(package);
        const std::string source(Platform::Os::ToString(info.Source));
        Logger().Info("Install Source Information:\nInitiating Package Name: " + info.InitiatingPackageName +
                      "\nInstalling Package Name: " + info.InstallingPackageName +
                      "\nOriginating Package Name: " + info.OriginatingPackageName + "\nPackage Source: " + source +
                      "\n");
        SetUserProperty("InstallingPackageName", info.InstallingPackageName);
        SetUserProperty("PackageSource", source);
    } catch (const std::exception& e) {
        // The current exception is passed along with its message; the second handler covers thrown
        // objects that do not derive from std::exception and so have no message to show.
        Logger().Error(std::string("Error while reading the install source: ") + e.what(), std::current_exception());
    } catch (...) {
        Logger().Error("Error while reading the install source", std::current_exception());
    }
}

// ---- consent ----

void FirebaseAnalyticsService::SetConsents() {
    const UserResponse analytics = DataUsageConsentManager::GetConsent(std::string(kAnalyticsTemplateId));
    Client::Instance().SetAnalyticsCollectionEnabled(analytics == UserResponse::Yes);
    Logger().Debug("Firebase analytics collection enabled: " + Engine::EnumToString(analytics));

    const UserResponse analyticsStorage = DataUsageConsentManager::GetConsent(kGoogleVendorId, AnalyticsStoragePurposes);
    const UserResponse adStorage = DataUsageConsentManager::GetConsent(kGoogleVendorId, AdStoragePurposes);
    const UserResponse adUserData = DataUsageConsentManager::GetConsent(kGoogleVendorId, AdUserDataPurposes);
    const UserResponse adPersonalization = DataUsageConsentManager::GetConsent(kGoogleVendorId, AdPersonalizationPurposes);
    // All four types go to the client in one call, so each update states the full set and leaves
    // no type at an earlier answer.
    Client::Instance().SetConsent({{ConsentType::AnalyticsStorage, StatusOf(analyticsStorage)},
                                   {ConsentType::AdStorage, StatusOf(adStorage)},
                                   {ConsentType::AdUserData, StatusOf(adUserData)},
                                   {ConsentType::AdPersonalization, StatusOf(adPersonalization)}});
    Logger().Debug("Firebase consent for analytics storage: " + Engine::EnumToString(analyticsStorage));
    Logger().Debug("Firebase consent for ad storage: " + Engine::EnumToString(adStorage));
    Logger().Debug("Firebase consent for ad user data: " + Engine::EnumToString(adUserData));
    Logger().Debug("Firebase consent for ad personalization: " + Engine::EnumToString(adPersonalization));
}

// A throw here would stop the consent event before the other partners have heard it.
void FirebaseAnalyticsService::OnConsentUpdated() {
    try {
        SetConsents();
    } catch (...) {
        Logger().Error("Error occurred while applying the updated consent to firebase", std::current_exception());
    }
}

// ---- client pass-through ----

void FirebaseAnalyticsService::SetUserId(const std::string& userId) { Client::Instance().SetUserId(userId); }

void FirebaseAnalyticsService::SetUserProperty(const std::string& property, const std::string& value) {
    Client::Instance().SetUserProperty(property, value);
}

Engine::Task<std::string> FirebaseAnalyticsService::GetFirebaseAnalyticsInstanceIdAsync() {
    return Client::Instance().GetAnalyticsInstanceIdAsync();
}

// ---- sends ----

void FirebaseAnalyticsService::ValidateExtraParameters(EventParameters extraParameters, Parameters& out,
                                                       std::string* description, Utilities::ILog& log) {
    if (!extraParameters) return;
    using Kind = AnalyticsValue::Kind;
    for (const auto& [name, value] : *extraParameters) {
        switch (value.GetKind()) {
            // The client's integers are 64-bit, so an int is widened without loss.
            case Kind::Int32: out.emplace_back(name, int64_t{*value.Get<int32_t>()}); break;
            // Widening keeps the float's exact value, which can show more digits than the caller
            // wrote: 0.1f becomes about 0.100000001490116.
            case Kind::Float: out.emplace_back(name, double{*value.Get<float>()}); break;
            case Kind::Int64: out.emplace_back(name, *value.Get<int64_t>()); break;
            case Kind::String: out.emplace_back(name, *value.Get<std::string>()); break;
            case Kind::Double: out.emplace_back(name, *value.Get<double>()); break;
            case Kind::UInt64:
                if (log.IsWarnEnabled()) log.Warn("Parameter " + name + " is ulong. Casted to long");
                // Values up to 9223372036854775807 keep their meaning; larger ones turn negative,
                // so the highest ulong is sent as -1.
                out.emplace_back(name, static_cast<int64_t>(*value.Get<uint64_t>()));
                break;
            case Kind::UInt32:
                if (log.IsWarnEnabled()) log.Warn("Parameter " + name + " is uint. Casted to int");
                // Goes through a 32-bit signed integer first, as the warning says, so values above
                // 2147483647 turn negative: 3000000000 is sent as -1294967296.
                out.emplace_back(name, int64_t{static_cast<int32_t>(*value.Get<uint32_t>())});
                break;
            default:
                log.Error("Parameter " + name + " isn't int, float, long, double or string. Thus it won't be sent");
                // Skips the description line below as well. Nothing was appended for this value,
                // so out.back() would be an earlier parameter, or would not exist at all.
                continue;
        }
        if (description) *description += "[" + name + ", " + ValueText(out.back()) + "]\n";
    }
}

// Makes one attempt to log the event and lets a client exception through, which Send relies on to
// know that it must defer. `fixed` holds the event's own parameters and is only read, so the
// caller can still use it after a throw.
void FirebaseAnalyticsService::Log(std::string_view operation, const std::string& eventName, const Parameters& fixed,
                                   EventParameters extraParameters, bool plainWithoutExtra) {
    // Read once, so that the description is built exactly when the debug line at the end will be
    // written.
    const bool debug = Logger().IsDebugEnabled();
    // With no parameters of either sort, the events that ask for it use the client's call that
    // takes only a name. A null set and an empty one are treated alike.
    if (plainWithoutExtra && fixed.empty() && (!extraParameters || extraParameters->Count() == 0)) {
        Client::Instance().LogEvent(eventName);
        if (debug) Logger().Debug(std::string(operation) + " (" + eventName + ")");
        return;
    }
    Parameters parameters;
    // Room for the largest possible result; unsupported extras are dropped later, so the list may
    // end up shorter.
    parameters.reserve(fixed.size() + (extraParameters ? extraParameters->Count() : 0));
    std::string description;
    if (debug) {
        description = "Parameters:\n";
        for (const Parameter& p : fixed) description += p.Name + ": " + ValueText(p) + "\n";
    }
    // The event's own parameters come first and the extras follow, in the list as in the
    // description.
    parameters.insert(parameters.end(), fixed.begin(), fixed.end());
    ValidateExtraParameters(extraParameters, parameters, debug ? &description : nullptr, Logger());
    Client::Instance().LogEvent(eventName, parameters);
    // Written after the client call, so an attempt that threw leaves no debug line claiming that
    // the event was sent.
    if (debug) Logger().Debug(std::string(operation) + " (" + eventName + "\n" + description + ")");
}

// Builds the warning for a deferred event. For SendCustom with the event "boss" it reads
// "SendCustom (boss) produced an exception, sending WhenInitialized"; without an event name the
// bracketed part is left out.
std::string FirebaseAnalyticsService::Warning::Text() const {
    return std::string(Method) + (EventName ? " (" + *EventName + ")" : std::string()) +
           " produced an exception, sending WhenInitialized";
}

void FirebaseAnalyticsService::Send(std::string_view operation, Warning warning, const std::string& eventName,
                                    Parameters fixed, EventParameters extraParameters, bool plainWithoutExtra) {
    // Readiness is not checked: the client's exception is the only sign used that the event has to
    // wait. An event sent before the service has started is therefore logged at once if the client
    // accepts it.
    try {
        Log(operation, eventName, fixed, extraParameters, plainWithoutExtra);
        return;
    } catch (...) {
        std::weak_ptr<FirebaseAnalyticsService> weak = Self();
        // The warning text is built here and not later, because it may point at the caller's event
        // name, which need not exist when the deferred callback runs.
        DeferredSend::Defer(
            _logger, std::string(operation), warning.Text(), std::current_exception(),
            [weak](std::function<void()> callback, const std::string& methodName) {
                // If the service is gone by now, the callback is dropped and the event with it.
                if (auto self = weak.lock()) self->WhenInitialized(std::move(callback), methodName);
            },
            [weak, operation = std::string(operation), eventName, fixed = std::move(fixed),
             extra = extraParameters.Copy(), plainWithoutExtra] {
                if (auto self = weak.lock())
                    self->Log(operation, eventName, fixed, EventParameters::Of(extra), plainWithoutExtra);
            });
    }
}

// Sends the token configured for the event, not the name the game uses. The original name is kept
// for the warning, so that a deferred event can be recognised in the log by the name its caller
// wrote.
void FirebaseAnalyticsService::SendCustom(const std::string& eventName, EventParameters parameters) {
    if (eventName.empty()) {
        Logger().Error("EventName is invalid: Empty");
        return;
    }
    const std::string token = QuintrelUtility::GetToken<IFirebaseAnalyticsService>(eventName);
    // A configured entry without a token would reach the back end as an event without a name.
    if (token.empty()) {
        Logger().Error("The token of event " + eventName + " is empty; nothing is sent");
        return;
    }
    Send("SendCustom", {"SendCustom", &eventName}, token, {}, parameters);
}

// The last argument allows the name-only client call when there are no extras; the tutorial events
// do the same. Events with parameters of their own leave it at its default.
void FirebaseAnalyticsService::SendAppOpen(EventParameters extraParameters) {
    Send("SendAppOpen", {"SendAppOpen"}, Client::EventAppOpen, {},
         extraParameters, true);
}

void FirebaseAnalyticsService::SendAdImpression(double revenue, const std::string& networkName,
                                                const std::string& adUnitId, const std::string& adFormat,
                                                const std::string& sdkSource, const std::string& currency,
                                                EventParameters extraParameters) {
    // The first name labels the debug line and the deferred call, and the second appears only in
    // the exception warning, so the two differ in the logs for the same event.
    Send("SendAdImpression", {"SendAdImpressionInternal"},
         Client::EventAdImpression,
         {{Client::ParameterAdPlatform, sdkSource},
          {Client::ParameterAdSource, networkName},
          {Client::ParameterAdUnitName, adUnitId},
          {Client::ParameterAdFormat, adFormat},
          {Client::ParameterValue, revenue},
          {Client::ParameterCurrency, currency}},
         extraParameters);
}

// The integer and double forms send alike.
template <class Amount>
void FirebaseAnalyticsService::SendEarn(const std::string& currency, Amount amount, EventParameters extraParameters) {
    Send("SendEarnVirtualCurrency", {"SendEarnVirtualCurrencyInternal"},
         Client::EventEarnVirtualCurrency,
         {{Client::ParameterVirtualCurrencyName, currency}, {Client::ParameterValue, amount}}, extraParameters);
}

void FirebaseAnalyticsService::SendEarnVirtualCurrency(const std::string& currency, int64_t amount,
                                                       EventParameters extraParameters) {
    SendEarn(currency, amount, extraParameters);
}

void FirebaseAnalyticsService::SendEarnVirtualCurrency(const std::string& currency, double amount,
                                                       EventParameters extraParameters) {
    SendEarn(currency, amount, extraParameters);
}

void FirebaseAnalyticsService::SendLevelStart(const std::string& levelName, EventParameters extraParameters) {
    Send("SendLevelStart", {"SendLevelStartInternal"},
         Client::EventLevelStart, {{Client::ParameterLevelName, levelName}}, extraParameters);
}

void FirebaseAnalyticsService::SendLevelEnd(const std::string& levelName, bool success,
                                            EventParameters extraParameters) {
    Send("SendLevelEnd", {"SendLevelEndInternal"}, Client::EventLevelEnd,
         {{Client::ParameterLevelName, levelName}, {Client::ParameterSuccess, success ? "True" : "False"}},
         extraParameters);
}

// Sends the same event as the overload with a character, only without the character parameter; no
// empty placeholder is sent for it.
void FirebaseAnalyticsService::SendLevelUp(int64_t level, EventParameters extraParameters) {
    Send("SendLevelUp", {"SendLevelUpInternal"}, Client::EventLevelUp,
         {{Client::ParameterLevel, level}}, extraParameters);
}

void FirebaseAnalyticsService::SendLevelUp(int64_t level, const std::string& character,
                                           EventParameters extraParameters) {
    Send("SendLevelUp", {"SendLevelUpInternal"}, Client::EventLevelUp,
         {{Client::ParameterLevel, level}, {Client::ParameterCharacter, character}}, extraParameters);
}

void FirebaseAnalyticsService::SendScreenView(const std::string& screenClass, const std::string& screenName,
                                              EventParameters extraParameters) {
    Send("SendScreenView", {"SendScreenViewInternal"},
         Client::EventScreenView, {{Client::ParameterScreenName, screenName}, {Client::ParameterScreenClass, screenClass}},
         extraParameters);
}

template <class Amount>
void FirebaseAnalyticsService::SendSpend(const std::string& currency, const std::string& itemName, Amount amount,
                                         EventParameters extraParameters) {
    Send("SendSpendVirtualCurrency", {"SendSpendVirtualCurrencyInternal"},
         Client::EventSpendVirtualCurrency,
         {{Client::ParameterItemName, itemName},
          {Client::ParameterVirtualCurrencyName, currency},
          {Client::ParameterValue, amount}},
         extraParameters);
}

void FirebaseAnalyticsService::SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                                        int64_t amount, EventParameters extraParameters) {
    SendSpend(currency, itemName, amount, extraParameters);
}

void FirebaseAnalyticsService::SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName,
                                                        double amount, EventParameters extraParameters) {
    SendSpend(currency, itemName, amount, extraParameters);
}

void FirebaseAnalyticsService::SendTutorialBegin(EventParameters extraParameters) {
    Send("SendTutorialBegin", {"SendTutorialBeginInternal"},
         Client::EventTutorialBegin, {}, extraParameters, true);
}

// The client's name for this event is tutorial complete, though the method and its log lines say
// end.
void FirebaseAnalyticsService::SendTutorialEnd(EventParameters extraParameters) {
    Send("SendTutorialEnd", {"SendTutorialEndInternal"},
         Client::EventTutorialComplete, {}, extraParameters, true);
}

// Passes no load phase, so the hook runs in the default phase of RegisterHooks, unlike the Admost
// and Facebook services, which name BeforeSceneLoad.
void RegisterFirebaseAnalyticsService() { FirebaseAnalyticsService::RegisterHooks(); }

}  // namespace OrvendellGames::QuintrelModule::Services::Firebase
