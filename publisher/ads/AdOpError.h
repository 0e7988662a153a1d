#pragma once
// Which operation of an ad failed.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::ZelvarModule {

// RevenueDuplicate is declared for a revenue report already seen; nothing sets it.
enum class AdOpError : int32_t { Unspecified = 0, Load = 1, Display = 2, RevenueDuplicate = 3 };

}  // namespace OrvendellGames::ZelvarModule

PQ_ENUM_NAMES(OrvendellGames::ZelvarModule::AdOpError, {"Unspecified", 0}, {"Load", 1}, {"Display", 2},
              {"RevenueDuplicate", 3});
