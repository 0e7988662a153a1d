/*
 * Holds the settings that decide how a rating request runs. The request reads the prefab and the
 * biased flag through accessors, while the debug panel edits the fields directly, so changes show
 * up at the next read.
 */
#pragma once
// The rating prompt's configuration asset, "Config/ArdelleConfig".
#include <memory>
#include <string_view>

#include "engine/data/Prefab.h"
#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::ArdelleModule {

class ArdelleConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "ArdelleConfig";

    bool enabled = true;
    // The in-game prompt; its root carries a RatingPromptBase.
    std::shared_ptr<Engine::Prefab> promptTemplate;
    bool UseBiasedRequestIos = false;  // kept for the configuration tools; the Android flag decides
    bool UseBiasedRequestAndroid = false;
    int32_t MinimumStarsRequired = 4;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    // Unconditional, since both request paths can end in the store's review flow.
    bool InternetRequired() const override { return true; }
    bool UseBiasedRequest() const { return UseBiasedRequestAndroid; }
    const std::shared_ptr<Engine::Prefab>& PromptTemplate() const { return promptTemplate; }

    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        // The visitor knows each field by the string given here, which may differ from the member
        // name, as "Enabled" does; keep these strings when renaming members.
        v.Field("Enabled", enabled);
        v.Field("promptTemplate", promptTemplate);
        v.Field("UseBiasedRequestIos", UseBiasedRequestIos);
        v.Field("UseBiasedRequestAndroid", UseBiasedRequestAndroid);
        v.Field("MinimumStarsRequired", MinimumStarsRequired);
    }
};

}  // namespace OrvendellGames::ArdelleModule
