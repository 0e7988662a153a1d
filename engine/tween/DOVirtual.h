#pragma once
// Tweens that belong to no object: delayed calls and virtual numbers.
//   DOVirtual::DelayedCall(1.5f, [] { ... });          // unscaled time unless ignoreTimeScale is false
//   DOVirtual::Float(0, 1, 0.3f, [&](float v) { ... });
#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

class DOVirtual {
public:
    // Calls back once the delay (seconds) has passed: on unscaled time by default, game time when
    // ignoreTimeScale is false. A delay of 0 calls back at the next tween step. With SetLoops it
    // calls back at the end of every loop.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    // A number from `from` to `to`, handed to onVirtualUpdate at every step.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);
    // The same for a whole number (rounded to the nearest at each step).
    static Tween Int(int from, int to, float duration, std::function<void(int)> onVirtualUpdate);
};

}  // namespace Engine
