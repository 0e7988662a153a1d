#pragma once
// Holds the camera that renders the levels' line renderers; the draw mechanic takes it when it
// initializes.
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class CameraManager : public CustomBehaviour {
    PQ_COMPONENT(CameraManager)
public:
    // Null when the scene has none, or once it is gone.
    Engine::Camera* LineRendererCamera() const { return _lineRendererCamera.Get(); }

    void Reflect(Engine::Visitor& v) override { v.Field("_lineRendererCamera", _lineRendererCamera); }

    Engine::Ref<Engine::Camera> _lineRendererCamera;
};

}  // namespace PelliquinStudio::Scripts
