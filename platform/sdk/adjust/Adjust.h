#pragma once
// The attribution client: its start with a configuration record and six callbacks, deep links,
// measurement consent, third-party sharing records, the push token, offline and online mode, pause
// and resume, events, ad revenue, the install's attribution and the device identifier (adid). It
// keeps every accepted call in order, so a test or a developer can read the exact stream that would
// have gone to the back end (TraceLines); a call the client refuses (bad input) is logged and kept
// out of the stream.
//
// The control side picks answers through the kit's plans, keyed by the call's name:
//   "Start"          the start's report: success calls the session-success callback, a Fail plan the
//                    session-failure one; data {"message", "timestamp", "adid", "jsonResponse",
//                    "willRetry"} fills the report.
//   "Attribution"    after a successful start, the attribution-changed callback with the default
//                    attribution (DefaultAttribution) under the data's members (AdjustAttribution
//                    keys); a Fail or Never plan reports none.
//   "TrackEvent"     (a unit per event token) the event's report: success or, for Fail, failure,
//                    data as for "Start" plus "eventToken" and "callbackId".
//   "GetAttribution" answers with the attribution the client holds (none before one is known), or
//                    data {"attribution": {...}}; a Fail plan answers none.
//   "GetAdid"        data {"adid": "<id>"} overrides the identifier set with SetAdid; a Fail plan
//                    answers with no identifier (an empty text), as the client does before it knows one.
// ThrowOn makes a call throw AdjustException, as a broken client binding does, until Reset.
// The Fire* calls send the reports the client sends of its own accord (an attribution change, a
// deferred deep link, a start or event report), inside the call by default or as a given plan says.
// Callbacks come on the plan's thread (the desktop file answers on a worker, as the client does).
// Calls and the control side may come from any thread; no lock is held while a callback runs.
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class AdjustException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };
enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
std::string_view ToString(AdjustLogLevel level);
std::string_view ToString(AdjustEnvironment environment);

struct AdjustAttribution {
    std::string TrackerToken;
    std::string TrackerName;
    std::string Network;
    std::string Campaign;
    std::string Adgroup;
    std::string Creative;
    std::string ClickLabel;
    std::string CostType;
    std::optional<double> CostAmount;
    std::string CostCurrency;
    std::string FbInstallReferrer;

    // Members "trackerToken", "trackerName", "network", "campaign", "adgroup", "creative",
    // "clickLabel", "costType", "costAmount" (a number), "costCurrency", "fbInstallReferrer", each
    // over this record's value; anything else is an error and leaves the record as it was.
    bool Apply(const nlohmann::json& members, std::string& error);
    friend bool operator==(const AdjustAttribution&, const AdjustAttribution&) = default;
};

// The start's report (a session tracked or not). A member the back end did not send is none.
struct AdjustSessionSuccess {
    std::optional<std::string> Message;
    std::optional<std::string> Timestamp;
    std::optional<std::string> Adid;
    std::optional<std::string> JsonResponse;
};
struct AdjustSessionFailure : AdjustSessionSuccess {
    bool WillRetry = false;
};
struct AdjustEventSuccess {
    std::optional<std::string> Message;
    std::optional<std::string> Timestamp;
    std::optional<std::string> Adid;
    std::optional<std::string> EventToken;
    std::optional<std::string> CallbackId;
    std::optional<std::string> JsonResponse;
};
struct AdjustEventFailure : AdjustEventSuccess {
    bool WillRetry = false;
};

struct AdjustConfig {
    std::string AppToken;
    AdjustEnvironment Environment = AdjustEnvironment::Production;
    bool AllowSuppressLogLevel = false;
    AdjustLogLevel LogLevel = AdjustLogLevel::Info;
    bool SendInBackground = false;
    bool LaunchDeferredDeeplink = true;
    std::optional<std::string> DefaultTracker;
    bool NeedsCost = false;
    bool PreinstallTracking = false;
    std::optional<std::string> PreinstallFilePath;
    bool AdServicesInfoReading = true;
    bool IdfaInfoReading = true;
    bool CoppaCompliant = false;
    bool PlayStoreKidsApp = false;
    bool LinkMe = false;
    bool SkAdNetworkHandling = true;
    std::optional<std::string> FbAppId;

    std::function<void(const AdjustEventSuccess&)> EventSuccessDelegate;
    std::function<void(const AdjustEventFailure&)> EventFailureDelegate;
    std::function<void(const AdjustSessionSuccess&)> SessionSuccessDelegate;
    std::function<void(const AdjustSessionFailure&)> SessionFailureDelegate;
    std::function<void(const std::string& url)> DeferredDeeplinkDelegate;
    std::function<void(const AdjustAttribution&)> AttributionChangedDelegate;
};

// One data-sharing record; the enabled state stays unset unless given.
struct AdjustThirdPartySharing {
    struct GranularOption {
        std::string Partner;
        std::string Key;
        std::string Value;
        friend bool operator==(const GranularOption&, const GranularOption&) = default;
    };
    struct PartnerSetting {
        std::string Partner;
        std::string Key;
        bool Value = false;
        friend bool operator==(const PartnerSetting&, const PartnerSetting&) = default;
    };

    std::optional<bool> IsEnabled;
    std::vector<GranularOption> GranularOptions;
    std::vector<PartnerSetting> PartnerSharingSettings;

    void AddGranularOption(std::string partner, std::string key, std::string value) {
        GranularOptions.push_back({std::move(partner), std::move(key), std::move(value)});
    }
    void AddPartnerSharingSetting(std::string partner, std::string key, bool value) {
        PartnerSharingSettings.push_back({std::move(partner), std::move(key), value});
    }
    friend bool operator==(const AdjustThirdPartySharing&, const AdjustThirdPartySharing&) = default;
};

