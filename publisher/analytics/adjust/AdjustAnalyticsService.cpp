/*
 * Connects the Adjust client to the analytics module. Initialize checks the configuration, starts
 * the client, hands it the consent answers and follows deep links, pause, reachability and later
 * consent changes. Public sends go through WhenStarted or its ready-made shortcut, so events
 * raised before the start wait, and RunSend keeps their exceptions from the game. Reports from the
 * client come back through delegates; attribution is stored under a lock, then passed to the main
 * thread to be saved and copied to Firebase. Callbacks capture the service weakly, so none of them
 * extends its life.
 */
#include "publisher/analytics/adjust/AdjustAnalyticsService.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Reflect.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/sdk/facebook/Facebook.h"
#include "publisher/analytics/IDeviceTokenSource.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "publisher/analytics/adjust/AttributionInfo.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/MainThreadDispatcher.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/PauseStateManager.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::QuintrelModule::Services::Adjust {

using DataUsageConsent::Area;
using DataUsageConsent::DataUsageConsentManager;
using DataUsageConsent::UserResponse;
using Platform::Sdk::AdjustAttribution;
using Tinkwell::InitializationResult;
using Tinkwell::Managers::InternetConnectionManager;
using Tinkwell::Managers::PauseStateManager;
using Tinkwell::Managers::Reachability;

// This list and AdUserDataPurposes are the purposes SetConsentSettings asks about for the Google
// vendor.
const std::vector<int> AdjustAnalyticsService::AdPersonalizationPurposes{3, 4};
const std::vector<int> AdjustAnalyticsService::AdUserDataPurposes{1, 7};
const std::vector<int> AdjustAnalyticsService::AdStoragePurposes{1};
const std::vector<int> AdjustAnalyticsService::AnalyticsStoragePurposes{9, 10};

namespace {

// What the service keeps for the process: the configuration and the last attribution. The
// attribution is written on the client's thread and read on the main thread.
struct Statics {
    // Kept apart from Config because null is a valid outcome of loading: it is remembered, and the
    // asset is not looked for again on each call.
    bool ConfigLoaded = false;
    std::shared_ptr<AdjustAnalyticsServiceConfig> Config;
    std::mutex AttributionMutex;
    // Never null. GetAttribution recognises "no record yet" by comparing with this very instance.
    std::shared_ptr<const IAttributionInfo> Attribution = NullAttribution::Instance();
};

// The struct holds a mutex and so cannot be assigned a fresh value; a reset deletes it, and the
// next call builds a new one. References into it must not be kept across a reset.
Statics& S() {
    static Statics* statics = nullptr;
    static const bool registered = (Tinkwell::ResetRegistry::Add([] {
                                        delete statics;
                                        statics = nullptr;
                                    }),
                                    true);
    (void)registered;
    if (!statics) statics = new Statics();
    return *statics;
}

// Runs fn on the main thread: at once when already there.
void OnMain(std::function<void()> fn) {
    // From another thread this returns before fn has run, so fn must own what it uses and the
    // caller cannot rely on its effects.
    if (Engine::MainThreadQueue::IsMainThread())
        fn();
    else
        Tinkwell::Utilities::MainThreadDispatcher::Enqueue(std::move(fn));
}

// An empty text counts as blank, since all_of is true for an empty range. The unsigned char
// matters: passing a negative char to isspace is undefined.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Bool(bool value) {
    return value ? "True" : "False";
}

// The present members of a report, one line each, with their labels.
template <class Report>
void LogCommon(Utilities::ILog& log, const Report& report) {
    if (report.Message) log.Debug("Message: " + *report.Message);
    if (report.Timestamp) log.Debug("Timestamp: " + *report.Timestamp);
    if (report.Adid) log.Debug("Adid: " + *report.Adid);
}

