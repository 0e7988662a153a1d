#pragma once
// The notification module's configuration asset, "Config/CorvithConfig": the module switch and
// the daily window (hours, local time) that delivery times must fall in, all three remote-bound.
#include <string_view>

#include "publisher/framework/ModuleConfig.h"

namespace OrvendellGames::CorvithModule {

class CorvithConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "CorvithConfig";

    bool enabled = true;
    float timeRangeStart = 7;
    float timeRangeEnd = 22;
    bool _internetRequiredOnAndroid = false;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return _internetRequiredOnAndroid; }

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteSetting;
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled, RemoteSetting{"notificationsEnabled", true});
        v.Field("timeRangeStart", timeRangeStart, RemoteSetting{"notificationTimeRangeStart", true});
        v.Field("timeRangeEnd", timeRangeEnd, RemoteSetting{"notificationTimeRangeEnd", true});
        v.Field("_internetRequiredOnAndroid", _internetRequiredOnAndroid);
    }
};

}  // namespace OrvendellGames::CorvithModule
