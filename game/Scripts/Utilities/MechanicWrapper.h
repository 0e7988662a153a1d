#pragma once
// A level's list of mechanics, played in order (one at a time) or freely (all at once). It hears
// every mechanic's report: it moves the hint target to the next unsolved mechanic, activates the
// next mechanic of an ordered list once the running animation is over, tells the animation
// wrapper who reported, and raises OnMechanicsCompleted once no real mechanic is left unsolved
// (and again at every later report). Main thread; its routines run on its object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Utilities/MechanicType.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"

namespace PelliquinStudio::Scripts {
class LevelBehaviour;
}

namespace PelliquinStudio::Scripts::Utilities {

using MechanicUtilities::BaseMechanic;

// One mechanic's activation data.
struct MechanicDatas {
    Engine::Ref<BaseMechanic> Mechanic;  // informative
    // Activate this mechanic on the next frame instead of after the running animation.
    bool IsWaitingToActivation = false;

    void Reflect(Engine::Visitor& v) {
        v.Field("Mechanic", Mechanic);
        v.Field("IsWaitingToActivation", IsWaitingToActivation);
    }
};

// Entry i belongs to mechanic i of the wrapper's list.
struct MechanicContainer {
    std::vector<Utilities::MechanicDatas> MechanicDatas;

    void Reflect(Engine::Visitor& v) { v.Field("MechanicDatas", MechanicDatas); }
};

class MechanicWrapper : public Engine::Component {
    PQ_COMPONENT(MechanicWrapper)
public:
    MechanicContainer _mechanicContainer;
    Engine::Event<> OnMechanicsCompleted;
    // Every report, real or decoy, with the mechanic that reported.
    Engine::Event<BaseMechanic*> OnMechanicCheckCompleted;
    std::vector<Engine::Ref<BaseMechanic>> _multiMechanics;
    MechanicOrderType _mechanicOrderType = MechanicOrderType::OutOfOrder;
    Engine::Ref<Engine::GameObject> _objectToDeactiveAfterMultiMechSuccess;
    // Carried; nothing reads it.
    bool _isFakeEraseOverEraseLimit = false;

    const std::vector<Engine::Ref<BaseMechanic>>& MultiMechanics() const { return _multiMechanics; }
    Scripts::LevelBehaviour* LevelBehaviour() const;
    int MechanicOrderIndex() const { return _mechanicOrderIndex; }
    // A real mechanic of the list has not succeeded yet.
    bool HasUnsolvedMechanic() const;

    // Initializes every mechanic and hears it; an ordered list shows only its first mechanic.
    void Initialize(Scripts::LevelBehaviour* levelBehaviour);
    // The listener of every mechanic's report.
    void CheckMechanicsCompleted(BaseMechanic* mechanic);
    // The level's erase criterion: every real erase cover at least 85 % erased and every decoy
    // below 15 %; then every real cover is marked completed and filled away. A level without
    // erase mechanics always passes.
    bool EraseMechanicCheck();
    // Authoring: one activation entry per listed mechanic.
    void PopulateDatas();

    void Reflect(Engine::Visitor& v) override {
        v.Field("_mechanicContainer", _mechanicContainer);
        v.Field("_multiMechanics", _multiMechanics);
        v.Field("_mechanicOrderType", _mechanicOrderType);
        v.Field("_objectToDeactiveAfterMultiMechSuccess", _objectToDeactiveAfterMultiMechSuccess);
        v.Field("_isFakeEraseOverEraseLimit", _isFakeEraseOverEraseLimit);
    }

protected:
    void OnDestroy() override;

private:
    // The index is the one the report made next; it is read when the activation starts, so a
    // report during the wait neither skips a mechanic nor reads past the list.
    Engine::Routine ActivateNextMechanic(int index);
    Engine::Routine FakeMechanicDestroyCo(Engine::Ref<BaseMechanic> mechanic);
    BaseMechanic* MechanicAt(int index) const;

    int _mechanicOrderIndex = 0;
    Engine::Ref<Scripts::LevelBehaviour> _levelBehaviour;
};

}  // namespace PelliquinStudio::Scripts::Utilities
