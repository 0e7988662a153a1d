#pragma once
// The banner served from several units at once (the fast unit, then the default one), one on
// screen at a time. Its state is its selected unit's; it re-raises every unit's events. A routine
// on the shared host polls in real time (first after the initial delay, then every poll interval)
// and re-selects: the loaded unit with the best estimated revenue; when that is the selected unit
// and it was shown at least the force-switch interval ago, the loaded unit unshown longest takes a
// turn. A change while the old unit shows hides it and shows the new one. The routine ends with
// this object or the host. Made by make_shared; main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "publisher/ads-applovin/AdRelay.h"
#include "publisher/ads-applovin/IApplovinAd.h"
#include "publisher/ads-applovin/UnitBannerAd.h"
#include "publisher/ads/IAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class MultipleBannerAd : public IAdPartialScreen,
                         public IApplovinAd,
                         public std::enable_shared_from_this<MultipleBannerAd> {
public:
    // One unit per distinct trimmed id, from the registry; the selection starts on the first of
    // the existing banners that is showing, else on the first unit.
    MultipleBannerAd(const std::vector<std::string>& adUnitIds,
                     const std::vector<std::shared_ptr<UnitBannerAd>>& existingBanners);
    ~MultipleBannerAd() override;

    bool Enabled() const override { return _selectedBanner && _selectedBanner->Enabled(); }
    bool IsLoaded() const override { return _selectedBanner && _selectedBanner->IsLoaded(); }
    bool IsLoading() const override { return _selectedBanner && _selectedBanner->IsLoading(); }
    bool IsShowing() const override { return _selectedBanner && _selectedBanner->IsShowing(); }
    bool IsDestroyed() const override { return _selectedBanner && _selectedBanner->IsDestroyed(); }
    AdDTO::Ptr Data() const override { return _selectedBanner ? _selectedBanner->Data() : nullptr; }
    AdRevenueDTO::Ptr RevenueData() const override {
        return _selectedBanner ? _selectedBanner->RevenueData() : nullptr;
    }
    AdErrorDTO::Ptr ErrorData() const override { return _selectedBanner ? _selectedBanner->ErrorData() : nullptr; }

    // Initializes every unit, subscribes the forwarding and starts the rotation; once.
    void Initialize() override;
    // The forwarding of every unit's events (all but Clicked), selected or not. Registering while
    // registered changes nothing, so no event is raised twice; unregistering ends it until the
    // next registration. Needs the object to be owned by a shared_ptr.
    void RegisterEvents();
    void UnregisterEvents();
    bool EventsRegistered() const { return !_relay.Empty(); }
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void Hide() override;
    void Destroy() override;
    void Dispose();
    void BlockLoad() override { _hold.Block(); }
    void UnblockLoad() override;

    const std::vector<std::shared_ptr<UnitBannerAd>>& Banners() const { return _bannerList; }
    const std::shared_ptr<UnitBannerAd>& SelectedBanner() const { return _selectedBanner; }
    bool Rotating() const { return _rotation.IsRunning(); }
    // One selection step, as the routine runs it at each poll.
    void SelectAdByRevenue();
    // A unit's score for an ordering by revenue that puts the selected unit last once it has been
    // shown longer than the force-switch interval. The rotation does not use it.
    double OrderBannerByLastShownDate(const UnitBannerAd& banner) const;

private:
    // This object held weakly; throws std::logic_error when no shared_ptr owns it.
    std::weak_ptr<MultipleBannerAd> Owned();
    static Engine::Routine SelectBannerRoutine(std::weak_ptr<MultipleBannerAd> weak);
    void LogBanners(const std::vector<std::shared_ptr<UnitBannerAd>>& candidates, Engine::DateTime now) const;
    double SecondsSinceShown(const UnitBannerAd& banner, Engine::DateTime now) const;
    void Say(const std::string& text) const;

    std::shared_ptr<UnitBannerAd> _selectedBanner;
    std::vector<std::shared_ptr<UnitBannerAd>> _bannerList;
    LoadHold _hold;
    std::optional<std::string> _currentAdTag;
    std::map<std::string, Engine::DateTime> _lastShownDate;
    bool _initialized = false;
    Engine::RoutineHandle _rotation;
    AdRelay _relay;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
