#pragma once
// The mediation service's medium rectangle: the one unit the settings name (read again at every
// use), one view created at the client's centre position. Every medium-rectangle callback of the
// client is handled (there is one unit, so no id test), queued to the main thread; a paid
// impression writes the load's revenue record again. No layout, no header bidding, no registry.
// Made by make_shared (callbacks hold it weakly).
#include <cstdint>
#include <optional>
#include <string>

#include "publisher/ads-applovin/AdRecords.h"
#include "publisher/ads-applovin/ViewAd.h"

namespace OrvendellGames::ZelvarModule::Services::Applovin {

class MrecAd : public ViewAd {
public:
    static constexpr const char* kFormat = "MREC";
    static constexpr int32_t kCentered = 3;  // the client's view position

    MrecAd();

    bool Enabled() const override;
    // Each call subscribes to the client's callbacks again; the service calls it once.
    void Initialize() override;
    void Load() override;
    void Show(const std::optional<std::string>& adTag) override;
    void Hide() override;
    void Destroy() override;

    ExtraParameterList ExtraParameters;

private:
    static std::string UnitId();
    void OnViewLoaded(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnViewLoadFailed(const std::string& adUnitId, const Platform::Sdk::MaxErrorInfo& error) override;
    void OnViewClicked(const std::string& adUnitId) override;
    void OnViewRevenuePaid(const std::string& adUnitId, const Platform::Sdk::MaxAdInfo& info) override;
    void OnViewExpanded(const std::string& adUnitId) override;
    void OnViewCollapsed(const std::string& adUnitId) override;
};

}  // namespace OrvendellGames::ZelvarModule::Services::Applovin
