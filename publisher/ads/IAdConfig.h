/*
 * Splits the ad unit identifiers into one small interface per format, so an adapter's settings can
 * inherit just the formats it serves. Each derives virtually from IAdConfig, which leaves a class
 * that combines several, such as IMediationServiceConfig, with a single shared base.
 */
#pragma once
// Per-format settings of a mediation adapter: the default ad unit identifiers.
#include <string>

namespace OrvendellGames::ZelvarModule::AdConfigs {

class IAdConfig {
public:
    virtual ~IAdConfig() = default;
};

class IBannerAdConfig : public virtual IAdConfig {
public:
    virtual std::string BannerID() const = 0;
};

class IInterstitialAdConfig : public virtual IAdConfig {
public:
    virtual std::string InterstitialID() const = 0;
};

class IRewardedVideoAdConfig : public virtual IAdConfig {
public:
    virtual std::string RewardedVideoID() const = 0;
};

class IAppOpenAdConfig : public virtual IAdConfig {
public:
    virtual std::string AppOpenID() const = 0;
};

class IMrecAdConfig : public virtual IAdConfig {
public:
    virtual std::string MrecID() const = 0;
};

}  // namespace OrvendellGames::ZelvarModule::AdConfigs
