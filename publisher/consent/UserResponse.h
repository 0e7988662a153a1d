#pragma once
// The player's answer to the data-use question. Stored as a 32-bit integer.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::DataUsageConsent {

enum class UserResponse : int32_t { Unknown = 0, Yes = 1, No = 2 };

}  // namespace OrvendellGames::DataUsageConsent

PQ_ENUM_NAMES(OrvendellGames::DataUsageConsent::UserResponse, {"Unknown", 0}, {"Yes", 1}, {"No", 2});
