#pragma once
// The per-world 2D physics: the enabled colliders, trigger pairs and the collider pointer callbacks.
//
// Triggers, in the Physics phase: a pair of colliders counts when at least one is a trigger, their
// shapes overlap, and they are on different objects and not on the same Rigidbody2D. OnTriggerEnter2D
// is raised on the transition into overlap, OnTriggerExit2D on separation, when the trigger flags no
// longer allow the pair, and at once when either collider is disabled or its object deactivated or
// destroyed. Each side's live components get the other collider, then those of the side's
// Rigidbody2D object when the collider sits below it. A collider destroyed during the callbacks is
// never called into again.
//
// Pointer, in the Input phase after the UI event system: a press goes to the frontmost collider
// under the pointer (the main camera maps it to the world) even under UI graphics, which get their
// own events as well; callers guard their input themselves. Frontmost: highest sorting layer then
// order of the object's SpriteRenderer, else of another Renderer such as a MeshRenderer (objects
// without a renderer behind those with one), then nearest the camera. OnPointerDrag goes to the
// pressed object every later frame while held, wherever the pointer is; OnPointerUp goes to it on
// release, wherever that happens. Objects on the "Ignore Raycast" layer take no pointer.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

class Physics2DSystem : public WorldService {
public:
    explicit Physics2DSystem(World& world);
    ~Physics2DSystem() override;
    Physics2DSystem(const Physics2DSystem&) = delete;

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    // Enabled colliders on active objects, in the order they were enabled.
    std::vector<Collider2D*> Colliders() const;
    // Colliders holding a world point, frontmost first (the pointer's order).
    std::vector<Collider2D*> CollidersAt(Vector2 worldPoint, int layerMask) const;
    bool AreTouching(const Collider2D* a, const Collider2D* b) const;
    // The object whose collider took the current press; null when none.
    GameObject* PressedObject() const { return _pressed.Get(); }

    // Recomputes trigger pairs now (the Physics phase calls it each frame).
    void UpdateTriggers();

private:
    struct Pair {
        Ref<Collider2D> a, b;
    };
    using Key = std::pair<int, int>;
    static Key KeyOf(const Collider2D* a, const Collider2D* b);
    void Raise(const std::vector<Pair>& pairs, bool enter);
    void DispatchPointer();

    World& _world;
    InputSystem& _input;
    int _phaseCallback = 0;
    int _dispatcher = 0;
    std::vector<Ref<Collider2D>> _colliders;
    std::map<Key, Pair> _pairs;
    Ref<GameObject> _pressed;
    bool _warnedNoCamera = false;
};

}  // namespace Engine
