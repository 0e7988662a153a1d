#pragma once
// The facade a paid impression came through. The revenue reporting takes it from the facade that
// passes the impression, never from the record's format text, which each adapter words its own way.
#include <cstdint>

#include "engine/core/Reflect.h"

namespace OrvendellGames::ZelvarModule {

enum class AdFormat : int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2, AppOpen = 3, Mrec = 4 };

}  // namespace OrvendellGames::ZelvarModule

PQ_ENUM_NAMES(OrvendellGames::ZelvarModule::AdFormat, {"Banner", 0}, {"Interstitial", 1}, {"RewardedVideo", 2},
              {"AppOpen", 3}, {"Mrec", 4});
