#pragma once
// The answer of the app-tracking step. Stored as a 32-bit integer.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::DataUsageConsent {

enum class UserAdTrackingState : int32_t { Unknown = 0, NotAllowed = 1, Allowed = 2 };

}  // namespace OrvendellGames::DataUsageConsent

PQ_ENUM_NAMES(OrvendellGames::DataUsageConsent::UserAdTrackingState, {"Unknown", 0}, {"NotAllowed", 1}, {"Allowed", 2});
