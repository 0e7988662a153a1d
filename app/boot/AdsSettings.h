#pragma once
// The desktop build's ads: assets/Simulation/Ads.json decides which mediation service serves the
// ads module ("simulated" or "applovin"; the first registration wins, so the boot registers one),
// the no-ads switch the module takes when its service is ready (on, as in the game, unless the
// file turns it off) and whether the run plays one rewarded video once one has loaded, logging
// the outcome. An absent file keeps the defaults.
#include <filesystem>
#include <string>

#include "engine/core/Reflect.h"

namespace App {

struct AdsSettings {
    static constexpr const char* kFileName = "Ads.json";

    static constexpr const char* kSimulated = "simulated";
    static constexpr const char* kApplovin = "applovin";

    std::string mediation = kSimulated;
    bool noAds = true;
    bool showRewardedVideoAfterLoad = false;

    void Reflect(Engine::Visitor& v) {
        v.Field("mediation", mediation);
        v.Field("noAds", noAds);
        v.Field("showRewardedVideoAfterLoad", showRewardedVideoAfterLoad);
    }
    std::string Validate() const;
    bool UsesApplovin() const { return mediation == kApplovin; }
    // The switch and the rewarded video of the run; after the hooks' registration.
    void ApplyTo() const;
    // Whether the run's rewarded video is still to be shown or closed (false when the file asks
    // for none).
    static bool RewardedVideoPending();

    // Reads <simulation>/Ads.json when it is there into `settings`; the problem with a bad file
    // (the defaults are kept), else empty.
    static std::string Read(const std::filesystem::path& simulation, AdsSettings& settings);
};

}  // namespace App
