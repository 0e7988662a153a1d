#pragma once
// The levels a unit's logger is declared with for the console, the log file and crash reports,
// and the mark that carries them next to the unit's logger. Nothing reads them at run time.
#include <string>

#include "publisher/framework/LogLevel.h"

namespace OrvendellGames::Utilities {

struct LoggerSettings {
    LogLevel ConsoleLogLevel = LogLevel::Info;
    LogLevel FileLogLevel = LogLevel::Info;
    LogLevel ReportLogLevel = LogLevel::Error;
};

struct AddToLoggerConfigAttribute {
    AddToLoggerConfigAttribute(std::string name, LogLevel console, LogLevel file, LogLevel report)
        : Name(std::move(name)), Settings{console, file, report} {}
    std::string Name;
    LoggerSettings Settings;
};

}  // namespace OrvendellGames::Utilities
