#pragma once
// Severity of a log message; comparisons are numeric, Off closes every level.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::Utilities {

enum class LogLevel : uint8_t { Debug = 0, Info = 1, Warn = 2, Error = 3, Fatal = 4, Off = 5 };

}  // namespace OrvendellGames::Utilities

PQ_ENUM_NAMES(OrvendellGames::Utilities::LogLevel, {"Debug", 0}, {"Info", 1}, {"Warn", 2}, {"Error", 3},
              {"Fatal", 4}, {"Off", 5});
