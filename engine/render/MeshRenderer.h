#pragma once
// A mesh's draw state: only its sorting matters in the headless build.
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
    PQ_COMPONENT(MeshRenderer)
};

}  // namespace Engine