// OnEventFailure passes its report here too, so the failure type must stay usable as an
// AdjustEventSuccess. WillRetry is not part of this view and is logged by the caller.
void LogEventMembers(Utilities::ILog& log, const Platform::Sdk::AdjustEventSuccess& report) {
    LogCommon(log, report);
    if (report.EventToken) log.Debug("EventToken: " + *report.EventToken);
    if (report.CallbackId) log.Debug("CallbackId: " + *report.CallbackId);
    if (report.JsonResponse) log.Debug("JsonResponse: " + *report.JsonResponse);
}

}  // namespace

AdjustAnalyticsService::AdjustAnalyticsService()
    : _logger(Utilities::LogManager::GetLogger(std::string(kLoggerName))) {}

// Null once the service is gone. The cast is unchecked, so whatever Weak() holds must really be an
// AdjustAnalyticsService.
std::shared_ptr<AdjustAnalyticsService> AdjustAnalyticsService::Self() {
    return std::static_pointer_cast<AdjustAnalyticsService>(Weak().lock());
}

void AdjustAnalyticsService::RegisterToModule() {
    Quintrel::RegisterService(Self());
}

// The asset is read on first use and then shared. Null means there is no configuration, and each
// caller has to test for it.
std::shared_ptr<AdjustAnalyticsServiceConfig> AdjustAnalyticsService::ServiceConfig() {
    if (!S().ConfigLoaded) {
        S().Config = Tinkwell::Utilities::OVUtility::LoadConfig<AdjustAnalyticsServiceConfig>();
        S().ConfigLoaded = true;
    }
    return S().Config;
}

// Counts as loaded even when given null, so the asset is not read afterwards. The client's
// settings are taken during Initialize, so a configuration set later reaches only the code that
// asks ServiceConfig again, such as the consent and deep link steps.
void AdjustAnalyticsService::UseConfig(std::shared_ptr<AdjustAnalyticsServiceConfig> config) {
    S().Config = std::move(config);
    S().ConfigLoaded = true;
}

std::shared_ptr<const IAttributionInfo> AdjustAnalyticsService::CurrentAttribution() {
    // The pointer is copied under the lock; the caller then owns a reference that a later
    // attribution change does not disturb.
    std::lock_guard lock(S().AttributionMutex);
    return S().Attribution;
}

void AdjustAnalyticsService::SetCurrentAttribution(std::shared_ptr<const IAttributionInfo> attribution) {
    if (!attribution) return;  // the placeholder stays until a real record
    std::lock_guard lock(S().AttributionMutex);
    S().Attribution = std::move(attribution);
}

// ---- start ----

