#pragma once
// What the pieces a finger moves share: the finger's world point at a piece's depth, and the
// smooth glide back to where a piece rests.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow {

// The glide covers this share of the way a second.
inline constexpr float kReturnSpeed = 3;

// The pointer's world point at the screen depth of `screenPoint` through the camera (the pointer's
// pixels without one).
Engine::Vector3 PointerWorld(const Engine::Camera* camera, Engine::Vector3 screenPoint);
// One frame of the glide of the transform's local position towards `rest`.
void GlideTowards(Engine::Transform* transform, Engine::Vector3 rest);

}  // namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::FingerFollow
