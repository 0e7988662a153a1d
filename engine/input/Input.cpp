/*
 * Forwards static queries to the InputSystem of whichever world is current at the moment of the
 * call. System() finds that service or gives null, and Ask turns null into the caller's fallback,
 * so nothing is cached between calls. GetTouch does its own check because a bad index must also be
 * logged.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

InputSystem* Input::System() {
    World* w = World::Current();
    return w ? &w->Service<InputSystem>() : nullptr;
}

namespace {
// The answer of the current world's input, or the fallback without a world.
template <class R, class F>
R Ask(InputSystem* s, R fallback, F f) {
    // R is deduced from the fallback alone, so the fallback's type also fixes the type the answer
    // is cast to.
    return s ? static_cast<R>(f(*s)) : fallback;
}
}  // namespace

bool Input::GetMouseButton(int b) { return Ask(System(), false, [b](InputSystem& s) { return s.GetMouseButton(b); }); }
bool Input::GetMouseButtonDown(int b) {
    return Ask(System(), false, [b](InputSystem& s) { return s.GetMouseButtonDown(b); });
}
bool Input::GetMouseButtonUp(int b) { return Ask(System(), false, [b](InputSystem& s) { return s.GetMouseButtonUp(b); }); }
Vector3 Input::mousePosition() {
    return Ask(System(), Vector3{}, [](InputSystem& s) { return Vector3(s.mousePosition()); });
}
Vector2 Input::mouseScrollDelta() { return Ask(System(), Vector2{}, [](InputSystem& s) { return s.mouseScrollDelta(); }); }
bool Input::touchSupported() { return Ask(System(), false, [](InputSystem& s) { return s.touchSupported(); }); }
int Input::touchCount() { return Ask(System(), 0, [](InputSystem& s) { return static_cast<int>(s.touches().size()); }); }
bool Input::GetKey(KeyCode k) { return Ask(System(), false, [k](InputSystem& s) { return s.GetKey(k); }); }
bool Input::GetKeyDown(KeyCode k) { return Ask(System(), false, [k](InputSystem& s) { return s.GetKeyDown(k); }); }
bool Input::GetKeyUp(KeyCode k) { return Ask(System(), false, [k](InputSystem& s) { return s.GetKeyUp(k); }); }

Touch Input::GetTouch(int index) {
    auto* s = System();
    // On a desktop device touches() is empty, so even index 0 takes this branch. The message can
    // call touchCount() without a world, since that falls back to 0.
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " is out of range (touchCount " +
                   std::to_string(touchCount()) + ")");
        return Touch{};
    }
    // Returned by value, so the caller's touch stays as it was when the next sample rebuilds the
    // list.
    return s->touches()[static_cast<size_t>(index)];
}

}  // namespace Engine
