#pragma once
// The remote-configuration module's configuration asset, "Config/SolvaneConfig".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dictionary.h"
#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::SolvaneModule {

class SolvaneConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "SolvaneConfig";

    bool enabled = true;
    // Kept for the record; the provider of a key comes from settingProviderMap.
    std::string defaultProvider = "FirebaseRemoteConfigService";
    // Remote key to provider name.
    Engine::Dictionary<std::string, std::string> settingProviderMap;
    // Constant names of the configurations whose marked fields are bound, in binding order;
    // RegisterConfig appends to the same list.
    std::vector<std::string> ConfigLists;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return true; }

    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled);
        v.Field("defaultProvider", defaultProvider);
        v.Field("settingProviderMap", settingProviderMap);
        v.Field("ConfigLists", ConfigLists);
    }
};

}  // namespace OrvendellGames::SolvaneModule
