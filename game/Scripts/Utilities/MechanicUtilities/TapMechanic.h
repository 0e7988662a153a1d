/*
 * Declares a mechanic whose own state is one trigger reference, with a handler that joins that
 * trigger's event at setup and leaves it on destruction.
 */
#pragma once
// Tap: one accepted click on its trigger's button solves it.
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapTriggerUtility.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class TapMechanic : public BaseMechanic {
    PQ_COMPONENT(TapMechanic)
public:
    static constexpr const char* kCompleted = "Tap mechanic completed";

    // May be empty: Initialize then still runs the base setup, but no tap reaches this mechanic.
    Engine::Ref<TriggerEntryUtilities::TapTriggerUtility> _tapTriggerUtility;

    TriggerEntryUtilities::TapTriggerUtility* TapTriggerUtility() const { return _tapTriggerUtility.Get(); }

    void Initialize(Utilities::MechanicWrapper* wrapper) override;
    HintUtilities::HintModule GetRelatedHintModule() override { return ChildHint(_tapTriggerUtility.Get()); }
    // Initialize and OnDestroy must name this same method, or the subscription would outlast the
    // mechanic.
    void TapHappened();

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("_tapTriggerUtility", _tapTriggerUtility);
    }

protected:
    void OnDestroy() override;
};

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
