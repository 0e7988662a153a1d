#pragma once
// The ads module ready on a scripted service that offers all five formats, with the no-ads switch
// off (the game keeps it on), no auto-loads, and the simulated UTC clock at 12:00:00.
#include <memory>
#include <string>
#include <vector>

#include "publisher/ads/AppOpenAd.h"
#include "publisher/ads/InterstitialAd.h"
#include "publisher/ads/MrecAd.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace AdsTesting {

class FormatsFixture : public AdsFixture {
protected:
    static Engine::DateTime Noon() { return Engine::DateTime::FromParts(2026, 12, 26, 12, 0, 0, 0, Engine::DateTimeKind::Utc); }

    // Settings a test changes go in before the start, which reads some of them once.
    std::shared_ptr<FakeFullMediationService> ReadyFull(bool noAds = false) {
        Zelvar::NoAdsOnReady(noAds);
        auto& c = Config();
        c.AutoLoadBannerAfterInit = false;
        c.AutoLoadInterstitialAfterInit = false;
        c.AutoLoadRewardedVideoAfterInit = false;
        c.AutoLoadAppOpenAfterInit = false;
        c.AutoLoadMrecAfterInit = false;
        world->GetClock().SetUtcNow(Noon());
        auto fake = std::make_shared<FakeFullMediationService>();
        Zelvar::RegisterService(fake);
        StartZelvar();
        fake->Answer(InitializationResult::Initialized);
        return fake;
    }

    static Z::InterstitialAd& Interstitial() { return Zelvar::Interstitial(); }
    static Z::AppOpenAd& AppOpen() { return Zelvar::AppOpen(); }
    static Z::BannerAd& Banner() { return Zelvar::Banner(); }
    static Z::MrecAd& Mrec() { return Zelvar::Mrec(); }

    // What a full-screen facade raises, in order.
    void Watch(Z::IAdFullScreen& ad, const std::string& who) {
        ad.Shown.Add([this, who](Z::AdDTO::Ptr) { seen.push_back(who + " Shown"); });
        ad.FailedToShow.Add([this, who] { seen.push_back(who + " FailedToShow"); });
        ad.Closed.Add([this, who](bool flag) { seen.push_back(who + (flag ? " Closed(true)" : " Closed(false)")); });
    }
    void WatchCap(Z::IAdCapHandler& ad, const std::string& who) {
        ad.Capped.Add([this, who] { seen.push_back(who + " Capped"); });
    }
    // The module's log lines since the mark.
    size_t Mark() const { return Said("Zelvar").size(); }
    static std::vector<std::string> SaidSince(size_t mark, const std::string& tag = "Zelvar") {
        auto all = Said(tag);
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end());
    }

    std::vector<std::string> seen;
};

}  // namespace AdsTesting
