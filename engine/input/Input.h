#pragma once
// Static access to the current world's input state (see InputSystem for the model).
// Without a world every query reads as released and empty.
#include <vector>

#include "engine/input/InputSystem.h"

namespace Engine {

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left; z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool touchSupported();
    static int touchCount();
    // The i-th touch of this frame; a default touch and an error log for a bad index.
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

private:
    static InputSystem* System();
};

}  // namespace Engine
