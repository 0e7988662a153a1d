#pragma once
// One finger on the screen in this frame.
#include "engine/core/Math.h"

namespace Engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Stationary;
    Vector2 position;       // pixels from the bottom-left
    Vector2 deltaPosition;  // movement since the previous frame
    int tapCount = 1;
};

}  // namespace Engine
