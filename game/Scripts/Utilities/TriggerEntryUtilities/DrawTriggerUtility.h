#pragma once
// A target of a draw mechanic: a 3D box collider tagged "DragTrigger" that the stroke has to
// pass over. IsCollided holds for the current stroke.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities {

class DrawTriggerUtility : public Engine::Component {
    PQ_COMPONENT(DrawTriggerUtility)
public:
    static constexpr const char* kTag = "DragTrigger";

    bool IsCollided = false;
    Engine::Ref<Engine::BoxCollider> _drawCollider;

    Engine::BoxCollider* DrawCollider() const { return _drawCollider.Get(); }

    void Reflect(Engine::Visitor& v) override { v.Field("_drawCollider", _drawCollider); }
};

}  // namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities

// Marks the drawing surface's scratch layer. No data, no behaviour.
class DrawLineScratch : public Engine::Component {
    PQ_COMPONENT(DrawLineScratch)
};
