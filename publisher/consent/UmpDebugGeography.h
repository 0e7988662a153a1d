#pragma once
// A debug geography for configuration tools; nothing reads it. Stored as a 32-bit integer.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::DataUsageConsent {

enum class UmpDebugGeography : int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };

}  // namespace OrvendellGames::DataUsageConsent

PQ_ENUM_NAMES(OrvendellGames::DataUsageConsent::UmpDebugGeography, {"Disabled", 0}, {"EEA", 1}, {"NotEEA", 2});
