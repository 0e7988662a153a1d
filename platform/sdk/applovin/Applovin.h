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
//   "Load<View>"      (LoadBanner, LoadMRec) per unit: how a created view loads by itself, with the
//                     data of "Load<Format>"; a view destroyed or created anew before the answer
//                     drops it. RefreshView loads a created view again the same way (a refresh).
//                     A loaded view that is visible pays its impression once per loaded ad: revenue
//                     paid with data {"impressionRevenue"} (else the loaded ad's revenue).
// Callbacks come on the plan's thread, or inside the call for Inline plans.
//
// Views (banner, medium rectangle) are created per unit at a position or a point, then sized,
// placed, shown, hidden and destroyed; the control side reads each unit's view as it stands. A
// creation's record says whether it came on the main thread ("mainThread").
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
#include "engine/core/Math.h"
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

enum class MaxViewFormat { Banner, Mrec };

// One view format's callbacks; raised for every unit of the format.
struct MaxViewCallbacks {
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    Engine::Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdExpandedEvent;
    Engine::Event<const std::string&, const MaxAdInfo&> OnAdCollapsedEvent;
};

struct MaxViewRect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};

// A unit's view as the control side reads it.
struct MaxView {
    bool Created = false;  // made and not destroyed since
    bool Visible = false;
    bool Loaded = false;   // an ad has loaded into the view since its creation
    int Creations = 0;
    std::optional<int32_t> Position;  // the client's position value; none when made at a point
    float X = 0;                      // the point, density-independent points from the top left
    float Y = 0;
    std::optional<float> Width;
    std::optional<std::string> Placement;
    std::optional<std::string> CustomData;
    std::optional<Engine::Color> Background;
    std::map<std::string, std::string> Extras;
    std::map<std::string, nlohmann::json> LocalExtras;
    MaxAdInfo Info;  // of the loaded ad
    int Impressions = 0;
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

    // Views. Any thread. A position is the client's banner-position value.
    MaxViewCallbacks& ViewCallbacks(MaxViewFormat format);
    void CreateView(MaxViewFormat format, const std::string& adUnitId, int32_t position);
    void CreateView(MaxViewFormat format, const std::string& adUnitId, float x, float y);
    void SetViewWidth(MaxViewFormat format, const std::string& adUnitId, float width);
    void SetViewExtraParameter(MaxViewFormat format, const std::string& adUnitId, const std::string& key,
                               const std::string& value);
    void SetViewBackgroundColor(MaxViewFormat format, const std::string& adUnitId, Engine::Color color);
    void SetViewCustomData(MaxViewFormat format, const std::string& adUnitId, const std::string& customData);
    void SetViewPlacement(MaxViewFormat format, const std::string& adUnitId, const std::string& placement);
    void ShowView(MaxViewFormat format, const std::string& adUnitId);
    void HideView(MaxViewFormat format, const std::string& adUnitId);
    void DestroyView(MaxViewFormat format, const std::string& adUnitId);
    MaxViewRect ViewLayout(MaxViewFormat format, const std::string& adUnitId) const;
    void SetViewLocalExtraParameter(MaxViewFormat format, const std::string& adUnitId, const std::string& key,
                                    const nlohmann::json& value);
    // Pixels per density-independent point: the screen's dpi over 160 unless the control side set one.
    float ScreenDensity() const;
    // The adaptive banner's height, in points, for a width in points.
    static float AdaptiveBannerHeight(float width);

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
    static const char* FormatName(MaxViewFormat format);

    // Views' control side. A unit that never had a view reads as none.
    std::optional<MaxView> View(MaxViewFormat format, const std::string& adUnitId) const;
    // Loads a created view again, as the client refreshes it.
    void RefreshView(MaxViewFormat format, const std::string& adUnitId);
    void ClickView(MaxViewFormat format, const std::string& adUnitId);
    void ExpandView(MaxViewFormat format, const std::string& adUnitId);
    void CollapseView(MaxViewFormat format, const std::string& adUnitId);
    void PayViewRevenue(MaxViewFormat format, const std::string& adUnitId, double revenue);
    // None returns to the screen's.
    void SetScreenDensity(std::optional<float> density);

protected:
    void OnReset() override;

private:
    struct Unit {
        bool Ready = false;
        MaxAdInfo Info;  // of the loaded ad
        std::map<std::string, nlohmann::json> Extras;
    };
    using UnitKey = std::pair<MaxAdFormat, std::string>;
    using ViewKey = std::pair<MaxViewFormat, std::string>;
    struct ViewState {
        MaxView View;
        uint64_t Generation = 0;  // a new creation or a destroy orphans a load in flight
        bool ImpressionPaid = false;
        double ImpressionRevenue = 0;
    };

    static std::string CallName(const char* verb, MaxAdFormat format);
    static int32_t CodeOf(const std::string& error);
    MaxAdInfo InfoOf(MaxAdFormat format, const std::string& adUnitId) const;
    static std::string CallName(const char* verb, MaxViewFormat format);
    void Created(MaxViewFormat format, const std::string& adUnitId, std::vector<std::pair<std::string, std::string>> args,
                 const std::function<void(MaxView&)>& place);
    void LoadView(MaxViewFormat format, const std::string& adUnitId);
    // Under the lock: the view's impression when it is due, else none.
    std::optional<MaxAdInfo> DueImpression(ViewState& state);
    void ChangeView(MaxViewFormat format, const std::string& adUnitId, const std::string& call,
                    std::vector<std::pair<std::string, std::string>> args, const std::function<void(MaxView&)>& change);
    MaxAdInfo ViewInfoOf(MaxViewFormat format, const std::string& adUnitId) const;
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
    std::map<ViewKey, ViewState> _views;
    std::optional<float> _density;
    MaxViewCallbacks _banner;
    MaxViewCallbacks _mrec;
};

// Makes the client's stand-in known to the StandInRegistry; the boot calls it once.
void RegisterApplovinStandIn();

}  // namespace Platform::Sdk
