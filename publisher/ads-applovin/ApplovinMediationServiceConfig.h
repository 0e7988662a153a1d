/*
 * Holds the settings as plain public fields with defaults, which Reflect exposes by name, and
 * answers questions about them through small const methods. Those methods read the Android and
 * shared fields, so callers need not choose a platform themselves. Strings and lists are returned
 * by value, so a result kept by a caller does not follow later changes to the fields. The
 * predicates decide whether a feature applies and the plain getters return the raw number, so a
 * caller asks the predicate first and then reads the value.
 */
#pragma once
// The mediation adapter's settings asset, "Config/ApplovinMediationServiceConfig": the SDK key,
// every format's unit ids, the fast-unit and multi-unit timings, the banner layout and the
// header-bidding settings. Fields with a remote key are overwritten by remote configuration. The
// build reads the Android fields; the iOS twins ride along for the other platform.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "publisher/ads/IMediationServiceConfig.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

// The mediation client's banner positions.
enum class BannerPosition : int32_t {
    // The numbers are fixed because BannerLayout::CreateView casts the enumerator to an integer
    // and passes it to the client. Renumbering would move the banner, and the name table at the
    // end of this header repeats the same numbers.
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

// The two AdConfigs interfaces are virtual bases, so one that is also inherited virtually through
// another base exists once in the object, and a single override serves both paths.
class ApplovinMediationServiceConfig : public IMediationServiceConfig,
                                       public virtual AdConfigs::IAppOpenAdConfig,
                                       public virtual AdConfigs::IMrecAdConfig {
public:
    static constexpr std::string_view kConfigName = "ApplovinMediationServiceConfig";

    std::string _maxSdkKey;
    // These flags permit the extra features but do not start the fast unit alone: UseFastBanner
    // and its interstitial and rewarded counterparts also need a non-blank fast id.
    bool _enableAndroidExtraBannerFeatures = true;
    bool _enableAndroidExtraInterstitialFeatures = true;
    bool _enableAndroidExtraRewardedVideoFeatures = true;
    bool _enableIosExtraBannerFeatures = true;
    bool _enableIosExtraInterstitialFeatures = true;
    bool _enableIosExtraRewardedVideoFeatures = true;

    std::string _androidBannerAdUnitID;
    std::string androidFastBannerAdUnitId;
    // Zero or a negative value makes FastBannerTimeoutEnabled false, while FastBannerTimeout still
    // returns the number as stored.
    float androidFastBannerTimeout = 5;
    BannerPosition androidBannerPlacement = BannerPosition::BottomCenter;
    // Zero lets the client place the view by `androidBannerPlacement`. Another value makes
    // BannerLayout::CreateView compute a y coordinate, counted down from the top for top
    // placements and up from the bottom of the safe area for bottom ones.
    int32_t androidBannerVerticalOffset = 0;
    std::string _androidInterstitialAdUnitID;
    std::string _androidFastInterstitialAdUnitId;
    // Zero or less turns this timeout off, and likewise the switch interval below; each has its
    // own predicate, so one can be off while the other runs.
    float _androidFirstInterstitialTimeout = 10;
    float _androidInterstitialForceSwitchInterval = 60;
    std::string _androidRewardedVideoAdUnitID;
    std::string _androidFastRewardedVideoAdUnitId;
    float _androidFirstRewardedVideoTimeout = 10;
    float _androidRewardedVideoForceSwitchInterval = 120;
    std::string _androidAppOpenAdUnitID;
    std::string _androidMrecAdUnitID;

    std::string _iosBannerAdUnitID;
    std::string iosFastBannerAdUnitId;
    float iosFastBannerTimeout = 5;
    BannerPosition iosBannerPlacement = BannerPosition::BottomCenter;
    int32_t iosBannerVerticalOffset = 0;
    std::string _iosInterstitialAdUnitID;
    std::string _iosFastInterstitialAdUnitId;
    float _iosFirstInterstitialTimeout = 10;
    float _iosInterstitialForceSwitchInterval = 60;
    std::string _iosRewardedVideoAdUnitID;
    std::string _iosFastRewardedVideoAdUnitId;
    float _iosFirstRewardedVideoTimeout = 10;
    float _iosRewardedVideoForceSwitchInterval = 120;
    std::string _iosAppOpenAdUnitID;
    std::string _iosMrecAdUnitID;

    // These three banner timings have no predicate of their own in this class, so a caller gets a
    // zero or negative value unchanged.
    float bannerInitialPollDelay = 5;
    float bannerRevenuePollInterval = 10;
    float bannerForceSwitchInterval = 20;

    bool MuteAudio = true;
    bool VerboseLogging = false;
    // Only false has an effect in BannerLayout::CreateView, which then sends the client an
    // explicit "false"; true sends nothing and leaves the client's own behaviour in place.
    bool AdaptiveBanner = true;
    Engine::Color BannerBackgroundColor = Engine::Color::white();

    // The adapter switch works together with the switch of a format: BannerAd::Load asks for a bid
    // only when this and `AmazonBannerEnabled` are both true, and otherwise creates the view at
    // once.
    bool AmazonAdapterEnabled = true;
    bool AmazonBannerEnabled = true;
    bool AmazonInterstitialEnabled = true;
    bool AmazonRewardedVideoEnabled = true;
    std::string _amazonIosAppId;
    std::string _amazonIosBannerId;
    std::string _amazonIosInterstitialId;
    std::string _amazonIosRewardedVideoId;
    std::string _amazonAndroidAppId;
    std::string _amazonAndroidBannerId;
    std::string _amazonAndroidInterstitialId;
    std::string _amazonAndroidRewardedVideoId;
    // x is the width and y the height; BannerLayout::RequestBid passes them in that order.
    Engine::Vector2Int AmazonBannerSize{320, 50};
    Engine::Vector2Int AmazonVideoSize{320, 480};
    bool AmazonVerboseLogs = false;
    bool AmazonCanUseGeoLocation = false;
    Platform::Sdk::AmazonMraidPolicy AmazonMraidPolicy = Platform::Sdk::AmazonMraidPolicy::CUSTOM;
    std::vector<std::string> AmazonMraidSupportedVersions{"1.0", "2.0", "3.0"};

    // The mediation-configuration contract.
    std::string ApplicationID() const override { return _maxSdkKey; }
    // Returns the id as stored, without Trim, whereas BannerAdUnitIds trims it, so compare the two
    // only after trimming.
    std::string BannerID() const override { return _androidBannerAdUnitID; }
    std::string InterstitialID() const override { return _androidInterstitialAdUnitID; }
    std::string RewardedVideoID() const override { return _androidRewardedVideoAdUnitID; }
    std::string AppOpenID() const override { return _androidAppOpenAdUnitID; }
    std::string MrecID() const override { return _androidMrecAdUnitID; }
    bool IsChildApp() const override { return false; }

    // Derived from the Android fields.
    std::string FastBannerId() const;
    // Reports the flag alone. Use UseFastBanner to learn whether there is also a fast id to load.
    bool UseExtraBannerFeatures() const { return _enableAndroidExtraBannerFeatures; }
    bool UseExtraInterstitialFeatures() const { return _enableAndroidExtraInterstitialFeatures; }
    bool UseExtraRewardedVideoFeatures() const { return _enableAndroidExtraRewardedVideoFeatures; }
    bool UseFastBanner() const;
    // UseFastBanner already includes the flag test, so the two give the same answer with the
    // present rules.
    bool UseBannerRevenueOptimization() const { return UseExtraBannerFeatures() && UseFastBanner(); }
    bool UseInterstitialRevenueOptimization() const;
    bool UseRewardedVideoRevenueOptimization() const;
    // The comparison is strict, so exactly 0 means off; the default of 5 means on.
    bool FastBannerTimeoutEnabled() const { return androidFastBannerTimeout > 0; }
    bool UseFirstInterstitialTimeout() const { return _androidFirstInterstitialTimeout > 0; }
    bool UseFirstRewardedVideoTimeout() const { return _androidFirstRewardedVideoTimeout > 0; }
    bool InterstitialForceSwitchEnabled() const { return _androidInterstitialForceSwitchInterval > 0; }
    bool RewardedVideoForceSwitchEnabled() const { return _androidRewardedVideoForceSwitchInterval > 0; }
    float FastBannerTimeout() const { return androidFastBannerTimeout; }
    BannerPosition BannerPlacement() const { return androidBannerPlacement; }
    int32_t BannerVerticalOffset() const { return androidBannerVerticalOffset; }
    float FirstInterstitialTimeout() const { return _androidFirstInterstitialTimeout; }
    float InterstitialForceSwitchInterval() const { return _androidInterstitialForceSwitchInterval; }
    float FirstRewardedVideoTimeout() const { return _androidFirstRewardedVideoTimeout; }
    float RewardedVideoForceSwitchInterval() const { return _androidRewardedVideoForceSwitchInterval; }
    float BannerInitialPollDelay() const { return bannerInitialPollDelay; }
    float BannerRevenuePollInterval() const { return bannerRevenuePollInterval; }
    float BannerForceSwitchInterval() const { return bannerForceSwitchInterval; }
    // The Amazon getters pick the Android ids and do not look at the Amazon switches, so callers
    // test those separately.
    std::string AmazonAppId() const { return _amazonAndroidAppId; }
    std::string AmazonBannerId() const { return _amazonAndroidBannerId; }
    std::string AmazonInterstitialId() const { return _amazonAndroidInterstitialId; }
    std::string AmazonRewardedVideoId() const { return _amazonAndroidRewardedVideoId; }
    // New lists each read: the fast id in front when its optimization is on.
    std::vector<std::string> BannerAdUnitIds() const;  // without duplicates
    std::vector<std::string> InterstitialAdUnitIds() const;
    std::vector<std::string> RewardedVideoAdUnitIds() const;

    // Not const, because the visitor is handed the fields themselves and may write to them as well
    // as read them.
    void Reflect(Engine::Visitor& v);

    // An id without its surrounding white space, as the ads and the derived lists read it.
    static std::string Trim(const std::string& text);
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin

// Pairs names with the enum's numbers by hand, so a new or changed position has to be entered in
// both places.
PQ_ENUM_NAMES(OrvendellGames::ZelvarModule::Services::Applovin::BannerPosition, {"TopLeft", 0}, {"TopCenter", 1},
              {"TopRight", 2}, {"Centered", 3}, {"CenterLeft", 4}, {"CenterRight", 5}, {"BottomLeft", 6},
              {"BottomCenter", 7}, {"BottomRight", 8});
// This enum is declared in the Amazon header, so the numbers here must follow that declaration.
PQ_ENUM_NAMES(Platform::Sdk::AmazonMraidPolicy, {"AUTO_DETECT", 0}, {"MOPUB", 1}, {"DFP", 2}, {"CUSTOM", 3},
              {"NONE", 4});
