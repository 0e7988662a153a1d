#pragma once
// The install's attribution as the attribution client reported it: a copy of the client's record,
// so it stays the same whatever the client does later. Immutable, so any thread may read it.
#include <optional>
#include <string>

#include "platform/sdk/adjust/Adjust.h"
#include "publisher/analytics/IAttributionInfo.h"

namespace OrvendellGames::QuintrelModule::Services::Adjust::Models {

class AttributionInfo final : public IAttributionInfo {
public:
    explicit AttributionInfo(Platform::Sdk::AdjustAttribution attribution)
        : _attribution(std::move(attribution)) {}

    std::string network() const override { return _attribution.Network; }
    std::string adgroup() const override { return _attribution.Adgroup; }
    std::string campaign() const override { return _attribution.Campaign; }
    std::string creative() const override { return _attribution.Creative; }
    std::string clickLabel() const override { return _attribution.ClickLabel; }
    std::string trackerName() const override { return _attribution.TrackerName; }
    std::string trackerToken() const override { return _attribution.TrackerToken; }
    std::string costType() const override { return _attribution.CostType; }
    std::optional<double> costAmount() const override { return _attribution.CostAmount; }
    std::string costCurrency() const override { return _attribution.CostCurrency; }
    std::string fbInstallReferrer() const override { return _attribution.FbInstallReferrer; }

private:
    const Platform::Sdk::AdjustAttribution _attribution;
};

}  // namespace OrvendellGames::QuintrelModule::Services::Adjust::Models
