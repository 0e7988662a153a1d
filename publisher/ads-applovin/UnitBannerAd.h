#pragma once
// One banner unit of the mediation client, as one partial-screen ad. Made only through New, which
// keeps one object per trimmed unit id for the process, so the banner strategy and the rotation
// share their units. A load creates and lays out the view (the client then loads it by itself),
// after a header bid for the configured default unit; a show resizes the view for the network that
// filled it. The client's callbacks for the unit become events and records on the main thread,
// with a new revenue record for every paid impression. Main thread but for those callbacks.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/amazon/AmazonAds.h"
#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/ViewAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class UnitBannerAd : public ViewAd {
public:
    static constexpr const char* kFormat = "BANNER";

    // The registered unit of the trimmed id, made and registered when new.
    static std::shared_ptr<UnitBannerAd> New(const std::string& bannerAdUnitId);

    bool Enabled() const override { return !BannerUnitId.empty(); }
    bool Initialized() const { return _initialized; }
    // Estimated revenue of the last loaded banner, US dollars per impression; 0 before the first.
    double Revenue() const { return _revenue; }
    // The safe area's width in points at the last creation of the view.
    float DpScreenWidth() const { return _dpScreenWidth; }

    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void Hide() override;
    void Destroy() override;
    // Hide, Destroy, then no more client callbacks; the unit never subscribes again.
    void Dispose();

    const std::string BannerUnitId;
    // Handed to the client as custom data when the view is created.
    ExtraParameterList ExtraParameters;

private:
    explicit UnitBannerAd(std::string bannerAdUnitId);
    static std::map<std::string, std::shared_ptr<UnitBannerAd>>& Registry();

    void LoadAmazonBanner();
    void LoadBannerInternal();
    void AdjustBannerSizeForNetwork();
    void Say(const std::string& text) const;
    void OnViewLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnViewLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnViewClicked(const std::string& adUnitId) override;
    void OnViewRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnViewExpanded(const std::string& adUnitId) override;
    void OnViewCollapsed(const std::string& adUnitId) override;

    std::string _networkName;
    float _dpScreenWidth = 0;
    std::shared_ptr<Platform::Sdk::AmazonBannerAdRequest> _amazonRequest;
    bool _initialized = false;
    double _revenue = 0;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
