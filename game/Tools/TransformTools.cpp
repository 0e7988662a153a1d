/*
 * Small edits of transforms and object visibility that do nothing on null, plus a downward ray
 * query.
 */
#include "game/Tools/TransformTools.h"

#include "engine/core/GameObject.h"

namespace PelliquinStudio::Tools {

void TransformTools::SetActive(const Engine::Component* component, bool isActive) {
    if (component && component->gameObject()) component->gameObject()->SetActive(isActive);
}

namespace {
void AddToAxis(Engine::Transform* tr, int axis, float value) {
    if (!tr) return;
    // The position is changed as a copy and written back whole, so the other two axes keep their
    // values.
    Engine::Vector3 p = tr->localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) += value;
    tr->SetLocalPosition(p);
}
}  // namespace

void TransformTools::X(Engine::Transform* tr, float value) { AddToAxis(tr, 0, value); }
void TransformTools::Y(Engine::Transform* tr, float value) { AddToAxis(tr, 1, value); }
void TransformTools::Z(Engine::Transform* tr, float value) { AddToAxis(tr, 2, value); }

void TransformTools::PosAndRot(Engine::Transform* transform, const Engine::Transform* target) {
    if (!transform || !target) return;
    // World values are copied, so the two transforms may have different parents; scale stays as it
    // is.
    transform->SetPosition(target->position());
    transform->SetEulerAngles(target->eulerAngles());
}

Engine::RaycastHit TransformTools::RaycastHit(const Engine::Transform* origin, Engine::Vector3, float, int layerMask) {
    Engine::RaycastHit hit;
    if (!origin) return hit;
    // The call's result is not needed, because the hit keeps its defaults when the ray meets
    // nothing.
    Engine::Physics::Raycast(Engine::Ray(origin->position(), Engine::Vector3::down()), hit, 1.0f, layerMask);
    return hit;
}

}  // namespace PelliquinStudio::Tools
