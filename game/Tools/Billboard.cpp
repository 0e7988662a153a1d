/*
 * Aims the object at the main camera's x and z negated: camera (3, 5, 4), own height 1, target
 * (-3, 1, -4).
 */
#include "game/Tools/Billboard.h"

#include "engine/render/Camera.h"

namespace PelliquinStudio::Tools {

void Billboard::Update() {
    Engine::Camera* camera = MainCamera();
    Engine::Transform* own = Transform();
    if (!camera || !own) return;
    const Engine::Vector3 eye = camera->transform()->position();
    own->LookAt(Engine::Vector3{-eye.x, own->position().y, -eye.z});
}

}  // namespace PelliquinStudio::Tools
