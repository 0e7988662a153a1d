/*
 * Turns the ad facades' events into watch counts, notices and revenue events. Initialize
 * subscribes the handlers and OnDestroy removes them. A counted video updates its number in
 * PlayerData and raises an event for the rest of the game, while a failed rewarded video leads to
 * the notice. A revenue record can pass through two handlers, one for the total and one for
 * high-value rewarded impressions. Missing services, records or panels end a handler quietly.
 */
#include "game/Scripts/Managers/AdvertisementManager.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"
#include "publisher/ads/BannerAd.h"
#include "publisher/ads/InterstitialAd.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"

namespace PelliquinStudio::Scripts {
namespace {

using OrvendellGames::ZelvarModule::AdDTO;
using OrvendellGames::ZelvarModule::AdRevenueDTO;
using OrvendellGames::ZelvarModule::Zelvar;
using Quintrel = OrvendellGames::QuintrelModule::Quintrel;

}  // namespace

void AdvertisementManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    Subscribe(true);
    Platform::Sdk::GadsmeSDK::SetMainCamera(MainCamera());
    Platform::Sdk::GadsmeSDK::Init();
}

void AdvertisementManager::OnDestroy() {
    Subscribe(false);
}

// Each Add here has its Remove with the same facade and handler; a new subscription needs both, or
// the handler stays attached after Subscribe(false).
void AdvertisementManager::Subscribe(bool subscribe) {
    auto& rewarded = Zelvar::RewardedVideo();
    auto& interstitial = Zelvar::Interstitial();
    auto& banner = Zelvar::Banner();
    if (subscribe) {
        rewarded.Closed.Add(this, &AdvertisementManager::RewardedVideoClosed);
        rewarded.FailedToLoad.Add(this, &AdvertisementManager::RewardedVideoFailedToLoad);
        rewarded.FailedToShow.Add(this, &AdvertisementManager::RewardedVideoFailedToShow);
        interstitial.Closed.Add(this, &AdvertisementManager::InterstatialVideoClosed);
        interstitial.RevenueDataObtained.Add(this, &AdvertisementManager::DataObtained);
        rewarded.RevenueDataObtained.Add(this, &AdvertisementManager::DataObtained);
        // The banner feeds DataObtained alone, so its revenue is not in AdRevenue_Total, while an
        // interstitial or rewarded record reaches both handlers.
        banner.RevenueDataObtained.Add(this, &AdvertisementManager::DataObtained);
        interstitial.RevenueDataObtained.Add(this, &AdvertisementManager::AdRevenueTotal);
        rewarded.RevenueDataObtained.Add(this, &AdvertisementManager::AdRevenueTotal);
        return;
    }
    rewarded.Closed.Remove(this, &AdvertisementManager::RewardedVideoClosed);
    rewarded.FailedToLoad.Remove(this, &AdvertisementManager::RewardedVideoFailedToLoad);
    rewarded.FailedToShow.Remove(this, &AdvertisementManager::RewardedVideoFailedToShow);
    interstitial.Closed.Remove(this, &AdvertisementManager::InterstatialVideoClosed);
    interstitial.RevenueDataObtained.Remove(this, &AdvertisementManager::DataObtained);
    rewarded.RevenueDataObtained.Remove(this, &AdvertisementManager::DataObtained);
    banner.RevenueDataObtained.Remove(this, &AdvertisementManager::DataObtained);
    interstitial.RevenueDataObtained.Remove(this, &AdvertisementManager::AdRevenueTotal);
    rewarded.RevenueDataObtained.Remove(this, &AdvertisementManager::AdRevenueTotal);
}

void AdvertisementManager::ShowRewarded(OrvendellGames::ZelvarModule::AdCallback callback,
                                        const std::string& tag) {
    // Counting is left to RewardedVideoClosed, which hears the facade's Closed event; the callback
    // only serves the caller.
    Zelvar::RewardedVideo().Show(std::move(callback), nullptr, tag);
}

void AdvertisementManager::RewardedVideoClosed(bool isSuccessful) {
    if (!isSuccessful) {
        Engine::Log::Info("rewarded video not completed");
        return;
    }
    // Stored before the event is raised, so a listener reading the count finds this video in it: 4
    // has already become 5.
    const int count = Data::PlayerData::WatchedRewardedCount() + 1;
    Data::PlayerData::WatchedRewardedCount(count);
    EventManager::RaiseIfHeard(OnRewardedVideoClaimed);
    Engine::Log::Info(Engine::Format("rewarded watched {0} times", count));
}

void AdvertisementManager::RewardedVideoFailedToLoad() {
    ShowAdsNotReady();
}

void AdvertisementManager::RewardedVideoFailedToShow() {
    ShowAdsNotReady();
}

// The success flag is ignored: each close counts, unlike the rewarded case.
void AdvertisementManager::InterstatialVideoClosed(bool) {
    const int count = Data::PlayerData::WatchedInterstatialCount() + 1;
    Data::PlayerData::WatchedInterstatialCount(count);
    Engine::Log::Info(Engine::Format("interstatial watched {0} times", count));
    EventManager::RaiseIfHeard(OnInterstatilWatched);
}

// No format or threshold applies here, and the ad record is not used, so an absent one does not
// stop the event.
void AdvertisementManager::AdRevenueTotal(AdDTO::Ptr, AdRevenueDTO::Ptr revenue) {
    if (!revenue) return;
    auto service = Quintrel::Service<OrvendellGames::QuintrelModule::IFirebaseAnalyticsService>();
    if (!service) return;
    OrvendellGames::QuintrelModule::AnalyticsParameters parameters;
    parameters.Add("currency", "USD");
    parameters.Add("value", revenue->Revenue());
    service->SendCustom("AdRevenue_Total", &parameters);
}

void AdvertisementManager::DataObtained(AdDTO::Ptr ad, AdRevenueDTO::Ptr revenue) {
    // Only rewarded impressions strictly above the threshold pass: 10 is dropped, 10.01 goes on.
    // Written as a negated greater-than, the test also drops a not-a-number value. What is sent is
    // the record's Revenue(), not the per-thousand figure tested here.
    if (!ad || !revenue || ad->Format != kRewardedFormat ||
        !(revenue->EcpmInDollar() > kRewardedEcpmThreshold))
        return;
    if (auto service = Quintrel::Service<OrvendellGames::QuintrelModule::IAdjustAnalyticsService>())
        service->SendECPMEvent("cpm10_rewardedad", revenue->Revenue(), "USD");
}

void AdvertisementManager::ShowAdsNotReady() {
    const GameManager* hub = GetGameManager();
    // Any missing link from hub to panel means no notice rather than a null access.
    const Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    if (Scripts::AdsNotReadyPanel* notice = ui ? ui->AdsNotReadyPanel.Get() : nullptr) notice->ShowPanel();
}

}  // namespace PelliquinStudio::Scripts
