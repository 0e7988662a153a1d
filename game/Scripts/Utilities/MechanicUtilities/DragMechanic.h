#pragma once
// Drag: pick up the draggable and drop it in its completion box. A real mechanic succeeds once
// and its draggable can no longer be picked up; a decoy reports every drop in its box.
#include "engine/core/GameObject.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/DragTriggerUtility.h"

class DragMechanic : public PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic {
    PQ_COMPONENT(DragMechanic)
public:
    using MechanicWrapper = PelliquinStudio::Scripts::Utilities::MechanicWrapper;
    using HintModule = PelliquinStudio::Scripts::Utilities::HintUtilities::HintModule;

    bool IsLinearDrag = false;
    Engine::Ref<Engine::GameObject> _completionBox;
    Engine::Ref<DragTriggerUtility> _dragTriggerUtility;
    bool _isDragableObjectDestroyedAfterMechanicSuccess = false;
    bool _isSnappingOnComplete = false;

    Engine::GameObject* CompletionBox() const { return _completionBox.Get(); }
    DragTriggerUtility* DragableObject() const { return _dragTriggerUtility.Get(); }
    bool IsSnappingOnComplete() const { return _isSnappingOnComplete; }

    void Initialize(MechanicWrapper* wrapper) override;
    // The draggable, then its box.
    HintModule GetRelatedHintModule() override;

    // Authoring: the first draggable and box below the mechanic where none is set.
    void SetDragTriggerUtility();
    void SetComplitionBox(Engine::GameObject* box) { _completionBox = Engine::Ref<Engine::GameObject>(box); }
    void SetDragableObjectActivationAfterMechanicSuccess(bool value) { _isDragableObjectDestroyedAfterMechanicSuccess = value; }

    // A drop in the box.
    void Triggered();
    // A skeleton of the level went back to idle: the draggable is back where it started, shown.
    void DragMechanicSpriteRendererReactiveted();

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("IsLinearDrag", IsLinearDrag);
        v.Field("_completionBox", _completionBox);
        v.Field("_dragTriggerUtility", _dragTriggerUtility);
        v.Field("_isDragableObjectDestroyedAfterMechanicSuccess", _isDragableObjectDestroyedAfterMechanicSuccess);
        v.Field("_isSnappingOnComplete", _isSnappingOnComplete);
    }

protected:
    void OnDestroy() override;

private:
    Engine::Vector3 _dragableSpriteRendererInitialPos;
};
