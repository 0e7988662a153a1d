#pragma once
// The player's answer to the in-game rating prompt.
#include "engine/core/Reflect.h"

namespace OrvendellGames::ArdelleModule::Views {

enum class UserResponse { WillRate = 0, WontRate = 1, DontAskMeAgain = 2 };

}  // namespace OrvendellGames::ArdelleModule::Views

PQ_ENUM_NAMES(OrvendellGames::ArdelleModule::Views::UserResponse, {"WillRate", 0}, {"WontRate", 1},
              {"DontAskMeAgain", 2});
