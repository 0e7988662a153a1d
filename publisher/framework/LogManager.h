#pragma once
// The registry of named loggers (one per name) and the global level. Safe from any thread.
// On first use it creates the loggers that "Config/LoggerConfig" names, with their fixed levels.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "publisher/framework/LogMethod.h"
#include "publisher/framework/Logger.h"

namespace OrvendellGames::Utilities {

class LogManager {
public:
    // The registered logger of that name, created (with levelFunc, or following the global level)
    // when new; levelFunc is ignored for a known name.
    static std::shared_ptr<Logger> GetLogger(const std::string& name, Logger::LevelFunc levelFunc = nullptr);
    // Registers a logger with a fixed level unless the name is known.
    static void CreateLogger(const std::string& name, LogLevel level);

    static LogLevel GlobalLevel();
    static void SetGlobalLevel(LogLevel level);

    // A method for the level when the log admits it, nothing otherwise (also for no log).
    static std::optional<LogMethod> Debug(ILog* log) { return For(log, LogLevel::Debug); }
    static std::optional<LogMethod> Info(ILog* log) { return For(log, LogLevel::Info); }
    static std::optional<LogMethod> Warn(ILog* log) { return For(log, LogLevel::Warn); }
    static std::optional<LogMethod> Error(ILog* log) { return For(log, LogLevel::Error); }
    static std::optional<LogMethod> Fatal(ILog* log) { return For(log, LogLevel::Fatal); }
    static std::optional<LogMethod> For(ILog* log, LogLevel level);

    // Forgets every logger and the global level; the next use reads the configuration again.
    static void ResetForTests();
};

}  // namespace OrvendellGames::Utilities
