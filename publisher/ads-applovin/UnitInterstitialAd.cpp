/*
 * Ties the shared single-unit full-screen flow to the interstitial format, and lets a unit pre-bid
 * only when its id equals the configured interstitial id.
 */
#include "publisher/ads-applovin/UnitInterstitialAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials {
namespace {

const AdLogStyle kLog{"[UNITINTERSTITIALAD]", true, "[UNITINTERAD] ", true};

}  // namespace

UnitInterstitialAd::UnitInterstitialAd(const std::string& adUnitId)
    : UnitFullScreenAd(adUnitId, FullScreenFormat::kInterstitial, kLog) {}

// An exact comparison; AdUnitId was already trimmed at construction.
bool UnitInterstitialAd::BidsForUnit() const { return AdUnitId == Config().InterstitialID(); }

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin::Interstitials
