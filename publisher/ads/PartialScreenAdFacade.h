#pragma once
// What the banner and medium-rectangle facades share: the facade pattern of the rewarded video
// over a view that stays beside the game (show, hide, destroy), disabled while the no-ads switch is
// on. The two differ only in the data of their profile. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher/ads/AdFacade.h"
#include "publisher/ads/AdRevenueProfile.h"
#include "publisher/ads/ZelvarConfig.h"

namespace OrvendellGames::ZelvarModule {

// One partial-screen format's texts and settings.
struct PartialScreenProfile {
    const char* FormatName;  // the guards' format word
    const char* RetryName;   // the retry log line's class name
    bool ZelvarConfig::*AutoShowAfterLoad;  // none: never shown by itself
    AdRevenueProfile Revenue;
};

class PartialScreenAdFacade : public AdFacade<IAdPartialScreen> {
public:
    bool IsDestroyed() const override;

    // Once, by the module: subscribes to the service ad's events.
    void Initialize() override;
    // No loaded test.
    void Show(const std::optional<std::string>& adTag) override;
    void Hide() override;
    // Works while disabled; with no service or no ad there is nothing to destroy.
    void Destroy() override;

protected:
    explicit PartialScreenAdFacade(const PartialScreenProfile& profile)
        : AdFacade(profile.FormatName, profile.RetryName, profile.Revenue, true), _profile(profile) {}

private:
    friend class AdEventForwarding;

    // Shows the view when its format shows itself after a load.
    void HandleLoaded();
    void HandleShown(AdDTO::Ptr record);

    const PartialScreenProfile& _profile;
};

}  // namespace OrvendellGames::ZelvarModule
