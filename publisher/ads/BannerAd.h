#pragma once
// The banner facade (Zelvar::Banner()): the facade pattern of the rewarded video over the service's
// banner, disabled while the no-ads switch is on. The full-screen facades hide it while they are
// up and show it again afterwards. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "publisher/ads/AdFacade.h"

namespace OrvendellGames::ZelvarModule {

class BannerAd : public AdFacade<IAdPartialScreen>, public std::enable_shared_from_this<BannerAd> {
public:
    static constexpr const char* kFormatName = "Banner";
    static constexpr const char* kRetryName = "BannerAd";

    BannerAd() : AdFacade(kRetryName) {}

    // The module is ready, the service offers an enabled banner and the no-ads switch is off.
    bool Enabled() const override;
    bool IsDestroyed() const override;

    void Initialize() override;
    void Load() override;
    // No loaded test.
    void Show(const std::optional<std::string>& adTag) override;
    void Hide() override;
    // Works while disabled.
    void Destroy() override;

protected:
    std::shared_ptr<IAdPartialScreen> Ad() const override;

private:
    // Logs the refusal when not enabled.
    bool Guard() const;
    void HandleLoaded();
    void HandleRevenueDataObtained(AdDTO::Ptr record, AdRevenueDTO::Ptr revenue);
};

}  // namespace OrvendellGames::ZelvarModule
