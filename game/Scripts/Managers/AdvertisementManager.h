#pragma once
// The game's ads glue: it listens to the ads module's facades (a rewarded video that cannot load
// or show brings up the ads-not-ready notice, a watched one is counted, an interstitial that
// closed is counted, paid impressions give the revenue events "AdRevenue_Total" and, for a
// rewarded impression above 10 dollars per thousand, "cpm10_rewardedad"), offers the rewarded
// request with a placement tag, and starts the in-game advertising client. It requests no ad of
// its own. Records from the facades may be absent. Main thread.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "publisher/ads/AdCallback.h"
#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdRevenueDTO.h"

namespace PelliquinStudio::Scripts {

class AdvertisementManager : public CustomBehaviour {
    PQ_COMPONENT(AdvertisementManager)
public:
    static constexpr const char* kRewardedFormat = "REWARDED";
    static constexpr double kRewardedEcpmThreshold = 10;

    // A rewarded video was watched to the end and counted.
    Engine::Event<> OnRewardedVideoClaimed;
    // An interstitial closed and was counted (the spelling is the game's).
    Engine::Event<> OnInterstatilWatched;

    using CustomBehaviour::Initialize;
    // The base initializer, the facades' events, then the in-game advertising client: the main
    // camera handed over and the client started.
    void Initialize(GameManager* gameManager) override;

    // Shows a rewarded video with `callback` as its success callback and no failure callback.
    // The callback is bound to its owner (the caller): once the owner is gone it does nothing.
    void ShowRewarded(OrvendellGames::ZelvarModule::AdCallback callback, const std::string& tag);
    void ShowRewarded(const Engine::Object* caller, std::function<void()> callback, const std::string& tag) {
        ShowRewarded(OrvendellGames::ZelvarModule::AdCallback(caller, std::move(callback)), tag);
    }

    void RewardedVideoClosed(bool isSuccessful);
    void RewardedVideoFailedToLoad();
    void RewardedVideoFailedToShow();
    void InterstatialVideoClosed(bool isSuccessful);
    void DataObtained(OrvendellGames::ZelvarModule::AdDTO::Ptr ad,
                      OrvendellGames::ZelvarModule::AdRevenueDTO::Ptr revenue);
    void AdRevenueTotal(OrvendellGames::ZelvarModule::AdDTO::Ptr ad,
                        OrvendellGames::ZelvarModule::AdRevenueDTO::Ptr revenue);

protected:
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
    void ShowAdsNotReady();
};

}  // namespace PelliquinStudio::Scripts
