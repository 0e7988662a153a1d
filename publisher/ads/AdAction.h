#pragma once
// What happened to an ad; the ad-action event is "ad_" followed by the name in lower case.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::ZelvarModule {

enum class AdAction : int32_t { Unknown = 0, Loaded = 1, Shown = 2, Watched = 3, Aborted = 4, Clicked = 5, Requested = 6 };

}  // namespace OrvendellGames::ZelvarModule

PQ_ENUM_NAMES(OrvendellGames::ZelvarModule::AdAction, {"Unknown", 0}, {"Loaded", 1}, {"Shown", 2}, {"Watched", 3},
              {"Aborted", 4}, {"Clicked", 5}, {"Requested", 6});
