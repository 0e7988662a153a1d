#pragma once
// The consent-management platform's client: started once with a settings or ruleset id, it answers
// with the player's consent status, hands out its CMP, TCF, additional-consent and US-privacy data,
// shows its two consent layers, and raises an event on every consent change and mediation step.
//
// The control side picks each answer through the kit's plans, keyed by the call's name:
//   "Initialize"       data: the ready status {"shouldCollectConsent", "consents", "location",
//                      "geolocationRuleset"}, members left out stay absent; a Fail plan calls the
//                      error callback with its message (its error when the message is empty).
//                      An answer later than the options' TimeoutMillis is an error then instead.
//   "GetTCFData"       data {"tcString"}; the callback comes inside the call (Inline), later or never.
//   "ShowFirstLayer", "ShowSecondLayer"
//                      data: the player's response {"userInteraction", "controllerId", "consents"};
//                      with "consents" the layer raises the consent-updated event with them (and its
//                      "tcString", "acString", "uspString") before the dismiss callback. Never leaves
//                      the layer open.
//   "GetCmpData" {"activeVariant": "Default" | "CCPA" | "TCF"}, "GetAdditionalConsentModeData"
//   {"acString", "adTechProviders"}, "GetUSPData" {"uspString", ...}: answered inside the call
//                      whatever the mode; Never answers none.
// A Fail plan with the error "Throw" makes any call throw UsercentricsException at once, as do the
// Fail plans of calls without an error callback, and answer data of the wrong shape.
// Callbacks always arrive on the main thread, as the client promises; a worker plan is handed over.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class UsercentricsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class UsercentricsVariant { Default = 0, CCPA = 1, TCF = 2 };
enum class UsercentricsUserInteraction { AcceptAll = 0, DenyAll = 1, Granular = 2, NoInteraction = 3 };
enum class LegalLinksSettings { Undefined = 0, Both = 1, FirstLayerOnly = 2, SecondLayerOnly = 3, None = 4 };

struct UsercentricsServiceConsent {
    std::string templateId;
    bool status = false;
    std::string dataProcessor;
    std::string version;
};
using UsercentricsConsents = std::vector<UsercentricsServiceConsent>;

struct UsercentricsLocation {
    std::string countryCode;
    std::string regionCode;
};

struct GeolocationRuleset {
    std::string activeSettingsId;
    bool bannerRequiredAtLocation = false;
};

// Members the platform left out stay absent.
struct UsercentricsReadyStatus {
    bool shouldCollectConsent = false;
    std::optional<UsercentricsConsents> consents;
    std::optional<UsercentricsLocation> location;
    std::optional<GeolocationRuleset> geolocationRuleset;
};

struct UsercentricsCmpData {
    UsercentricsVariant activeVariant = UsercentricsVariant::Default;
};

struct TCFData {
    std::string tcString;
};

struct AdTechProvider {
    uint64_t id = 0;
    std::string name;
    bool consent = false;
};

struct AdditionalConsentModeData {
    std::string acString;
    std::vector<AdTechProvider> adTechProviders;
};

struct CCPAData {
    std::string uspString;
    int32_t version = 1;
    bool noticeGiven = false;
    bool optedOut = false;
};

struct UsercentricsConsentUserResponse {
    UsercentricsUserInteraction userInteraction = UsercentricsUserInteraction::NoInteraction;
    std::string controllerId;
    UsercentricsConsents consents;
};

struct UsercentricsConsentUpdatedEvent {
    std::string controllerId;
    std::optional<std::string> tcString;
    std::optional<std::string> acString;
    std::optional<std::string> uspString;
    std::optional<UsercentricsConsents> consents;
};

struct ConsentMediationEvent {
    std::string dataProcessor;
    bool applied = false;
    std::string message;
};

struct GeneralStyleSettings {
    std::string textColor;
    std::string layerBackgroundColor;
    std::string linkColor;
    std::string logo;
    std::string font;
    LegalLinksSettings links = LegalLinksSettings::Undefined;
    bool androidDisableSystemBackButton = false;
    std::string androidStatusBarColor;
    bool androidWindowFullscreen = false;
};

struct FirstLayerStyleSettings {
    std::string layout;
};

struct SecondLayerStyleSettings {
    bool showCloseButton = false;
};

struct BannerSettings {
    std::optional<GeneralStyleSettings> generalStyleSettings;
    std::optional<FirstLayerStyleSettings> firstLayerStyleSettings;
    std::optional<SecondLayerStyleSettings> secondLayerStyleSettings;
    std::optional<std::string> variantName;
};

struct UsercentricsAndroidOptions {
    std::string StatusBarColor;
    bool DisableSystemBackButton = false;
    void Reflect(Engine::Visitor& v) {
        v.Field("StatusBarColor", StatusBarColor);
        v.Field("DisableSystemBackButton", DisableSystemBackButton);
    }
};

