#pragma once
// The Admost bridge's settings asset, "Config/AdmostConfig" (not remote-bound).
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace OrvendellGames::Bridges {

class AdmostConfig {
public:
    static constexpr std::string_view kConfigName = "AdmostConfig";

    std::string IosAppId;  // not read on Android
    std::string AndroidAppId;
    bool IsHuaweiApp = false;
    bool IsApiHttps = true;

    void Reflect(Engine::Visitor& v) {
        v.Field("IosAppId", IosAppId);
        v.Field("AndroidAppId", AndroidAppId);
        v.Field("IsHuaweiApp", IsHuaweiApp);
        v.Field("IsApiHttps", IsApiHttps);
    }
};

}  // namespace OrvendellGames::Bridges
