#pragma once
// The adapter's single-class banner: the one default banner unit the settings name (read again at
// every use), without the strategy, the fast unit and the rotation. It lays its view out as the
// single-unit banner does; at show the view comes back 100 ms after its resize, and only while the
// banner is still meant to show. Callbacks count only for the unit of its current record, checked
// on the main thread. Nothing in the service creates it. Made by make_shared; main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "platform/sdk/amazon/AmazonAds.h"
#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/ViewAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class BannerAd : public ViewAd {
public:
    static constexpr const char* kFormat = "BANNER";

    BannerAd();

    bool Enabled() const override;
    bool Initialized() const { return _initialized; }

    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void Hide() override;
    void Destroy() override;
    void Dispose();

    ExtraParameterList ExtraParameters;

private:
    static std::string UnitId();
    static Engine::Routine ShowLater(std::weak_ptr<ViewAd> weak, uint64_t show, std::string adUnitId);
    void LoadAmazonBanner(const std::string& adUnitId);
    void CreateView(const std::string& adUnitId);
    void AdjustBannerSizeForNetwork();
    // The callback is for the unit of the current record.
    bool Ours(const std::string& adUnitId) const { return Data() && Data()->Id == adUnitId; }
    void OnViewLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnViewLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnViewClicked(const std::string& adUnitId) override;
    void OnViewRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnViewExpanded(const std::string& adUnitId) override;
    void OnViewCollapsed(const std::string& adUnitId) override;

    float _dpScreenWidth = 0;
    std::string _networkName;
    bool _initialized = false;
    // Counts shows, hides and destroys: a delayed show runs only for the latest show.
    uint64_t _visibilityChanges = 0;
    std::shared_ptr<Platform::Sdk::AmazonBannerAdRequest> _amazonRequest;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
