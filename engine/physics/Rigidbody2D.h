#pragma once
// A 2D body's settings. Bodies are not simulated: nothing moves by velocity or gravity, and
// triggers do not need a body. MovePosition places the object at once. The colliders on the body's
// object and below it belong to it: their trigger callbacks reach the body's object as well, and
// they never trigger one another.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace Engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
    PQ_COMPONENT(Rigidbody2D)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;
    float mass = 1;
    float gravityScale = 1;
    Vector2 velocity;
    float angularVelocity = 0;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) { bodyType = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
    Vector2 position() const { return transform() ? Vector2(transform()->position()) : Vector2{}; }
    void MovePosition(Vector2 p) {
        if (Transform* t = transform()) t->SetPosition({p.x, p.y, t->position().z});
    }

    void Reflect(Visitor& v) override {
        v.Field("bodyType", bodyType);
        v.Field("simulated", simulated);
        v.Field("mass", mass);
        v.Field("gravityScale", gravityScale);
    }
};

}  // namespace Engine

PQ_ENUM_NAMES(Engine::RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2});
