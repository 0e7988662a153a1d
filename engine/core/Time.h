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
    // The longest game step of one frame, taken before timeScale: a stall of the real clock must not
    // make tweens, waits and moves jump. Unscaled and real time keep the true step. A value that is
    // not a positive number limits nothing.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    // Real time since start-up; keeps running while paused.
    static double realtimeSinceStartup();
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = 0;
        timeScale = 1;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
    }
};

}  // namespace Engine
