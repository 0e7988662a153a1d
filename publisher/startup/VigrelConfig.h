#pragma once
// Start-up tracking's configuration asset, "Config/VigrelConfig".
#include <string_view>

#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::VigrelModule {

class VigrelConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "VigrelConfig";

    bool enabled = true;
    // Off: the first active-scene change ends start-up tracking; on: the game calls
    // StopTrackingStartup itself.
    bool CustomStartupTracking = false;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return false; }

    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled);
        v.Field("CustomStartupTracking", CustomStartupTracking);
    }
};

}  // namespace OrvendellGames::VigrelModule
