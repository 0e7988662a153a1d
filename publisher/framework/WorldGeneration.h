#pragma once
// A number that differs for every engine world made in this process (0 when none exists), so
// component singletons notice that the world they lived in is gone. Main thread.
#include <cstdint>

namespace OrvendellGames::Tinkwell {

class WorldGeneration {
public:
    static uint64_t Current();
};

}  // namespace OrvendellGames::Tinkwell
