/*
 * Reads real time from the current world's clock, or 0 when no world exists.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace Engine {

double Time::realtimeSinceStartup() {
    World* w = World::Current();
    return w ? w->GetClock().RealtimeSinceStartup() : 0.0;
}

}  // namespace Engine
