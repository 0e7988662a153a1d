/*
 * Holds the ad settings with their default values and describes them to the engine through
 * Reflect, which pairs each field with a name and, for many, a remote key. A visitor reaches the
 * fields through Reflect; other code reads them directly as public members, apart from the enabled
 * flag. The static Validate functions stand beside that path: they take a threshold list, compare
 * it with the analytics events and report through Validation without touching the config. A field
 * left out of Reflect is out of a visitor's reach.
 */
#pragma once
// The ads module's configuration asset, "Config/ZelvarConfig". Fields with a remote key are
// overwritten by remote configuration before the module starts. The facades, the revenue
// reporting and the adapter read it; the game writes InterstitialShowCap at run time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "publisher/analytics/QuintrelConfig.h"
#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::ZelvarModule {

// The kinds of revenue events named in validation messages.
struct EventLabels {
    static constexpr std::string_view Ecpm = "eCPM";
    static constexpr std::string_view CumulativeRevenue = "Cumulative Revenue";
    // Compared by value in ValidateEvents, where this label lowers a missing event from an error
    // to a warning, so a caller must pass exactly this text.
    static constexpr std::string_view CumulativeRevenueCount = "Cumulative Revenue Count";
};

class ZelvarConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "ZelvarConfig";

    using MessageType = QuintrelModule::QuintrelConfig::MessageType;
    // The outcome of one list check; Text and Type stay untouched when the list is acceptable.
    struct Validation {
        // ValidateCumulativeRevenueEvents fills two of these and joins them, so an empty Text
        // there marks the half that passed.
        std::string Text;
        MessageType Type = MessageType::None;
    };
    using EventNameGetter = std::function<std::string(int32_t)>;

    // Backed by the field with the remote key adsEnabled, so the answer can change when remote
    // configuration is applied.
    bool Enabled() const override { return _enabled; }
    void Enabled(bool value) override { _enabled = value; }
    // The module never starts offline.
    bool InternetRequired() const override { return true; }

    bool AutoLoadBannerAfterInit = true;
    bool AutoShowBannerAfterLoad = true;
    std::vector<int32_t> BannerEcpmEventThresholds{100, 500, 1000};                  // dollars per mille
    // 50 stands for half a dollar and 500 for five dollars. ValidateCumulativeRevenueEvents
    // derives two event names from each entry, so these five defaults need ten configured events.
    std::vector<int32_t> BannerCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};  // cents
    // Starts empty, as the Mrec list does; the other three formats start with one event name.
    std::vector<std::string> CustomBannerRevenueEventsToFirebase;

    bool AutoLoadInterstitialAfterInit = true;
    bool AutoLoadInterstitialAfterClose = true;
    int32_t FirstInterstitialShowCap = 0;      // seconds
    int32_t RewardedVideoInterstitialCap = 0;  // seconds; 0 disables the rule
    // Remote configuration and the game's run-time write land in this same field, so readers see
    // whichever wrote last.
    int32_t InterstitialShowCap = 0;           // seconds
    std::vector<int32_t> InterstitialEcpmEventThresholds{100, 500, 1000};
    std::vector<int32_t> InterstitialCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomInterstitialRevenueEventsToFirebase{"ad_revenue_total"};

    bool AutoLoadRewardedVideoAfterInit = true;
    bool AutoLoadRewardedVideoAfterClose = true;
    std::vector<int32_t> RewardedVideoEcpmEventThresholds{100, 500, 1000};
    std::vector<int32_t> RewardedVideoCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomRewardedVideoRevenueEventsToFirebase{"ad_revenue_total"};

    // The only automatic first load that is off by default; the other four formats have theirs on.
    bool AutoLoadAppOpenAfterInit = false;
    bool AutoLoadAppOpenAfterClose = true;
    int32_t FirstAppOpenShowCap = 0;
    int32_t AppOpenShowCap = 0;
    std::vector<int32_t> AppOpenEcpmEventThresholds{100, 500, 1000};
    std::vector<int32_t> AppOpenCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomAppOpenRevenueEventsToFirebase{"ad_revenue_total"};

    bool AutoLoadMrecAfterInit = true;
    std::vector<int32_t> MrecEcpmEventThresholds{100, 500, 1000};
    std::vector<int32_t> MrecCumulativeRevenueEventThresholds{50, 100, 200, 300, 500};
    std::vector<std::string> CustomMrecRevenueEventsToFirebase;

    // When this is false at the start, ZelvarFullscreenAdWrapper::Initialize returns early and the
    // wrapper's requests go to the rewarded video.
    bool FullscreenAdWrapperEnabled = true;
    // Compared as count >= limit before each wrapped request. With 2, two interstitials may stand
    // in before a loaded rewarded video is forced; with 0, a loaded rewarded video wins every
    // time. The limit has no effect while no rewarded video is loaded.
    int32_t FullscreenAdWrapperIntersBeforeForcedRewarded = 2;

    // Every eCPM threshold passed, not only the highest.
    bool CumulativeEcpmEvents = true;
    // From this eCPM (dollars per mille) on, no eCPM event is sent.
    int32_t MaxEcpmThreshold = 2500;
    bool SendEcpmEventsToAdjust = true;
    bool SendAdRevenueEventsToAdjust = true;
    bool SendCumulativeRevenueEventsToAdjust = true;
    bool SendEcpmEventsToFirebase = true;
    bool SendAdRevenueEventsToFirebase = true;
    bool SendCumulativeRevenueEventsToFirebase = true;
    bool SendAdRevenueEventsToFacebook = true;
    // The only Send switch that starts off. Facebook has no switch for eCPM or cumulative revenue
    // events.
    bool SendBannerAdRevenueEventsToFacebook = false;

    bool OpenMediationDebuggerOnTestDevices = false;
    // Advertising identifiers of tester devices.
    std::vector<std::string> TestDeviceIds;
    // Each entry maps to one event name, so the defaults 30 and 50 need two configured events.
    std::vector<int32_t> AdImpressionCountEventThresholds{30, 50};

    // Editor checks of the event-threshold lists against the analytics module's configured events.
    static bool ValidateEcpmEvents(const std::vector<int32_t>& list, Validation& result);
    // Runs two passes over the list, one for revenue names and one for count names, and succeeds
    // only if both pass.
    static bool ValidateCumulativeRevenueEvents(const std::vector<int32_t>& list, Validation& result);
    static bool ValidateAdImpressionCountEventThresholds(const std::vector<int32_t>& list, Validation& result);
    // The shared lookup behind the other checks. The getter must turn a threshold into exactly the
    // name configured in the analytics module, since names are looked up as whole keys.
    static bool ValidateEvents(const std::vector<int32_t>& list, const EventNameGetter& eventGetter,
                               std::string_view eventName, Validation& result);

    // Remote keys repeat the field name with a small first letter, except adsEnabled and
    // adsTestDevices. The quoted names are separate from the members, so renaming a member does
    // not rename what the visitor sees. A new setting needs its own line here.
    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteSetting;
        // The base class's fields come first; without this call a visitor would not get them from
        // here.
        ModuleConfig::Reflect(v);
        v.Field("Enabled", _enabled, RemoteSetting{"adsEnabled"});
        v.Field("AutoLoadBannerAfterInit", AutoLoadBannerAfterInit, RemoteSetting{"autoLoadBannerAfterInit"});
        v.Field("AutoShowBannerAfterLoad", AutoShowBannerAfterLoad, RemoteSetting{"autoShowBannerAfterLoad"});
        // No remote key: the threshold lists and the custom event lists are not open to remote
        // configuration.
        v.Field("BannerEcpmEventThresholds", BannerEcpmEventThresholds);
        v.Field("BannerCumulativeRevenueEventThresholds", BannerCumulativeRevenueEventThresholds);
        v.Field("CustomBannerRevenueEventsToFirebase", CustomBannerRevenueEventsToFirebase);
        v.Field("AutoLoadInterstitialAfterInit", AutoLoadInterstitialAfterInit,
                RemoteSetting{"autoLoadInterstitialAfterInit"});
        v.Field("AutoLoadInterstitialAfterClose", AutoLoadInterstitialAfterClose,
                RemoteSetting{"autoLoadInterstitialAfterClose"});
        v.Field("FirstInterstitialShowCap", FirstInterstitialShowCap, RemoteSetting{"firstInterstitialShowCap"});
        v.Field("RewardedVideoInterstitialCap", RewardedVideoInterstitialCap,
                RemoteSetting{"rewardedVideoInterstitialCap"});
        v.Field("InterstitialShowCap", InterstitialShowCap, RemoteSetting{"interstitialShowCap"});
        v.Field("InterstitialEcpmEventThresholds", InterstitialEcpmEventThresholds);
        v.Field("InterstitialCumulativeRevenueEventThresholds", InterstitialCumulativeRevenueEventThresholds);
        v.Field("CustomInterstitialRevenueEventsToFirebase", CustomInterstitialRevenueEventsToFirebase);
        v.Field("AutoLoadRewardedVideoAfterInit", AutoLoadRewardedVideoAfterInit,
                RemoteSetting{"autoLoadRewardedVideoAfterInit"});
        v.Field("AutoLoadRewardedVideoAfterClose", AutoLoadRewardedVideoAfterClose,
                RemoteSetting{"autoLoadRewardedVideoAfterClose"});
        v.Field("RewardedVideoEcpmEventThresholds", RewardedVideoEcpmEventThresholds);
        v.Field("RewardedVideoCumulativeRevenueEventThresholds", RewardedVideoCumulativeRevenueEventThresholds);
        v.Field("CustomRewardedVideoRevenueEventsToFirebase", CustomRewardedVideoRevenueEventsToFirebase);
        v.Field("AutoLoadAppOpenAfterInit", AutoLoadAppOpenAfterInit, RemoteSetting{"autoLoadAppOpenAfterInit"});
        v.Field("AutoLoadAppOpenAfterClose", AutoLoadAppOpenAfterClose, RemoteSetting{"autoLoadAppOpenAfterClose"});
        v.Field("FirstAppOpenShowCap", FirstAppOpenShowCap, RemoteSetting{"firstAppOpenShowCap"});
        v.Field("AppOpenShowCap", AppOpenShowCap, RemoteSetting{"appOpenShowCap"});
        v.Field("AppOpenEcpmEventThresholds", AppOpenEcpmEventThresholds);
        v.Field("AppOpenCumulativeRevenueEventThresholds", AppOpenCumulativeRevenueEventThresholds);
        v.Field("CustomAppOpenRevenueEventsToFirebase", CustomAppOpenRevenueEventsToFirebase);
        v.Field("AutoLoadMrecAfterInit", AutoLoadMrecAfterInit, RemoteSetting{"autoLoadMrecAfterInit"});
        v.Field("MrecEcpmEventThresholds", MrecEcpmEventThresholds);
        v.Field("MrecCumulativeRevenueEventThresholds", MrecCumulativeRevenueEventThresholds);
        v.Field("CustomMrecRevenueEventsToFirebase", CustomMrecRevenueEventsToFirebase);
        v.Field("FullscreenAdWrapperEnabled", FullscreenAdWrapperEnabled, RemoteSetting{"fullscreenAdWrapperEnabled"});
        v.Field("FullscreenAdWrapperIntersBeforeForcedRewarded", FullscreenAdWrapperIntersBeforeForcedRewarded,
                RemoteSetting{"fullscreenAdWrapperIntersBeforeForcedRewarded"});
        // This field and the next have no remote key, unlike the Send switches that follow.
        v.Field("CumulativeEcpmEvents", CumulativeEcpmEvents);
        v.Field("MaxEcpmThreshold", MaxEcpmThreshold);
        v.Field("SendEcpmEventsToAdjust", SendEcpmEventsToAdjust, RemoteSetting{"sendEcpmEventsToAdjust"});
        v.Field("SendAdRevenueEventsToAdjust", SendAdRevenueEventsToAdjust, RemoteSetting{"sendAdRevenueEventsToAdjust"});
        v.Field("SendCumulativeRevenueEventsToAdjust", SendCumulativeRevenueEventsToAdjust,
                RemoteSetting{"sendCumulativeRevenueEventsToAdjust"});
        v.Field("SendEcpmEventsToFirebase", SendEcpmEventsToFirebase, RemoteSetting{"sendEcpmEventsToFirebase"});
        v.Field("SendAdRevenueEventsToFirebase", SendAdRevenueEventsToFirebase,
                RemoteSetting{"sendAdRevenueEventsToFirebase"});
        v.Field("SendCumulativeRevenueEventsToFirebase", SendCumulativeRevenueEventsToFirebase,
                RemoteSetting{"sendCumulativeRevenueEventsToFirebase"});
        v.Field("SendAdRevenueEventsToFacebook", SendAdRevenueEventsToFacebook,
                RemoteSetting{"sendAdRevenueEventsToFacebook"});
        v.Field("SendBannerAdRevenueEventsToFacebook", SendBannerAdRevenueEventsToFacebook,
                RemoteSetting{"sendBannerAdRevenueEventsToFacebook"});
        v.Field("OpenMediationDebuggerOnTestDevices", OpenMediationDebuggerOnTestDevices,
                RemoteSetting{"openMediationDebuggerOnTestDevices"});
        // The whole list comes as one remote value, so it is marked for JSON parsing.
        v.Field("TestDeviceIds", TestDeviceIds, RemoteSetting{"adsTestDevices", false, Engine::RemoteParser::Json});
        v.Field("AdImpressionCountEventThresholds", AdImpressionCountEventThresholds);
    }

private:
    // Private, so outside code goes through the Enabled pair; Reflect still hands it to the
    // visitor under the name "Enabled".
    bool _enabled = true;
};

}  // namespace OrvendellGames::ZelvarModule
