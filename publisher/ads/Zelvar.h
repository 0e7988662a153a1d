#pragma once
// The ads module. One mediation service registers with it at load time (the first registration
// wins); the module starts that service once remote configuration and then the inventory have
// reported, applies the no-ads switch, initializes and auto-loads its facades, keeps the store
// "Zelvar" (saved only at the global save signal) and reloads ads when the network returns.
// Everything is static; the module's instance is the framework's. Main thread, but the service
// may report its start from any thread (its handling is moved to the main thread).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "publisher/ads/IMediationService.h"
#include "publisher/ads/ZelvarConfig.h"
#include "publisher/ads/ZelvarDebugger.h"
#include "publisher/framework/Hollin.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"
#include "publisher/framework/Reachability.h"

namespace OrvendellGames::ZelvarModule {

class BannerAd;
class RewardedVideoAd;

class Zelvar : public Tinkwell::Module<Zelvar, ZelvarConfig, ZelvarDebugger> {
public:
    static constexpr std::string_view kTypeName = "Zelvar";
    static constexpr const char* kStoreId = "Zelvar";
    static constexpr const char* kFirstSessionKey = "FirstSession";
    static constexpr const char* kCumulativeRevenueKey = "CumulativeRevenue";
    static constexpr const char* kBannerImpressionCountKey = "BannerImpressionCount";
    static constexpr const char* kInterstitialImpressionCountKey = "InterstitialImpressionCount";
    static constexpr const char* kRewardedImpressionCountKey = "RewardedImpressionCount";
    static constexpr const char* kInterstitialAdNextShowTimeKey = "InterstitialAdNextShowTime";
    static constexpr const char* kAppOpenAdNextShowTimeKey = "AppOpenAdNextShowTime";

    using Module::Initialize;
    Zelvar();
    Utilities::ILog& Logger() override { return *_logger; }

    // The facades, made on first use of the module's state and never replaced.
    static BannerAd& Banner();
    static RewardedVideoAd& RewardedVideo();

    // Null until a service registers.
    static std::shared_ptr<IMediationService<>> Service();
    // Keeps the first service; a null one registers nothing and logs nothing.
    static void RegisterService(std::shared_ptr<IMediationService<>> service);
    static void OpenDebugMenu();

    // While on, the banner (and the other formats but the rewarded video) report themselves disabled.
    static bool NoAds();
    // Does not change the switch; logs that the request is ignored.
    static void SetNoAdsActive();
    // The value the switch takes when the service becomes ready: on in this game; a test or the
    // desktop build's simulation settings may turn it off before the start.
    static void NoAdsOnReady(bool value);
    static bool NoAdsOnReady();

    // Set once this device's advertising identifier is found in TestDeviceIds. Any thread.
    static bool IsTesterDevice();

    // The store's values; absent ones read as their defaults (absent times as now).
    static HollinModule::Hollin& Store();
    static bool FirstSession();
    static double CumulativeRevenue();
    static void CumulativeRevenue(double value);
    static int32_t BannerImpressionCount();
    static void BannerImpressionCount(int32_t value);
    static int32_t InterstitialImpressionCount();
    static void InterstitialImpressionCount(int32_t value);
    static int32_t RewardedImpressionCount();
    static void RewardedImpressionCount(int32_t value);
    static Engine::DateTime InterstitialAdNextShowTime();
    static void InterstitialAdNextShowTime(Engine::DateTime value);
    static Engine::DateTime AppOpenAdNextShowTime();
    static void AppOpenAdNextShowTime(Engine::DateTime value);

protected:
    void InjectRegistrations() override;
    void Initialize(SetResult setResult) override;

private:
    void AfterRemoteConfiguration();
    void AfterInventory();
    void CheckTesterDevice();
    void StartService();
    void OnServiceReady(Tinkwell::InitializationResult result);
    void HandleInterstitialRewardedCap(bool watched);
    void SaveHollin();
    void OnNetworkReachabilityChanged(Tinkwell::Managers::Reachability reachability);
    std::weak_ptr<Zelvar> Self() const;

    std::shared_ptr<Utilities::Logger> _logger;
    SetResult _setResult;
    uint64_t _start = 0;  // numbers the starts, so a wait of an earlier one does nothing
};

}  // namespace OrvendellGames::ZelvarModule
