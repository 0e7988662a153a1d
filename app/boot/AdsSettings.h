#pragma once
// The desktop build's ads: assets/Simulation/Ads.json decides the no-ads switch the ads module
// takes when its service is ready (on, as in the game, unless the file turns it off) and whether
// the run plays one rewarded video through the simulated service once one has loaded, logging
// the outcome. An absent file keeps both defaults.
#include <filesystem>
#include <string>

#include "engine/core/Reflect.h"

namespace App {

struct AdsSettings {
    static constexpr const char* kFileName = "Ads.json";

    bool noAds = true;
    bool showRewardedVideoAfterLoad = false;

    void Reflect(Engine::Visitor& v) {
        v.Field("noAds", noAds);
        v.Field("showRewardedVideoAfterLoad", showRewardedVideoAfterLoad);
    }
    std::string Validate() const { return {}; }
    void ApplyTo() const;

    // Reads <simulation>/Ads.json when it is there and applies it; the problem with a bad file,
    // else empty.
    static std::string Apply(const std::filesystem::path& simulation);
};

}  // namespace App