struct AdjustEvent {
    std::string Token;
    std::vector<std::pair<std::string, std::string>> CallbackParameters;
    std::optional<double> Revenue;
    std::string Currency;

    explicit AdjustEvent(std::string token) : Token(std::move(token)) {}
    void AddCallbackParameter(std::string key, std::string value) {
        CallbackParameters.emplace_back(std::move(key), std::move(value));
    }
    void SetRevenue(double revenue, std::string currency) {
        Revenue = revenue;
        Currency = std::move(currency);
    }
};

struct AdjustAdRevenue {
    std::string Source;
    std::optional<double> Revenue;
    std::string Currency;
    std::string AdRevenueNetwork;
    std::string AdRevenueUnit;
    std::string AdRevenuePlacement;

    explicit AdjustAdRevenue(std::string source) : Source(std::move(source)) {}
    void SetRevenue(double revenue, std::string currency) {
        Revenue = revenue;
        Currency = std::move(currency);
    }
};

class Adjust : public StandIn {
public:
    static constexpr const char* kClientName = "Adjust";
    static constexpr const char* kDefaultAdid = "desktop-adid";

    static Adjust& Instance();
    Adjust();

    // Refused (an error line, nothing kept) without an app token or once started.
    void Start(const AdjustConfig& config);
    void ProcessDeeplink(const std::string& url);
    void TrackMeasurementConsent(bool consent);
    void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing);
    void SetPushToken(const std::string& token);
    void SwitchToOfflineMode();
    void SwitchBackToOnlineMode();
    void OnPause();
    void OnResume();
    // Refused without a token, or with a revenue but no currency.
    void TrackEvent(const AdjustEvent& event);
    // Refused without a source, or with a revenue but no currency.
    void TrackAdRevenue(const AdjustAdRevenue& adRevenue);
    // None while the client knows no attribution.
    void GetAttribution(std::function<void(const std::optional<AdjustAttribution>&)> callback);
    void GetAdid(std::function<void(const std::string& adid)> callback);

    // Every accepted call in order, one line each, e.g.
    //   Start(appToken="abc", environment=Production, allowSuppressLogLevel=true, logLevel=Suppress, ...)
    //   TrackThirdPartySharing(enabled=unset, granular.google_dma.eea="1", partner.facebook.install=true)
    //   TrackEvent(token="tok1", revenue=0.5, currency="USD", callback.level="3")
    std::vector<std::string> TraceLines() const;

    // Control side.
    static AdjustAttribution DefaultAttribution();
    void SetAdid(std::string adid);
    std::string Adid() const;
    // The call ("TrackEvent", "Start", ...) throws with the message from now on; nothing is kept.
    void ThrowOn(std::string call, std::string message);
    // The attribution the client holds (GetAttribution's answer); none: not known yet.
    void SetAttribution(std::optional<AdjustAttribution> attribution);
    std::optional<AdjustAttribution> Attribution() const;
    // The client's reports, through the callbacks of the start's configuration (nothing before a
    // start, with a warning). The attribution change also becomes the held attribution.
    void FireAttributionChanged(AdjustAttribution attribution, AnswerPlan plan = AnswerPlan::Inline());
    void FireDeferredDeeplink(std::string url, AnswerPlan plan = AnswerPlan::Inline());
    void FireSessionSuccess(AdjustSessionSuccess report, AnswerPlan plan = AnswerPlan::Inline());
    void FireSessionFailure(AdjustSessionFailure report, AnswerPlan plan = AnswerPlan::Inline());
    void FireEventSuccess(AdjustEventSuccess report, AnswerPlan plan = AnswerPlan::Inline());
    void FireEventFailure(AdjustEventFailure report, AnswerPlan plan = AnswerPlan::Inline());

    bool Started() const;
    // The start's record (callbacks included); none before the start.
    std::optional<AdjustConfig> Config() const;
    bool Offline() const;
    bool Paused() const;
    std::optional<bool> MeasurementConsent() const;
    std::optional<std::string> PushToken() const;
    std::vector<std::string> ProcessedDeeplinks() const;
    std::vector<AdjustThirdPartySharing> SharingRecords() const;

protected:
    void OnReset() override;

private:
    // One argument of a kept call; a text is quoted in the trace, a flag or number is not.
    struct Arg {
        std::string Key;
        std::string Value;
        bool Text = true;
    };
    void Accept(const std::string& call, const std::vector<Arg>& args);
    void Refuse(const std::string& call, const std::string& why);
    void ThrowIfBroken(const std::string& call) const;
    // The offline or pause switch: kept and recorded.
    void SetFlag(const char* call, bool Adjust::*flag, bool value);
    // A copy of a start callback, taken under the lock; empty before the start.
    template <class F>
    F Callback(F AdjustConfig::*member) const;
    void ReportAttribution(const AdjustAttribution& attribution);

    mutable std::mutex _mutex;
    std::string _adid = kDefaultAdid;
    std::optional<AdjustConfig> _config;
    std::optional<AdjustAttribution> _attribution;
    bool _offline = false;
    bool _paused = false;
    std::optional<bool> _measurementConsent;
    std::optional<std::string> _pushToken;
    std::vector<std::string> _deeplinks;
    std::vector<AdjustThirdPartySharing> _sharing;
    std::map<std::string, std::string> _throws;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterAdjustStandIn();

}  // namespace Platform::Sdk

PQ_ENUM_NAMES(Platform::Sdk::AdjustLogLevel, {"Verbose", 1}, {"Debug", 2}, {"Info", 3}, {"Warn", 4},
              {"Error", 5}, {"Assert", 6}, {"Suppress", 7});
PQ_ENUM_NAMES(Platform::Sdk::AdjustEnvironment, {"Sandbox", 0}, {"Production", 1});
