/*
 * Declares a mechanic that listens to one trigger and passes its success on to an optional
 * partner; both links are authored references that Reflect exposes under their field names.
 */
#pragma once
// Find-difference: a click accepted by its trigger (the spot's button in both pictures) solves
// it and its twin, the matching spot.
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/FindDifferencesTriggerUtility.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class FindDifferenceMechanic : public BaseMechanic {
    PQ_COMPONENT(FindDifferenceMechanic)
public:
    Engine::Ref<::FindDifferencesTriggerUtility> _findDifferencesTriggerUtility;
    // May be empty, in which case a tap solves only this spot. The link goes one way, so a pair
    // needs it set on both sides for either spot to solve the other.
    Engine::Ref<FindDifferenceMechanic> _twinMechanic;

    ::FindDifferencesTriggerUtility* FindDifferencesTriggerUtility() const { return _findDifferencesTriggerUtility.Get(); }
    FindDifferenceMechanic* TwinMechanic() const { return _twinMechanic.Get(); }

    void Initialize(Utilities::MechanicWrapper* wrapper) override;
    HintUtilities::HintModule GetRelatedHintModule() override { return ChildHint(_findDifferencesTriggerUtility.Get()); }
    // Handler for the trigger's OnTapHappened, subscribed in Initialize and removed in OnDestroy.
    void TapHappened();

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("_findDifferencesTriggerUtility", _findDifferencesTriggerUtility);
        v.Field("_twinMechanic", _twinMechanic);
    }

protected:
    void OnDestroy() override;
};

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
