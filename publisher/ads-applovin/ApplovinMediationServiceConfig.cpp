/*
 * Turns the raw settings into answers for the ad classes: whether a fast unit is in use for a
 * format, and which unit ids the format has, in order. Reflect passes the fields to a visitor
 * under their stored names; the other methods work from the field values at the time of the call
 * and cache nothing, so a changed field shows in the next answer. A fast unit is in use only when
 * its feature flag is on and its trimmed id is not empty. The list methods ask that same question
 * before UnitIds builds the list, so flag, id and order agree.
 */
#include "publisher/ads-applovin/ApplovinMediationServiceConfig.h"

#include <algorithm>
#include <cctype>

namespace OrvendellGames::ZelvarModule::Services::Applovin {
namespace {

// The default id, with the fast id in front when `fastFirst`.
std::vector<std::string> UnitIds(std::string defaultId, const std::string& fastId, bool fastFirst) {
    // The list starts with one entry even when the default id is empty, so callers get one or two
    // entries and an empty string can be among them. The default id goes in as the caller passed
    // it; only the fast id is trimmed here.
    std::vector<std::string> ids{std::move(defaultId)};
    // Inserting at the front moves the default id to index 1: default "d" and fast " f " give
    // {"f", "d"}. The callers' `fastFirst` already requires a non-blank fast id, so the inserted
    // entry is not empty.
    if (fastFirst) ids.insert(ids.begin(), ApplovinMediationServiceConfig::Trim(fastId));
    return ids;
}

}  // namespace

// Finds the first non-space from the front and the last one from the back, then copies what lies
// between. For " ab " `begin` is index 1 and the reverse search stops on 'b' at index 2, whose
// base() is index 3, so the copy is [1, 3), "ab". White space inside the text stays.
std::string ApplovinMediationServiceConfig::Trim(const std::string& text) {
    // isspace is defined only for EOF and values that fit an unsigned char, so a char that may be
    // negative, such as a byte of a UTF-8 sequence, has to be converted first.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), space);
    // The reverse search is bounded by `begin`, so `end` cannot fall before it. For empty or
    // all-blank text `begin` is text.end(), the reverse range is empty and base() gives text.end()
    // again, which makes the result an empty string.
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), space).base();
    return std::string(begin, end);
}

std::string ApplovinMediationServiceConfig::FastBannerId() const { return Trim(androidFastBannerAdUnitId); }

// The test is on the trimmed id, so a fast id made of blanks counts as not set.
bool ApplovinMediationServiceConfig::UseFastBanner() const {
    return _enableAndroidExtraBannerFeatures && !FastBannerId().empty();
}

// The flag is true by default, so with untouched settings it is the empty fast id that makes this
// false.
bool ApplovinMediationServiceConfig::UseInterstitialRevenueOptimization() const {
    return _enableAndroidExtraInterstitialFeatures && !Trim(_androidFastInterstitialAdUnitId).empty();
}

bool ApplovinMediationServiceConfig::UseRewardedVideoRevenueOptimization() const {
    return _enableAndroidExtraRewardedVideoFeatures && !Trim(_androidFastRewardedVideoAdUnitId).empty();
}

