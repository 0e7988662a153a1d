#pragma once
// Drag-erase: the player picks up a tool and rubs the cover with it; only while the tool is held
// does the surface erase. At release a real cover erased beyond the threshold (85 % unless
// authored otherwise) is solved, filled away and its tool goes; a cover below the threshold, or
// a decoy's cover past it, is covered again, and the dropped tool glides back to its place.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Utilities/MechanicUtilities/ScratchSurfaceMechanic.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class DragEraseMechanic : public ScratchSurfaceMechanic {
    PQ_COMPONENT(DragEraseMechanic)
public:
    static constexpr float kDefaultMinEraseValue = 0.85f;
    static constexpr float kEraserShrink = 0.6f;
    static constexpr float kGlideRate = 3;
    static constexpr float kRearmDelay = 0.1f;
    // Frame ends before the surface stops erasing on its own.
    static constexpr int kStartFrames = 5;

    // The tool; its object carries the 2D collider a press must hit.
    Engine::Ref<Engine::SpriteRenderer> _dragableObject;
    float _minEraseValue = kDefaultMinEraseValue;
    bool _isHoldingDragableObject = false;
    bool _isErasingCompleted = false;
    bool _isFakeErasingCompleted = false;
    Engine::Vector3 _dragableObjectInitialPos;

    Engine::SpriteRenderer* DragableObject() const { return _dragableObject.Get(); }
    bool IsHoldingDragableObject() const { return _isHoldingDragableObject; }

    void Initialize(Utilities::MechanicWrapper* wrapper) override;
    // The progress's one-shot report: the cover passed the threshold.
    void FinishLevelOrClearFakeErase();
    Engine::Routine ScratchCarCo();
    Engine::Routine WaitForScratchCardResetCo();

    void Reflect(Engine::Visitor& v) override {
        ScratchSurfaceMechanic::Reflect(v);
        v.Field("_dragableObject", _dragableObject);
        v.Field("_minEraseValue", _minEraseValue);
    }

protected:
    // The set-up at creation reaches into the surface's objects, so it waits until the whole
    // level is in place (a level wakes its objects one by one).
    void Start() override;
    void Update() override;

private:
    void Arm();
    void CanErase(bool on);
    // Covered again at once; armed again 0.1 s later.
    void Restore();
};

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
