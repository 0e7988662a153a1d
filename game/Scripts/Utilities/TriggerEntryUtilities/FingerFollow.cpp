/*
 * Stateless helpers that turn the pointer into a world point and move a transform part of the way
 * to its rest.
 */
#include "game/Scripts/Utilities/TriggerEntryUtilities/FingerFollow.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow {

Engine::Vector3 PointerWorld(const Engine::Camera* camera, Engine::Vector3 screenPoint) {
    const Engine::Vector3 pointer = Engine::Input::mousePosition();
    return camera ? camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z}) : pointer;
}

void GlideTowards(Engine::Transform* transform, Engine::Vector3 rest) {
    const Engine::Vector3 local = transform->localPosition();
    // At 60 frames a second step is 0.05, so 100 units left become 95, then 90.25. The clamp
    // prevents overshoot when a frame lasts over a third of a second.
    const float step = Engine::Mathf::Clamp(Engine::Time::deltaTime * kReturnSpeed, 0.0f, 1.0f);
    transform->SetLocalPosition(local + (rest - local) * step);
}

}  // namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow
