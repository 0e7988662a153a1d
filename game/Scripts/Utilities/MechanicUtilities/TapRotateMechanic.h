#pragma once
// Tap-rotate: each accepted click turns an object by a fixed angle in one second, with input
// locked for the turn; solved when the turn that reaches the wanted count ends, and its button
// goes inert then.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapRotateTriggerUtility.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class TapRotateMechanic : public BaseMechanic {
    PQ_COMPONENT(TapRotateMechanic)
public:
    static constexpr float kTurnSeconds = 1.0f;

    Engine::Ref<::TapRotateTriggerUtility> _tapRotateTriggerUtility;
    Engine::Ref<Engine::GameObject> _objectToReturn;
    Engine::Vector3 _rotationVector;
    int _desiredRotateCount = 1;
    int _currentRotateCount = 0;

    void Initialize(Utilities::MechanicWrapper* wrapper) override;
    HintUtilities::HintModule GetRelatedHintModule() override { return ChildHint(_tapRotateTriggerUtility.Get()); }
    void RotateObject();
    void CheckRotationIsCorrect();

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("_tapRotateTriggerUtility", _tapRotateTriggerUtility);
        v.Field("_objectToReturn", _objectToReturn);
        v.Field("_rotationVector", _rotationVector);
        v.Field("_desiredRotateCount", _desiredRotateCount);
        v.Field("_currentRotateCount", _currentRotateCount);
    }

protected:
    void OnDestroy() override;
};

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
