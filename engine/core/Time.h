#pragma once
// Frame time as game code reads it. Written by the frame; timeScale is the game's to set.
#include <cstdint>

namespace Engine {

struct Time {
    static inline float deltaTime = 0;          // scaled
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;              // scaled time since start-up
    static inline double unscaledTime = 0;
    static inline float timeScale = 1;
    static inline int64_t frameCount = 0;
    // Real time since start-up; keeps running while paused.
    static double realtimeSinceStartup();
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

}  // namespace Engine
