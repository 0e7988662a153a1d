/*
 * Holds the cross-promotion settings as plain fields and exposes them by name through one Reflect
 * method. The enabled flag sits behind the base class's virtual accessors, so code that knows only
 * ModuleConfig can read and switch it.
 */
#pragma once
// The cross-promotion module's configuration asset, "Config/FlarimondConfig"; remote
// configuration replaces its three marked fields.
#include <string_view>

#include "publisher/crosspromo/CrossPromo.h"
#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::FlarimondModule {

class FlarimondConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "FlarimondConfig";

    bool enabled = true;
    bool UseLocalVideoWhileDownloading = true;
    FlarimondModule::CrossPromoData CrossPromoData;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return true; }

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteParser;
        using Engine::RemoteSetting;
        // The base class's fields are visited first, then the three below. The text names are
        // separate from the C++ ones: the member enabled is visited as "Enabled".
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled, RemoteSetting{"crossPromoEnabled"});
        v.Field("UseLocalVideoWhileDownloading", UseLocalVideoWhileDownloading,
                RemoteSetting{"crossPromoUseLocalVideoWhileDownloading"});
        v.Field("CrossPromoData", CrossPromoData, RemoteSetting{"crossPromoData", false, RemoteParser::Json});
    }
};

}  // namespace OrvendellGames::FlarimondModule
