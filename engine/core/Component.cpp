/*
 * Implements the parts of a component that need the world or its game object, with a fallback for
 * when either is absent.
 */
#include "engine/core/Component.h"

#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace Engine {

Component::Component() = default;
Component::Component(const Component& other) : Object(&other), _enabled(other._enabled) {}
Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

// Without a world or game object only the flag changes; otherwise the world carries out the
// switch.
void Component::SetEnabled(bool value) {
    if (World* w = World::Current(); w && _gameObject)
        w->SetEnabled(this, value);
    else
        _enabled = value;
}

const std::string& Component::tag() const {
    static const std::string none;
    return _gameObject ? _gameObject->tag : none;
}

bool Component::CompareTag(std::string_view t) const { return _gameObject && _gameObject->tag == t; }

CancellationToken Component::destroyCancellationToken() {
    // The source is made on first request, so a component already destroyed must hand out a
    // cancelled token.
    if (!_destroyCts) {
        _destroyCts = MakeCancellationSource();
        if (_destroyed) _destroyCts->Cancel();
    }
    return _destroyCts->Token();
}

void Component::StopAllRoutines() {
    if (World* w = World::Current()) w->StopAllRoutines(this);
}

}  // namespace Engine
