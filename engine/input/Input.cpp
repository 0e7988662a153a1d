#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

InputSystem* Input::System() {
    World* w = World::Current();
    return w ? &w->Service<InputSystem>() : nullptr;
}

bool Input::GetMouseButton(int button) {
    auto* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return s && s->GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    auto* s = System();
    return s ? Vector3(s->mousePosition()) : Vector3{};
}
Vector2 Input::mouseScrollDelta() {
    auto* s = System();
    return s ? s->mouseScrollDelta() : Vector2{};
}
bool Input::touchSupported() {
    auto* s = System();
    return s && s->touchSupported();
}
int Input::touchCount() {
    auto* s = System();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = System();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " is out of range (touchCount " +
                   std::to_string(touchCount()) + ")");
        return Touch{};
    }
    return s->touches()[static_cast<size_t>(index)];
}
bool Input::GetKey(KeyCode key) {
    auto* s = System();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = System();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = System();
    return s && s->GetKeyUp(key);
}

}  // namespace Engine
