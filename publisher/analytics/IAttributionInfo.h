#pragma once
// The install's attribution as the attribution back end reports it, and the placeholder that
// stands for it until the first report.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace OrvendellGames::QuintrelModule::Services::Adjust {

class IAttributionInfo {
public:
    virtual ~IAttributionInfo() = default;
    virtual std::string network() const = 0;
    virtual std::string adgroup() const = 0;
    virtual std::string campaign() const = 0;
    virtual std::string creative() const = 0;
    virtual std::string clickLabel() const = 0;
    virtual std::string trackerName() const = 0;
    virtual std::string trackerToken() const = 0;
    virtual std::string costType() const = 0;
    virtual std::optional<double> costAmount() const = 0;
    virtual std::string costCurrency() const = 0;
    virtual std::string fbInstallReferrer() const = 0;
};

// Called with the new attribution; may run on the back end's thread.
using AttributionChangedDelegate = std::function<void(std::shared_ptr<const IAttributionInfo>)>;

// Every text empty and a cost amount of 0.
class NullAttribution final : public IAttributionInfo {
public:
    // The one shared placeholder; compare against it to tell "no attribution yet".
    static const std::shared_ptr<const NullAttribution>& Instance();

    std::string network() const override { return {}; }
    std::string adgroup() const override { return {}; }
    std::string campaign() const override { return {}; }
    std::string creative() const override { return {}; }
    std::string clickLabel() const override { return {}; }
    std::string trackerName() const override { return {}; }
    std::string trackerToken() const override { return {}; }
    std::string costType() const override { return {}; }
    std::optional<double> costAmount() const override { return 0.0; }
    std::string costCurrency() const override { return {}; }
    std::string fbInstallReferrer() const override { return {}; }
};

}  // namespace OrvendellGames::QuintrelModule::Services::Adjust
