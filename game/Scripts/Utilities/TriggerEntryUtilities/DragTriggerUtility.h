#pragma once
// The draggable of a drag mechanic: picked up by the pointer on its 2D collider, held a little
// above the finger (or slid along the line from its box through its start point), dropped in its
// completion box or glided back to where it rests. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

class DragMechanic;

class DragTriggerUtility : public Engine::Component {
    PQ_COMPONENT(DragTriggerUtility)
public:
    static constexpr Engine::Vector3 kDefaultOffset{0, 225, 0};
    // A linear drag goes from the box (0) through the start (1) to this far.
    static constexpr float kLinearReach = 2;

    // A drop inside the completion box.
    Engine::Event<> OnTrigger;

    Engine::Ref<Engine::Transform> _startPointTransform;
    Engine::Vector3 _offset = kDefaultOffset;

    void Initialize(DragMechanic* dragMechanic);
    void SetOffsetWithDebugOptions(int32_t value) { _offset = {0, static_cast<float>(value), 0}; }
    void UpdateLinearMovement();

    bool IsHolding() const { return _isHolding; }
    bool IsInCompletionBox() const { return _isInCompletionBox; }
    bool IsInitialized() const { return _isInitialized; }
    Engine::Vector3 InitialTransformPosition() const { return _initialTransformPosition; }
    DragMechanic* Mechanic() const { return _dragMechanic.Get(); }

    void Reflect(Engine::Visitor& v) override {
        v.Field("_startPointTransform", _startPointTransform);
        v.Field("_offset", _offset);
    }

protected:
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsOwnBox(const Engine::Collider2D* other) const;
    Engine::Vector3 PointerWorld() const;

    Engine::Ref<Engine::Transform> _targetTransform;
    Engine::Ref<Engine::Transform> _endpointTransform;
    Engine::Vector3 _snappingPosition;
    Engine::Vector3 _screenPoint;
    Engine::Vector3 _initialTransformPosition;
    bool _isInCompletionBox = false;
    bool _isHolding = false;
    bool _isInitialized = false;
    Engine::Ref<DragMechanic> _dragMechanic;
    Engine::Ref<Engine::Camera> _mainCamera;
};
