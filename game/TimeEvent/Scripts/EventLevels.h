#pragma once
// The remote offer list as text; kept with the controller's content, which reads the remote
// value directly.
#include <string>

#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts {

struct EventLevels {
    std::string json;

    void Reflect(Engine::Visitor& v) { v.Field("json", json); }
};

}  // namespace PelliquinStudio::Scripts
