#pragma once
// The banner the mediation service hands the ads module. With a fast banner unit configured, the
// first load goes to the fast unit alone and the adapter's other held formats (interstitial,
// rewarded video, medium rectangle) wait until the fast banner has been shown or its time-out has
// passed; then, with banner revenue optimization, the rotation over the fast and default units
// serves, otherwise the default unit takes over once it has loaded. Without a fast unit the default
// unit serves from the start. The served banner's events are re-raised as this object's (Clicked
// never). Made by Create; main thread.
#include <memory>
#include <optional>
#include <string>

#include "publisher/ads-applovin/AdRelay.h"
#include "publisher/ads-applovin/IApplovinAd.h"
#include "publisher/ads-applovin/MultipleBannerAd.h"
#include "publisher/ads-applovin/UnitBannerAd.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class BusinessBannerAd : public IAdPartialScreen,
                         public IApplovinAd,
                         public std::enable_shared_from_this<BusinessBannerAd> {
public:
    static constexpr const char* FastBannerTimeoutContext = "FastBannerTimeout";

    static std::shared_ptr<BusinessBannerAd> Create();
    ~BusinessBannerAd() override;

    bool Enabled() const override { return _current && _current->Enabled(); }
    bool IsLoaded() const override { return _current && _current->IsLoaded(); }
    bool IsLoading() const override { return _current && _current->IsLoading(); }
    bool IsShowing() const override { return _current && _current->IsShowing(); }
    bool IsDestroyed() const override { return _current && _current->IsDestroyed(); }
    AdDTO::Ptr Data() const override { return _current ? _current->Data() : nullptr; }
    AdRevenueDTO::Ptr RevenueData() const override { return _current ? _current->RevenueData() : nullptr; }
    AdErrorDTO::Ptr ErrorData() const override { return _current ? _current->ErrorData() : nullptr; }

    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void Hide() override;
    void Destroy() override;
    void Dispose();
    void BlockLoad() override;
    void UnblockLoad() override;

    const std::shared_ptr<IAdPartialScreen>& Current() const { return _current; }
    const std::shared_ptr<UnitBannerAd>& FastBanner() const { return _fastBanner; }
    const std::shared_ptr<UnitBannerAd>& DefaultBanner() const { return _defaultBanner; }
    const std::shared_ptr<MultipleBannerAd>& MultiBanner() const { return _multiBanner; }

private:
    BusinessBannerAd();
    AdRelay& RelayOf(const std::shared_ptr<IAdPartialScreen>& ad);
    void RegisterEvents(const std::shared_ptr<IAdPartialScreen>& ad);
    void UnregisterEvents(const std::shared_ptr<IAdPartialScreen>& ad);
    void OnFastBannerTimeout();
    // Drops the continuation's triggers, its time-out and the swaps' listeners; releases the
    // other formats when they are still held.
    void EndFastBannerHold();
    void OnContinueAfterFastBanner();
    void MultiBannerOnLoadedAfterFastBanner();
    void DefaultBannerOnLoadedAfterFastBanner();
    // The service's other formats that take a hold, in order.
    static void HoldOthers(bool hold);
    std::string Which() const;
    void Say(const std::string& text) const;

    std::optional<std::string> _adTag;
    LoadHold _hold;
    std::shared_ptr<IAdPartialScreen> _current;
    std::shared_ptr<IAdPartialScreen> _adObjectBeforeMultiBannerIsSetAsCurrent;
    std::shared_ptr<UnitBannerAd> _fastBanner;
    std::shared_ptr<MultipleBannerAd> _multiBanner;
    std::shared_ptr<UnitBannerAd> _defaultBanner;
    // The forwarding, per banner it listens to.
    AdRelay _fastRelay;
    AdRelay _multiRelay;
    AdRelay _defaultRelay;
    // The continuation's triggers and the swaps' one-shot listeners.
    AdRelay _fastShown;
    AdRelay _multiLoaded;
    AdRelay _defaultLoaded;
    bool _fastPathTaken = false;
    bool _holdingOthers = false;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
