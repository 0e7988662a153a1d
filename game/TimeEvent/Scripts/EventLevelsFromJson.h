#pragma once
// The main-series level numbers at which the timed event is offered.
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts {

struct EventLevelsFromJson {
    std::vector<int32_t> Levels;

    void Reflect(Engine::Visitor& v) { v.Field("Levels", Levels); }
};

}  // namespace PelliquinStudio::Scripts