void AdjustAnalyticsService::Initialize(SetResult setResult) {
    _setResult = std::move(setResult);
    auto config = ServiceConfig();
    // Without an app token nothing is subscribed and the client is not started. The failure reason
    // is set before the callback, so it is in place when the result is heard.
    if (!config || config->AppToken().empty()) {
        Logger().Error(config ? "App Token is invalid." : "Config is null");
        SetFailureReason(Tinkwell::FailureReason::InvalidConfig);
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    try {
        // Any throw in these steps makes the whole start a failure. Subscriptions made before the
        // throw stay, which is one reason each of them is guarded against being added twice. The
        // offline switch comes last, after the client has been started.
        SubscribeToDeepLinks();
        Client::Instance().Start(ClientConfig(*config));
        SendPushToken();
        SetConsentSettings();
        SubscribeToPause();
        SubscribeToReachability();
    } catch (...) {
        Logger().Error("Error occurred while initializing adjust", std::current_exception());
        SetFailureReason(Tinkwell::FailureReason::ThirdParty);
        _setResult(InitializationResult::FailedToInitialize);
        return;
    }
    // Reported before the follow-up work below, which therefore has no influence on the result.
    _setResult(InitializationResult::Initialized);
    // The current answers were applied during the start, so this subscription is for later
    // changes. The guard keeps a repeated start from applying each update twice.
    if (!_consentSubscription) {
        std::weak_ptr<AdjustAnalyticsService> weak = Self();
        _consentSubscription = DataUsageConsentManager::AddConsentUpdated([weak] {
            auto self = weak.lock();
            if (!self) return;
            // A throw here would stop the consent event before the other partners have heard it.
            try {
                self->SetConsentSettings();
            } catch (...) {
                self->Logger().Error("Error occurred while applying the updated consent to adjust",
                                     std::current_exception());
            }
        });
    }
    // Covers a tracker saved by an earlier run; one that arrives during this run is passed on by
    // StoreTracker.
    CopyStoredTrackerToFirebase();
}

void AdjustAnalyticsService::SubscribeToDeepLinks() {
    // The subscriptions hold the service weakly: one that is gone (tests) does nothing.
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    if (!_deepLinkSubscription)
        _deepLinkSubscription = Engine::Application::deepLinkActivated.Add([weak](std::string url) {
            if (weak.lock() && !url.empty()) Client::Instance().ProcessDeeplink(url);
        });
    // A link that launched the app may have arrived before the subscription existed, so it is read
    // from absoluteURL as well. This part is not guarded and runs on each start.
    if (!Engine::Application::absoluteURL.empty())
        Client::Instance().ProcessDeeplink(Engine::Application::absoluteURL);
}

Platform::Sdk::AdjustConfig AdjustAnalyticsService::ClientConfig(const AdjustAnalyticsServiceConfig& config) {
    Platform::Sdk::AdjustConfig c;
    c.AppToken = config.AppToken();
    c.Environment = config.Environment;
    // Suppress needs this separate permission beside the level itself, so the two are derived from
    // the same setting and cannot disagree.
    c.AllowSuppressLogLevel = config.AdjustLogLevel == Platform::Sdk::AdjustLogLevel::Suppress;
    c.LogLevel = config.AdjustLogLevel;
    c.SendInBackground = config.sendInBackground;
    c.LaunchDeferredDeeplink = config.launchDeferredDeeplink;
    c.DefaultTracker = config.defaultTracker;
    c.NeedsCost = config.needsCost;
    c.PreinstallTracking = config.preinstallTracking;
    c.PreinstallFilePath = config.preinstallFilePath;
    c.AdServicesInfoReading = config.adServicesInfoReading;
    c.IdfaInfoReading = config.idfaInfoReading;
    c.CoppaCompliant = config.coppaCompliant;
    c.PlayStoreKidsApp = config.playStoreKidsApp;
    c.LinkMe = config.linkMe;
    c.SkAdNetworkHandling = config.skAdNetworkHandling;
    // A blank id leaves FbAppId as the client's config type sets it, rather than overwriting it
    // with spaces or nothing.
    if (const std::string appId = Platform::Sdk::Facebook::Instance().AppId(); !IsBlank(appId)) {
        Logger().Debug("Setting Facebook App Id: " + appId);
        c.FbAppId = appId;
    }
    // The client keeps these for the process; they reach the service only while it lives.
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    c.EventSuccessDelegate = [weak](const Platform::Sdk::AdjustEventSuccess& r) {
        if (auto self = weak.lock()) self->OnEventSuccess(r);
    };
    c.EventFailureDelegate = [weak](const Platform::Sdk::AdjustEventFailure& r) {
        if (auto self = weak.lock()) self->OnEventFailure(r);
    };
    c.SessionSuccessDelegate = [weak](const Platform::Sdk::AdjustSessionSuccess& r) {
        if (auto self = weak.lock()) self->OnSessionSuccess(r);
    };
    c.SessionFailureDelegate = [weak](const Platform::Sdk::AdjustSessionFailure& r) {
        if (auto self = weak.lock()) self->OnSessionFailure(r);
    };
    c.DeferredDeeplinkDelegate = [weak](const std::string& url) {
        if (auto self = weak.lock()) self->OnDeferredDeeplink(url);
    };
    c.AttributionChangedDelegate = [weak](const AdjustAttribution& attribution) {
        if (auto self = weak.lock()) self->OnAttributionChanged(attribution);
    };
    return c;
}

// Does nothing when no token source is set. Otherwise the token is read inside the callback,
// because the source may have none until it is initialized; an empty one is not sent.
void AdjustAnalyticsService::SendPushToken() {
    std::shared_ptr<IDeviceTokenSource> source = DeviceTokenSource::Get();
    if (!source) return;
    // The callback is handed to the source itself, so a strong pointer in it could make the source
    // keep itself alive.
    std::weak_ptr<IDeviceTokenSource> weakSource = source;
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    source->WhenInitialized([weak, weakSource] {
        auto self = weak.lock();
        auto source = weakSource.lock();
        if (!self || !source) return;
        const std::string token = source->DeviceToken();
        if (token.empty()) return;
        Client::Instance().SetPushToken(token);
        self->Logger().Debug("SendTokenForUninstallTrack: " + token);
    });
}

void AdjustAnalyticsService::SubscribeToPause() {
    if (_pauseSubscription) return;
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    _pauseSubscription = PauseStateManager::Paused.Subscribe([weak](bool init, bool paused) {
        // Calls flagged init are not passed on; the client hears of actual pauses and resumes.
        if (init || !weak.lock()) return;
        if (paused)
            Client::Instance().OnPause();
        else
            Client::Instance().OnResume();
    });
}

void AdjustAnalyticsService::SubscribeToReachability() {
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    if (!_reachabilitySubscription)
        _reachabilitySubscription =
            InternetConnectionManager::NetworkReachabilityChanged.Add([weak](Reachability r) {
                if (!weak.lock()) return;
                if (r == Reachability::NotReachable)
                    Client::Instance().SwitchToOfflineMode();
                else
                    Client::Instance().SwitchBackToOnlineMode();
            });
    // The event reports changes only, so a device that is already offline would go unnoticed
    // without this check. It stands outside the guard and is repeated on each start; when the
    // network is reachable nothing needs switching.
    if (InternetConnectionManager::NetworkReachability() == Reachability::NotReachable)
        Client::Instance().SwitchToOfflineMode();
}

// Firebase may become ready much later or not at all, so the copy waits for its answer and holds
// it weakly. Anything but Initialized ends the copy without a log line.
void AdjustAnalyticsService::CopyStoredTrackerToFirebase() {
    auto firebase = Quintrel::Service<IFirebaseAnalyticsService>();
    if (!firebase) return;
    std::weak_ptr<IFirebaseAnalyticsService> weak = firebase;
    firebase->WhenReady([weak](InitializationResult result) {
        if (result != InitializationResult::Initialized) return;
        // The answer may come on another thread, while the preferences and the user properties are
        // handled on the main one.
        OnMain([weak] {
            auto firebase = weak.lock();
            if (!firebase) return;
            // The two keys are tested separately, so a value that was never stored is not sent as
            // an empty property.
            if (Engine::PlayerPrefs::HasKey(kTrackerNameKey))
                firebase->SetUserProperty("trackerName", Engine::PlayerPrefs::GetString(kTrackerNameKey));
            if (Engine::PlayerPrefs::HasKey(kTrackerTokenKey))
                firebase->SetUserProperty("trackerToken", Engine::PlayerPrefs::GetString(kTrackerTokenKey));
        });
    });
}

// ---- consent ----

void AdjustAnalyticsService::SetConsentSettings() {
    // Runs at the start and again on each consent update, so it sends the full current state every
    // time. An Unknown answer is left out and not treated as a refusal.
    const UserResponse measurement = DataUsageConsentManager::GetConsent(std::string(kMeasurementTemplateId));
    if (measurement != UserResponse::Unknown) {
        Client::Instance().TrackMeasurementConsent(measurement == UserResponse::Yes);
        Logger().DebugFormat("Track Measurement Consent: {0}", Engine::EnumToString(measurement));
    }

    const UserResponse adPersonalization =
        DataUsageConsentManager::GetConsent(kGoogleVendorId, AdPersonalizationPurposes);
    const UserResponse adUserData = DataUsageConsentManager::GetConsent(kGoogleVendorId, AdUserDataPurposes);
    const bool eea = DataUsageConsentManager::CurrentArea() == Area::EuropeEconomicArea;
    Platform::Sdk::AdjustThirdPartySharing google;
    // The area is sent in every case, the two answers only when known. In the EEA with
    // personalization granted and user data unknown, the options are eea "1" and
    // ad_personalization "1", with no ad_user_data entry.
    google.AddGranularOption(kGooglePartner, "eea", eea ? "1" : "0");
    if (adPersonalization != UserResponse::Unknown)
        google.AddGranularOption(kGooglePartner, "ad_personalization",
                                 adPersonalization == UserResponse::Yes ? "1" : "0");
    if (adUserData != UserResponse::Unknown)
        google.AddGranularOption(kGooglePartner, "ad_user_data", adUserData == UserResponse::Yes ? "1" : "0");
    Client::Instance().TrackThirdPartySharing(google);
    Logger().DebugFormat(
        "Third Party Sharing Settings has set for Google. Ad Personalization Consent = {0}; Ad User Data "
        "Consent = {1}; "
        "Is EEA User = {2}",
        Engine::EnumToString(adPersonalization), Engine::EnumToString(adUserData), Bool(eea));

    auto config = ServiceConfig();
    // Without a configuration there are no partners to go through; the measurement and Google
    // settings above have already been sent.
    if (!config) return;
    for (const auto& [partner, templateId] : config->partnerSharingDictonary) {
        const UserResponse answer = DataUsageConsentManager::GetConsent(templateId);
        // No sharing call is made for this partner until there is an answer.
        if (answer == UserResponse::Unknown) continue;
        const bool yes = answer == UserResponse::Yes;
        Platform::Sdk::AdjustThirdPartySharing sharing;
        // One consent answer governs the three kinds of data alike: a No sends false for install,
        // events and sessions. Each partner gets its own sharing object and its own call.
        for (const char* key : {"install", "events", "sessions"})
            sharing.AddPartnerSharingSetting(partner, key, yes);
        Client::Instance().TrackThirdPartySharing(sharing);
        Logger().DebugFormat("Third Party Sharing Settings has set for {0} ({1}). Consent = {2}", partner,
                             templateId, Engine::EnumToString(answer));
    }
}

// ---- sends ----

template <class Send>
void AdjustAnalyticsService::RunSend(std::string_view methodName, const Send& send) {
    // Every kind of exception stops here, so a failed send cannot disturb the game code that asked
    // for it or, when it was queued, whatever runs the queue.
    try {
        send();
    } catch (...) {
        // Queuing it again would retry for ever; one attempt after the start is all it gets.
        Logger().Error(std::string(methodName) + " failed; the event is dropped", std::current_exception());
    }
}

void AdjustAnalyticsService::WhenStarted(const std::string& methodName, std::function<void()> send) {
    // Once started, the send runs within this call. Before that it is queued through
    // WhenInitialized, so it must own copies of its data; RunSend guards it on both paths.
    if (Ready()) {
        RunSend(methodName, send);
        return;
    }
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    WhenInitialized(
        [weak, methodName, send = std::move(send)] {
            if (auto self = weak.lock()) self->RunSend(methodName, send);
        },
        methodName);
}

void AdjustAnalyticsService::SendCustom(const std::string& eventName, EventParameters parameters) {
    // Started: sent from the caller's parameters, nothing kept.
    if (Ready()) {
        RunSend("SendCustom", [&] { TrackCustom(eventName, parameters); });
        return;
    }
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    // The queued send owns a copy, because the caller's parameters may be gone by the time it
    // runs. Of() wraps that copy again for the shared TrackCustom path.
    WhenStarted("SendCustom", [weak, eventName, kept = parameters.Copy()] {
        if (auto self = weak.lock()) self->TrackCustom(eventName, EventParameters::Of(kept));
    });
}

void AdjustAnalyticsService::TrackCustom(const std::string& eventName, EventParameters parameters) {
    // Checked here and not in SendCustom, so for a queued event the error appears when it is sent,
    // not when it was requested.
    if (eventName.empty()) {
        Logger().Error("eventName is invalid!");
        return;
    }
    // The token is looked up at send time, so a queued event uses the configuration as it is then.
    // A name that is not in the table is used as its own token.
    Platform::Sdk::AdjustEvent event(QuintrelUtility::GetToken<IAdjustAnalyticsService>(eventName));
    // The listing is only text for the debug line; the parameters' texts are sent whatever the level.
    const bool debug = Logger().IsDebugEnabled();
    std::string listed;
    if (parameters) {
        event.CallbackParameters.reserve(parameters->Count());
        for (const auto& [key, value] : *parameters) {
            // A null has no text to send; the rest of the event still goes.
            if (value.IsNull()) {
                Logger().Error("Parameter " + key + " of " + eventName + " is null; it is left out");
                continue;
            }
            std::string text = value.ToString();
            // Must come before the next line, which moves the text away.
            if (debug) listed += key + ": " + text + "\n";
            event.AddCallbackParameter(key, std::move(text));
        }
    }
    Logger().DebugFormat("Send custom event: {0} ({1})", eventName, event.Token);
    if (parameters && debug) Logger().Debug("Parameters:\n" + listed);
    Client::Instance().TrackEvent(event);
}

// Maps a free-form SDK name to the fixed source name, ignoring case and matching any part of the
// text: "AppLovinMax" gives "applovin_max_sdk". The first match wins. An unknown name gives an
// empty string, which TrackAdRevenue refuses.
std::string AdjustAnalyticsService::AdRevenueSource(const std::string& sdkSource) {
    const std::string source = Lower(sdkSource);
    if (source.find("applovin") != std::string::npos) return "applovin_max_sdk";
    if (source.find("admost") != std::string::npos) return "admost_sdk";
    if (source.find("admob") != std::string::npos) return "admob_sdk";
    if (source.find("ironsource") != std::string::npos) return "ironsource_sdk";
    return {};
}

void AdjustAnalyticsService::SendAdRevenue(double revenue, const std::string& networkName,
                                           const std::string& adUnitId, const std::string& placement,
                                           const std::string& sdkSource, const std::string& currency) {
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    // Everything is captured by value, since before the start this runs long after the caller's
    // strings may have ended.
    WhenStarted("SendAdRevenue", [weak, revenue, networkName, adUnitId, placement, sdkSource, currency] {
        if (auto self = weak.lock())
            self->TrackAdRevenue(revenue, networkName, adUnitId, placement, sdkSource, currency);
    });
}

void AdjustAnalyticsService::TrackAdRevenue(double revenue, const std::string& networkName,
                                            const std::string& adUnitId, const std::string& placement,
                                            const std::string& sdkSource, const std::string& currency) {
    const std::string source = AdRevenueSource(sdkSource);
    // Written as "not above 0", so a NaN is refused too.
    if (!(revenue > 0)) {
        Logger().Error("Revenue value is invalid.");
        return;
    }
    // Tested after the revenue, so a report with both faults logs the revenue error alone.
    if (source.empty()) {
        Logger().Error("source is invalid!");
        return;
    }
    Platform::Sdk::AdjustAdRevenue adRevenue(source);
    adRevenue.SetRevenue(revenue, currency);
    adRevenue.AdRevenueNetwork = networkName;
    adRevenue.AdRevenueUnit = adUnitId;
    adRevenue.AdRevenuePlacement = placement;
    Client::Instance().TrackAdRevenue(adRevenue);
    Logger().DebugFormat("Send ad revenue event: {0} ({1}): {2} {3}; {4}; {5}", source, networkName, revenue,
                         currency, adUnitId, placement);
}

void AdjustAnalyticsService::SendECPMEvent(const std::string& eventName, double ecpm,
                                           const std::string& currency) {
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    WhenStarted("SendECPMEvent", [weak, eventName, ecpm, currency] {
        if (auto self = weak.lock()) self->TrackECPM(eventName, ecpm, currency);
    });
}

void AdjustAnalyticsService::TrackECPM(const std::string& eventName, double ecpm,
                                       const std::string& currency) {
    if (eventName.empty()) {
        Logger().Error("eventName is invalid!");
        return;
    }
    const std::string token = QuintrelUtility::GetToken<IAdjustAnalyticsService>(eventName);
    Platform::Sdk::AdjustEvent event(token);
    // The eCPM travels as the event's revenue, in the given currency.
    event.SetRevenue(ecpm, currency);
    Client::Instance().TrackEvent(event);
    Logger().DebugFormat("Send ECPM event: {0} ({1})", eventName, token);
}

void AdjustAnalyticsService::UpdateConversion(const QuintrelModule::Models::ConversionValue&) {
    WhenStarted("UpdateConversion", [] {});
}

void AdjustAnalyticsService::UpdateConversion(const std::string&) {}

// ---- attribution ----

Engine::Task<std::shared_ptr<const IAttributionInfo>> AdjustAnalyticsService::GetAttribution() {
    // The answer is stored in the shared statics rather than returned, so the callback captures
    // nothing and may arrive after this coroutine has ended.
    Client::Instance().GetAttribution([](const std::optional<AdjustAttribution>& attribution) {
        // No record yet keeps the placeholder, so the wait below goes on.
        if (attribution) SetCurrentAttribution(std::make_shared<Models::AttributionInfo>(*attribution));
    });
    const Engine::CancellationToken token = Tinkwell::Managers::RoutineManager::DestroyCancellationToken();
    // Polls until a real record replaces the placeholder, whether it came from the request above
    // or from OnAttributionChanged. There is no time limit; the token is what can end the wait
    // early. If a record is already stored, the loop is skipped and that record is returned.
    while (CurrentAttribution() == NullAttribution::Instance())
        co_await Engine::Delay(kAttributionPollSeconds, token);
    co_return CurrentAttribution();
}

void AdjustAnalyticsService::SetAttributionChangeCallback(AttributionChangedDelegate callback) {
    // There is one slot: a new callback replaces the old one, and an empty one clears it. The lock
    // is needed because OnAttributionChanged reads the slot on the client's thread.
    std::lock_guard lock(_callbackMutex);
    _attributionChangedDelegate = std::move(callback);
}

void AdjustAnalyticsService::OnAttributionChanged(const AdjustAttribution& attribution) {
    auto info = std::make_shared<Models::AttributionInfo>(attribution);
    // Stored before the callback runs, so a listener that asks for CurrentAttribution already gets
    // this record.
    SetCurrentAttribution(info);
    AttributionChangedDelegate callback;
    {
        std::lock_guard lock(_callbackMutex);
        // Copied so that it can be called without the lock held; a callback that sets a new
        // callback would otherwise deadlock on this mutex.
        callback = _attributionChangedDelegate;
    }
    if (callback) {
        try {
            // Runs on the thread that delivered the attribution. A throw is logged and the tracker
            // is still stored below.
            callback(info);
        } catch (...) {
            Logger().Error("The attribution-changed callback threw", std::current_exception());
        }
    }
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    // The name and token are copied into the task because the attribution belongs to the client
    // and may end with this call.
    Tinkwell::Utilities::MainThreadDispatcher::Enqueue(
        [weak, name = attribution.TrackerName, token = attribution.TrackerToken] {
            if (auto self = weak.lock()) self->StoreTracker(name, token);
        });
}

void AdjustAnalyticsService::StoreTracker(const std::string& trackerName, const std::string& trackerToken) {
    // Saved before Firebase is looked up, so that without it, or if it fails to start,
    // CopyStoredTrackerToFirebase can still send the values on a later start.
    Engine::PlayerPrefs::SetString(kTrackerNameKey, trackerName);
    Engine::PlayerPrefs::SetString(kTrackerTokenKey, trackerToken);
    auto firebase = Quintrel::Service<IFirebaseAnalyticsService>();
    if (!firebase) return;
    std::weak_ptr<IFirebaseAnalyticsService> weak = firebase;
    firebase->WhenReady([weak, trackerName, trackerToken](InitializationResult result) {
        if (result != InitializationResult::Initialized) return;
        OnMain([weak, trackerName, trackerToken] {
            auto firebase = weak.lock();
            if (!firebase) return;
            firebase->SetUserProperty("trackerToken", trackerToken);
            firebase->SetUserProperty("trackerName", trackerName);
        });
    });
}

void AdjustAnalyticsService::OnDeferredDeeplink(const std::string& url) {
    std::weak_ptr<AdjustAnalyticsService> weak = Self();
    OnMain([weak, url] {
        auto self = weak.lock();
        // The url was copied for the hop to the main thread, so it is valid here even if the
        // client's string has gone.
        if (!self || url.empty()) return;
        auto config = ServiceConfig();
        if (config && config->deeplink) {
            // A deferred link can arrive before the service is ready; the event then waits like
            // any other send. The configuration switch was read before queuing, so a later change
            // to it does not stop this event.
            self->WhenStarted("DeferredDeeplinkCallback", [weak, url] {
                auto self = weak.lock();
                if (!self) return;
                Platform::Sdk::AdjustEvent event(
                    QuintrelUtility::GetToken<IAdjustAnalyticsService>(kDeeplinkEventName));
                event.AddCallbackParameter("deeplink", url);
                Client::Instance().TrackEvent(event);
            });
        }
        // Logged whether or not the configuration asks for the event.
        self->Logger().Debug("Deeplink URL: " + url);
    });
}

// ---- client reports ----

void AdjustAnalyticsService::OnSessionSuccess(const Platform::Sdk::AdjustSessionSuccess& report) {
    Logger().Debug("Session tracked successfully!");
    LogCommon(Logger(), report);
    if (report.JsonResponse) Logger().DebugFormat("JsonResponse: {0}", *report.JsonResponse);
}

void AdjustAnalyticsService::OnSessionFailure(const Platform::Sdk::AdjustSessionFailure& report) {
    Logger().Debug("Session tracking failed!");
    // The session reports share member names but not the event members, so they go through the
    // LogCommon template and add their own JSON line.
    LogCommon(Logger(), report);
    Logger().Debug("WillRetry: " + Bool(report.WillRetry));
    if (report.JsonResponse) Logger().DebugFormat("JsonResponse: {0}", *report.JsonResponse);
}

void AdjustAnalyticsService::OnEventSuccess(const Platform::Sdk::AdjustEventSuccess& report) {
    Logger().Debug("Event tracked successfully!");
    LogEventMembers(Logger(), report);
}

void AdjustAnalyticsService::OnEventFailure(const Platform::Sdk::AdjustEventFailure& report) {
    Logger().Debug("Event tracking failed!");
    LogEventMembers(Logger(), report);
    // Tells whether the client will try again by itself; this service does not resend a failed
    // event.
    Logger().Debug("WillRetry: " + Bool(report.WillRetry));
}

void RegisterAdjustAnalyticsService() {
    // The module's own hook runs after the scene load, so hooking in before it puts this service
    // in the list by the time the module starts its services.
    AdjustAnalyticsService::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::QuintrelModule::Services::Adjust