// What the client is started with, besides its ids; a configuration asset carries it.
struct UsercentricsOptions {
    std::string DefaultLanguage;
    std::string Version = "latest";
    int64_t TimeoutMillis = 10000;
    bool ConsentMediation = false;
    UsercentricsAndroidOptions Android;
    void Reflect(Engine::Visitor& v) {
        v.Field("DefaultLanguage", DefaultLanguage);
        v.Field("Version", Version);
        v.Field("TimeoutMillis", TimeoutMillis);
        v.Field("ConsentMediation", ConsentMediation);
        v.Field("Android", Android);
    }
};

// JSON forms, with the member names above; absent members are left out.
nlohmann::json ToJson(const UsercentricsServiceConsent& consent);
nlohmann::json ToJson(const UsercentricsReadyStatus& status);
nlohmann::json ToJson(const TCFData& data);
nlohmann::json ToJson(const AdditionalConsentModeData& data);
nlohmann::json ToJson(const CCPAData& data);
nlohmann::json ToJson(const UsercentricsConsentUpdatedEvent& event);
nlohmann::json ToJson(const ConsentMediationEvent& event);
nlohmann::json ToJson(const BannerSettings& settings);

class Usercentrics : public StandIn {
public:
    using ReadyCallback = std::function<void(const UsercentricsReadyStatus&)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using DismissCallback = std::function<void(const UsercentricsConsentUserResponse&)>;

    static constexpr const char* kClientName = "Usercentrics";

    static Usercentrics& Instance();
    Usercentrics();

    // The client's object and what it starts with; main thread.
    const std::string& ObjectName() const { return _objectName; }
    void SetObjectName(std::string name) { _objectName = std::move(name); }
    const std::string& SettingsID() const { return _settingsId; }
    void SetSettingsID(std::string id) { _settingsId = std::move(id); }
    const std::string& RulesetID() const { return _rulesetId; }
    void SetRulesetID(std::string id) { _rulesetId = std::move(id); }
    const UsercentricsOptions& Options() const { return _options; }
    void SetOptions(UsercentricsOptions options) { _options = std::move(options); }

    // Exactly one of the callbacks comes (unless the plan is Never). Without a settings or a
    // ruleset id the error callback comes.
    void Initialize(ReadyCallback onReady, ErrorCallback onError);
    std::optional<UsercentricsCmpData> GetCmpData();
    void GetTCFData(std::function<void(const TCFData&)> callback);
    std::optional<AdditionalConsentModeData> GetAdditionalConsentModeData();
    std::optional<CCPAData> GetUSPData();

    Engine::EventToken SubscribeOnConsentUpdated(
        std::function<void(const UsercentricsConsentUpdatedEvent&)> handler);
    Engine::EventToken SubscribeOnConsentMediation(std::function<void(const ConsentMediationEvent&)> handler);
    void Unsubscribe(Engine::EventToken token);

    void ShowFirstLayer(DismissCallback onDismiss);
    void ShowSecondLayer(const BannerSettings& settings, DismissCallback onDismiss);

    // Control side: the platform's events, as its back end would raise them.
    void RaiseConsentUpdated(const UsercentricsConsentUpdatedEvent& event);
    void RaiseConsentMediation(const ConsentMediationEvent& event);

protected:
    void OnReset() override;

private:
    template <class T>
    std::optional<T> Synchronous(const char* call);
    void ShowLayer(const char* call, DismissCallback onDismiss);
    // Throws UsercentricsException for a Fail plan with the error "Throw", and for any Fail plan
    // of a call without an error callback.
    void ThrowIfPlanned(const char* call, bool hasErrorCallback) const;

    std::string _objectName;
    std::string _settingsId;
    std::string _rulesetId;
    UsercentricsOptions _options;
    Engine::Event<const UsercentricsConsentUpdatedEvent&> _consentUpdated;
    Engine::Event<const ConsentMediationEvent&> _consentMediation;
};

// Makes the client, so it joins the stand-in registry before its simulation file is loaded.
void RegisterUsercentricsStandIn();

}  // namespace Platform::Sdk

PQ_ENUM_NAMES(Platform::Sdk::UsercentricsVariant, {"Default", 0}, {"CCPA", 1}, {"TCF", 2});
PQ_ENUM_NAMES(Platform::Sdk::UsercentricsUserInteraction, {"AcceptAll", 0}, {"DenyAll", 1}, {"Granular", 2},
              {"NoInteraction", 3});
PQ_ENUM_NAMES(Platform::Sdk::LegalLinksSettings, {"Undefined", 0}, {"Both", 1}, {"FirstLayerOnly", 2},
              {"SecondLayerOnly", 3}, {"None", 4});
