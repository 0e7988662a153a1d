#pragma once
// The ad-mediation client (AppLovin MAX), as far as its users call it: its start, which reports
// through the SDK-initialized event with the configuration record; settings (SDK key, user id,
// consent flag, muting, verbose logging, the two debuggers); and, per full-screen format, load,
// show, the ready test and local extra parameters. Every format callback goes to every subscriber
// of that format whatever the unit id: a subscriber picks its own unit.
//
// The control side picks each answer through the kit's plans, keyed by call and unit:
//   "InitializeSdk"   success: the event with a successful configuration; Fail: the event with an
//                     unsuccessful one (a failed start still reports); data {"countryCode",
//                     "consentDialogState"} fills the record.
//   "Load<Format>"    (LoadInterstitial, LoadRewardedAd, LoadAppOpenAd) per unit: success makes the
//                     unit ready and raises loaded with the ad information from data {"revenue",
//                     "network", "networkPlacement", "creativeId", "placement", "latencyMillis",
//                     "format"}; Fail raises load failed with the numeric code of the plan's error.
//   "Show<Format>"    per unit, for a ready unit: success raises displayed, then (rewarded, unless
//                     data {"reward": false}) reward received, then revenue paid with data
//                     {"revenue"} (else the loaded ad's), then plans the hide; Fail raises display
//                     failed with the plan's code. Either way the ad is used up. A unit that is not
//                     ready fails to display with kNotReadyErrorCode whatever the plan.
//   "Hide<Format>"    per unit: when the hidden callback follows the display (default at once;
//                     AfterDelay for time on screen; Never leaves the ad up until HideAd).
// Callbacks come on the plan's thread, or inside the call for Inline plans.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

enum class MaxAdFormat { Interstitial, Rewarded, AppOpen };

struct MaxSdkConfiguration {
    bool IsSuccessfullyInitialized = false;
    std::string ConsentDialogState = "Unknown";
    std::string CountryCode;
};

struct MaxWaterfallInfo {
    int64_t LatencyMillis = 0;
};

struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0;  // US dollars: estimated at load, paid per impression
    std::string RevenuePrecision = "estimated";
    std::optional<MaxWaterfallInfo> WaterfallInfo;
    std::string ToString() const;
};

struct MaxErrorInfo {
    int32_t Code = 0;
    std::string Message;
    std::string ToString() const;
};

struct MaxReward {
    std::string Label;
    int32_t Amount = 0;
    std::string ToString() const;
};

// One format's callbacks; raised for every unit of the format.
struct MaxFullScreenCallbacks {
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    Engine::Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
    Engine::Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    // Rewarded only.
    Engine::Event<const std::string&, const MaxReward&, const MaxAdInfo&> OnAdReceivedRewardEvent;
};

class Applovin : public StandIn {
public:
    static constexpr const char* kClientName = "Applovin";
    static constexpr const char* kVersion = "12.0.0-standin";
    // The code of a display asked for a unit that has no ad ready.
    static constexpr int32_t kNotReadyErrorCode = -24;
    // The code of a load or display failure whose plan names no number.
    static constexpr int32_t kUnspecifiedErrorCode = -1;

    static Applovin& Instance();
    Applovin();
    ~Applovin() override;

    // Start and settings. Any thread.
    Engine::Event<const MaxSdkConfiguration&> OnSdkInitializedEvent;
    void SetVerboseLogging(bool enabled);
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const;
    MaxSdkConfiguration GetSdkConfiguration() const;
    std::string Version() const { return kVersion; }
    void SetMuted(bool muted);
    void SetCreativeDebuggerEnabled(bool enabled);
    void ShowMediationDebugger();
    void SetHasUserConsent(bool consent);
    void SetUserId(const std::string& userId);

    // Full-screen formats. Any thread.
    MaxFullScreenCallbacks& Callbacks(MaxAdFormat format);
    void Load(MaxAdFormat format, const std::string& adUnitId);
    // An absent placement is sent as none; the custom data as given.
    void Show(MaxAdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
              const std::string& customData);
    bool IsReady(MaxAdFormat format, const std::string& adUnitId) const;
    void SetLocalExtraParameter(MaxAdFormat format, const std::string& adUnitId, const std::string& key,
                                const nlohmann::json& value);

    // Control side.
    std::optional<bool> HasUserConsent() const;
    std::optional<std::string> UserId() const;
    std::optional<std::string> SdkKey() const;
    // The local extras set on a unit, by key; the last value of each.
    std::map<std::string, nlohmann::json> LocalExtras(MaxAdFormat format, const std::string& adUnitId) const;
    // The client's own callbacks, inline on the calling thread, as its back end would raise them.
    void HideAd(MaxAdFormat format, const std::string& adUnitId);
    void ClickAd(MaxAdFormat format, const std::string& adUnitId);
    void PayRevenue(MaxAdFormat format, const std::string& adUnitId, double revenue);
    void FailDisplay(MaxAdFormat format, const std::string& adUnitId, int32_t code);

    static const char* FormatName(MaxAdFormat format);

protected:
    void OnReset() override;

private:
    struct Unit {
        bool Ready = false;
        MaxAdInfo Info;  // of the loaded ad
        std::map<std::string, nlohmann::json> Extras;
    };
    using UnitKey = std::pair<MaxAdFormat, std::string>;

    static std::string CallName(const char* verb, MaxAdFormat format);
    static int32_t CodeOf(const std::string& error);
    MaxAdInfo InfoOf(MaxAdFormat format, const std::string& adUnitId) const;
    void Display(MaxAdFormat format, const std::string& adUnitId, const std::optional<std::string>& placement,
                 const nlohmann::json& data);

    mutable std::mutex _mutex;
    bool _initialized = false;
    MaxSdkConfiguration _configuration;
    std::optional<bool> _consent;
    std::optional<std::string> _userId;
    std::optional<std::string> _sdkKey;
    std::map<UnitKey, Unit> _units;
    MaxFullScreenCallbacks _interstitial;
    MaxFullScreenCallbacks _rewarded;
    MaxFullScreenCallbacks _appOpen;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterApplovinStandIn();

}  // namespace Platform::Sdk
