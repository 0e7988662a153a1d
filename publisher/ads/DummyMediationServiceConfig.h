/*
 * Holds the switches, delays and ids that steer the simulated ads. The ids are private and read
 * through the interface getters, while the switches and delays are public fields, because the ads
 * select theirs by pointer to member. Reflect ties each field to a name for a visitor, and the
 * initializers are the values in force when no asset is found.
 */
#pragma once
// The simulated mediation service's settings asset, "Config/DummyMediationServiceConfig": how each
// simulated ad answers. No field is bound to a remote key.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "publisher/ads/IMediationServiceConfig.h"

namespace OrvendellGames::ZelvarModule {

// Renaming a public field or changing its type also affects the ad constructors that take its
// address: a load or show switch must stay bool and a delay int32_t to fit
// DummyLoadWait::Switches.
class DummyMediationServiceConfig : public IMediationServiceConfig,
                                    public virtual AdConfigs::IAppOpenAdConfig,
                                    public virtual AdConfigs::IMrecAdConfig {
public:
    // The error line in DummyMediationService spells this name out itself, so a rename has to be
    // made there too.
    static constexpr std::string_view kConfigName = "DummyMediationServiceConfig";

    // The getters return copies, so a caller's string stays valid when the settings change or go
    // away.
    std::string ApplicationID() const override { return _applicationId; }
    std::string BannerID() const override { return _bannerId; }
    std::string InterstitialID() const override { return _interstitialId; }
    std::string RewardedVideoID() const override { return _rewardedVideoId; }
    std::string AppOpenID() const override { return _appOpenId; }
    std::string MrecID() const override { return _mrecId; }
    bool IsChildApp() const override { return _isChildApp; }

    // Read at the end of the service's Initialize, so a change after that has no effect on a
    // result already given.
    bool InitializeSuccessfully = true;
    // The load switches are read when the wait ends, not when it starts: one turned off during the
    // 3 seconds still makes that load fail.
    bool LoadBannerSuccessfully = true;
    bool LoadInterstitialSuccessfully = true;
    bool LoadRewardedVideoSuccessfully = true;
    bool LoadAppOpenSuccessfully = true;
    bool LoadMrecSuccessfully = true;
    bool ShowBannerSuccessfully = true;
    bool ShowInterstitialSuccessfully = true;
    bool ShowRewardedVideoSuccessfully = true;
    bool ShowAppOpenSuccessfully = true;
    bool ShowMrecSuccessfully = true;
    // What the simulated rewarded video closes with.
    bool GiveRewardAfterRewardedVideo = true;
    // Whole seconds between a load request and its outcome; a negative one counts as 0.
    int32_t LoadBannerDelay = 3;
    // Delays are read when a wait starts, so a change leaves a running wait alone. 3 waits 3
    // seconds, -2 ends up as 0.
    int32_t LoadInterstitialDelay = 3;
    int32_t LoadRewardedVideoDelay = 3;
    int32_t LoadAppOpenDelay = 3;
    int32_t LoadMrecDelay = 3;

    // A new field needs a line here as well; without one the visitor never sees it and it keeps
    // its initializer. The strings are separate from the member names, so renaming a member alone
    // leaves the name given to the visitor unchanged.
    void Reflect(Engine::Visitor& v) {
        v.Field("ApplicationID", _applicationId);
        v.Field("BannerID", _bannerId);
        v.Field("InterstitialID", _interstitialId);
        v.Field("RewardedVideoID", _rewardedVideoId);
        v.Field("AppOpenID", _appOpenId);
        v.Field("MrecID", _mrecId);
        v.Field("IsChildApp", _isChildApp);
        v.Field("InitializeSuccessfully", InitializeSuccessfully);
        v.Field("LoadBannerSuccessfully", LoadBannerSuccessfully);
        v.Field("LoadInterstitialSuccessfully", LoadInterstitialSuccessfully);
        v.Field("LoadRewardedVideoSuccessfully", LoadRewardedVideoSuccessfully);
        v.Field("LoadAppOpenSuccessfully", LoadAppOpenSuccessfully);
        v.Field("LoadMrecSuccessfully", LoadMrecSuccessfully);
        v.Field("ShowBannerSuccessfully", ShowBannerSuccessfully);
        v.Field("ShowInterstitialSuccessfully", ShowInterstitialSuccessfully);
        v.Field("ShowRewardedVideoSuccessfully", ShowRewardedVideoSuccessfully);
        v.Field("ShowAppOpenSuccessfully", ShowAppOpenSuccessfully);
        v.Field("ShowMrecSuccessfully", ShowMrecSuccessfully);
        v.Field("GiveRewardAfterRewardedVideo", GiveRewardAfterRewardedVideo);
        v.Field("LoadBannerDelay", LoadBannerDelay);
        v.Field("LoadInterstitialDelay", LoadInterstitialDelay);
        v.Field("LoadRewardedVideoDelay", LoadRewardedVideoDelay);
        v.Field("LoadAppOpenDelay", LoadAppOpenDelay);
        v.Field("LoadMrecDelay", LoadMrecDelay);
    }

private:
    // Code that holds the settings can set the public switches directly, but these change only
    // through Reflect.
    std::string _applicationId;
    std::string _bannerId;
    std::string _interstitialId;
    std::string _rewardedVideoId;
    std::string _appOpenId;
    std::string _mrecId;
    bool _isChildApp = false;
};

}  // namespace OrvendellGames::ZelvarModule