// Both ids are trimmed before they are compared, so default "a " and fast "a" become {"a", "a"} in
// UnitIds and {"a"} in the result.
std::vector<std::string> ApplovinMediationServiceConfig::BannerAdUnitIds() const {
    std::vector<std::string> ids = UnitIds(Trim(_androidBannerAdUnitID), androidFastBannerAdUnitId, UseFastBanner());
    std::vector<std::string> unique;
    // The first of two equal ids is kept, so the fast id holds its place in front. Each id is
    // compared before it is moved from, and `ids` is not read afterwards.
    for (auto& id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(std::move(id));
    return unique;
}

// Equal default and fast ids both stay in this list, unlike in the banner list: "a" and "a" give
// {"a", "a"}.
std::vector<std::string> ApplovinMediationServiceConfig::InterstitialAdUnitIds() const {
    return UnitIds(_androidInterstitialAdUnitID, _androidFastInterstitialAdUnitId,
                   UseInterstitialRevenueOptimization());
}

std::vector<std::string> ApplovinMediationServiceConfig::RewardedVideoAdUnitIds() const {
    return UnitIds(_androidRewardedVideoAdUnitID, _androidFastRewardedVideoAdUnitId,
                   UseRewardedVideoRevenueOptimization());
}

// The string is the name the visitor sees and is independent of the C++ member, so a renamed
// member should keep its string if stored settings are still to match. A new field is out of a
// visitor's reach until it has a line here.
void ApplovinMediationServiceConfig::Reflect(Engine::Visitor& v) {
    using Engine::RemoteSetting;
    v.Field("_maxSdkKey", _maxSdkKey);
    v.Field("_enableAndroidExtraBannerFeatures", _enableAndroidExtraBannerFeatures,
            RemoteSetting{"enableAndroidExtraBannerFeatures"});
    v.Field("_enableAndroidExtraInterstitialFeatures", _enableAndroidExtraInterstitialFeatures,
            RemoteSetting{"enableAndroidExtraInterstitialFeatures"});
    v.Field("_enableAndroidExtraRewardedVideoFeatures", _enableAndroidExtraRewardedVideoFeatures,
            RemoteSetting{"enableAndroidExtraRewardedVideoFeatures"});
    v.Field("_enableIosExtraBannerFeatures", _enableIosExtraBannerFeatures, RemoteSetting{"enableIosExtraBannerFeatures"});
    v.Field("_enableIosExtraInterstitialFeatures", _enableIosExtraInterstitialFeatures,
            RemoteSetting{"enableIosExtraInterstitialFeatures"});
    v.Field("_enableIosExtraRewardedVideoFeatures", _enableIosExtraRewardedVideoFeatures,
            RemoteSetting{"enableIosExtraRewardedVideoFeatures"});

    // Unit ids carry no remote key, while the timings, the placement and the offset do: remote
    // configuration can retune a format through these keys but not point it at another unit.
    v.Field("_androidBannerAdUnitID", _androidBannerAdUnitID);
    v.Field("androidFastBannerAdUnitId", androidFastBannerAdUnitId);
    v.Field("androidFastBannerTimeout", androidFastBannerTimeout, RemoteSetting{"androidFastBannerTimeout"});
    v.Field("androidBannerPlacement", androidBannerPlacement, RemoteSetting{"androidBannerPlacement"});
    v.Field("androidBannerVerticalOffset", androidBannerVerticalOffset, RemoteSetting{"androidBannerVerticalOffset"});
    v.Field("_androidInterstitialAdUnitID", _androidInterstitialAdUnitID);
    v.Field("_androidFastInterstitialAdUnitId", _androidFastInterstitialAdUnitId);
    v.Field("_androidFirstInterstitialTimeout", _androidFirstInterstitialTimeout,
            RemoteSetting{"androidFirstInterstitialTimeout"});
    v.Field("_androidInterstitialForceSwitchInterval", _androidInterstitialForceSwitchInterval,
            RemoteSetting{"androidInterstitialForceSwitchInterval"});
    v.Field("_androidRewardedVideoAdUnitID", _androidRewardedVideoAdUnitID);
    v.Field("_androidFastRewardedVideoAdUnitId", _androidFastRewardedVideoAdUnitId);
    v.Field("_androidFirstRewardedVideoTimeout", _androidFirstRewardedVideoTimeout,
            RemoteSetting{"androidFirstRewardedVideoTimeout"});
    v.Field("_androidRewardedVideoForceSwitchInterval", _androidRewardedVideoForceSwitchInterval,
            RemoteSetting{"androidRewardedVideoForceSwitchInterval"});
    v.Field("_androidAppOpenAdUnitID", _androidAppOpenAdUnitID);
    v.Field("_androidMrecAdUnitID", _androidMrecAdUnitID);

    v.Field("_iosBannerAdUnitID", _iosBannerAdUnitID);
    v.Field("iosFastBannerAdUnitId", iosFastBannerAdUnitId);
    v.Field("iosFastBannerTimeout", iosFastBannerTimeout, RemoteSetting{"iosFastBannerTimeout"});
    v.Field("iosBannerPlacement", iosBannerPlacement, RemoteSetting{"iosBannerPlacement"});
    v.Field("iosBannerVerticalOffset", iosBannerVerticalOffset, RemoteSetting{"iosBannerVerticalOffset"});
    v.Field("_iosInterstitialAdUnitID", _iosInterstitialAdUnitID);
    v.Field("_iosFastInterstitialAdUnitId", _iosFastInterstitialAdUnitId);
    v.Field("_iosFirstInterstitialTimeout", _iosFirstInterstitialTimeout, RemoteSetting{"iosFirstInterstitialTimeout"});
    v.Field("_iosInterstitialForceSwitchInterval", _iosInterstitialForceSwitchInterval,
            RemoteSetting{"iosInterstitialForceSwitchInterval"});
    v.Field("_iosRewardedVideoAdUnitID", _iosRewardedVideoAdUnitID);
    v.Field("_iosFastRewardedVideoAdUnitId", _iosFastRewardedVideoAdUnitId);
    v.Field("_iosFirstRewardedVideoTimeout", _iosFirstRewardedVideoTimeout,
            RemoteSetting{"iosFirstRewardedVideoTimeout"});
    v.Field("_iosRewardedVideoForceSwitchInterval", _iosRewardedVideoForceSwitchInterval,
            RemoteSetting{"iosRewardedVideoForceSwitchInterval"});
    v.Field("_iosAppOpenAdUnitID", _iosAppOpenAdUnitID);
    v.Field("_iosMrecAdUnitID", _iosMrecAdUnitID);

    v.Field("bannerInitialPollDelay", bannerInitialPollDelay, RemoteSetting{"bannerInitialPollDelay"});
    v.Field("bannerRevenuePollInterval", bannerRevenuePollInterval, RemoteSetting{"bannerRevenuePollInterval"});
    v.Field("bannerForceSwitchInterval", bannerForceSwitchInterval, RemoteSetting{"bannerForceSwitchInterval"});

    v.Field("MuteAudio", MuteAudio);
    v.Field("VerboseLogging", VerboseLogging);
    // The remote key is not the field name here, nor for the four Amazon switches below, so a
    // rename on one side must not be copied blindly to the other.
    v.Field("AdaptiveBanner", AdaptiveBanner, RemoteSetting{"adaptiveBannerEnabled"});
    v.Field("BannerBackgroundColor", BannerBackgroundColor);

    v.Field("AmazonAdapterEnabled", AmazonAdapterEnabled, RemoteSetting{"applovinAmazonAdapterEnabled"});
    v.Field("AmazonBannerEnabled", AmazonBannerEnabled, RemoteSetting{"applovinAmazonBannerEnabled"});
    v.Field("AmazonInterstitialEnabled", AmazonInterstitialEnabled, RemoteSetting{"applovinAmazonInterstitialEnabled"});
    v.Field("AmazonRewardedVideoEnabled", AmazonRewardedVideoEnabled,
            RemoteSetting{"applovinAmazonRewardedVideoEnabled"});
    v.Field("_amazonIosAppId", _amazonIosAppId);
    v.Field("_amazonIosBannerId", _amazonIosBannerId);
    v.Field("_amazonIosInterstitialId", _amazonIosInterstitialId);
    v.Field("_amazonIosRewardedVideoId", _amazonIosRewardedVideoId);
    v.Field("_amazonAndroidAppId", _amazonAndroidAppId);
    v.Field("_amazonAndroidBannerId", _amazonAndroidBannerId);
    v.Field("_amazonAndroidInterstitialId", _amazonAndroidInterstitialId);
    v.Field("_amazonAndroidRewardedVideoId", _amazonAndroidRewardedVideoId);
    v.Field("AmazonBannerSize", AmazonBannerSize);
    v.Field("AmazonVideoSize", AmazonVideoSize);
    v.Field("AmazonVerboseLogs", AmazonVerboseLogs);
    v.Field("AmazonCanUseGeoLocation", AmazonCanUseGeoLocation);
    v.Field("AmazonMraidPolicy", AmazonMraidPolicy);
    v.Field("AmazonMraidSupportedVersions", AmazonMraidSupportedVersions);
}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
