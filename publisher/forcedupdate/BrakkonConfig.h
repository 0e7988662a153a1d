#pragma once
// The forced-update module's configuration asset, "Config/BrakkonConfig"; three fields follow
// remote configuration.
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Prefab.h"
#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::BrakkonModule {

class BrakkonConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "BrakkonConfig";

    bool enabled = true;
    bool forceUpdate = false;  // forced (cannot be closed) or optional popup
    std::string minimumVersion;  // the lowest version that needs no update
    // The popup; its root carries an UpdateRequiredPopup.
    std::shared_ptr<Engine::Prefab> brakkonPopupTemplate;
    std::string appStoreLink;  // the debug panel's only
    std::string playStoreLink;
    bool _androidSystemBackButtonEnabled = true;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return true; }

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteSetting;
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled, RemoteSetting{"brakkonEnabled", true});
        v.Field("forceUpdate", forceUpdate, RemoteSetting{"forceUpdate", true});
        v.Field("minimumVersion", minimumVersion, RemoteSetting{"minimumVersion", true});
        v.Field("brakkonPopupTemplate", brakkonPopupTemplate);
        v.Field("appStoreLink", appStoreLink);
        v.Field("playStoreLink", playStoreLink);
        v.Field("_androidSystemBackButtonEnabled", _androidSystemBackButtonEnabled);
    }
};

}  // namespace OrvendellGames::BrakkonModule
