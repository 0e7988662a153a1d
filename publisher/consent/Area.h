#pragma once
// The consent region the player is in. Stored as a 32-bit integer.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::DataUsageConsent {

enum class Area : int32_t { Safe = 0, EuropeEconomicArea = 1, California = 2 };

}  // namespace OrvendellGames::DataUsageConsent

PQ_ENUM_NAMES(OrvendellGames::DataUsageConsent::Area, {"Safe", 0}, {"EuropeEconomicArea", 1}, {"California", 2});
