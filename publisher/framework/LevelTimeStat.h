#pragma once
// One level-time measurement: when it started and ended (UTC), and the pauses to leave out.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"

namespace OrvendellGames::GameUtilities::Models {

struct LevelTimeStat {
    std::optional<Engine::DateTime> StartTime;
    std::optional<Engine::DateTime> EndTime;
    std::vector<std::pair<Engine::DateTime, Engine::DateTime>> PauseIntervals;

    // Seconds from start to end less every pause; 0 while either end is missing.
    double Duration() const {
        if (!StartTime || !EndTime) return 0;
        double seconds = (*EndTime - *StartTime).TotalSeconds();
        for (const auto& [from, to] : PauseIntervals) seconds -= (to - from).TotalSeconds();
        return seconds;
    }
};

}  // namespace OrvendellGames::GameUtilities::Models
