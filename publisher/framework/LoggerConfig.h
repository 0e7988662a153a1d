#pragma once
// Per-logger levels shipped with the app as "Config/LoggerConfig"; loggers not named there follow
// the global level.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"
#include "publisher/framework/LogLevel.h"

namespace OrvendellGames::Utilities {

class LoggerConfig {
public:
    static constexpr std::string_view kConfigName = "LoggerConfig";

    Engine::Dictionary<std::string, LogLevel> Loggers;

    void Reflect(Engine::Visitor& v) { v.Field("Loggers", Loggers); }

    // The shipped asset, or null when the app has none.
    static std::shared_ptr<LoggerConfig> Load();
};

}  // namespace OrvendellGames::Utilities
