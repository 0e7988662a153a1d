#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A box of `size` around `center`, in the transform's space (position, rotation, scale).
class BoxCollider : public Collider {
    PQ_COMPONENT(BoxCollider)
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;

    void Reflect(Visitor& v) override {
        Collider::Reflect(v);
        v.Field("center", center);
        v.Field("size", size);
    }
};

}  // namespace Engine
