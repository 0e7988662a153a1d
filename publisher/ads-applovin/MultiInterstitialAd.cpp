/*
 * Sets up the interstitial variant of the multi-unit full-screen ad. It supplies one table of
 * texts, flags and settings plus a function that builds a unit from an id, and the base class does
 * the rest with them.
 */
#include "publisher/ads-applovin/MultiInterstitialAd.h"

#include <memory>

#include "publisher/ads-applovin/UnitInterstitialAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {
namespace {

using Config = ApplovinMediationServiceConfig;

// The entries are matched by position, and the three flags share one type, so swapping two of them
// still compiles. The settings are pointers to members and hold no value themselves; a config
// object is needed to read them.
const MultiFormat kInterstitial{"[MULTIINTERAD] ",
                                "Initialize interstitials",
                                "Interstitial",
                                "interstitial",
                                MultiInterstitialAd::FirstInterstitialTimeoutContext,
                                "First interstitial timeout. Continue...",
                                true,
                                false,
                                false,
                                &Config::UseFirstInterstitialTimeout,
                                &Config::FirstInterstitialTimeout,
                                &Config::InterstitialForceSwitchEnabled,
                                &Config::InterstitialForceSwitchInterval,
                                &ZelvarConfig::AutoLoadInterstitialAfterClose};

}  // namespace

// The function passed last makes each unit with make_shared.
MultiInterstitialAd::MultiInterstitialAd(const std::vector<std::string>& ids)
    : MultiFullScreenAd(ids, kInterstitial,
                        [](const std::string& id) { return std::make_shared<UnitInterstitialAd>(id); }) {}

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials
