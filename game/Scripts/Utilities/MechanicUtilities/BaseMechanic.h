#pragma once
// The base of every level mechanic: a component of the level object that reads the player's
// touches, tests its own success criterion and reports success once (a decoy, "fake" mechanic,
// reports every time and never counts). The level's MechanicWrapper lists the mechanics and
// hears every report. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/Scripts/Utilities/HintUtilities/HintModule.h"
#include "game/Scripts/Utilities/MechanicType.h"

namespace PelliquinStudio::Scripts::Utilities {
class MechanicWrapper;
}

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class BaseMechanic : public Engine::Component {
public:
    // Raised by MechanicSuccess with the mechanic itself.
    Engine::Event<BaseMechanic*> OnMechanicSuccess;
    // Carried; nothing reads it.
    int CurrentAnimationIndex = 0;
    // A mechanic that is not active ignores MechanicSuccess; a multi-step level switches it on.
    bool IsActiveMechanic = true;

    bool _isFakeMechanic = false;
    // Deactivate the object after the level's last real success, after this many frames.
    bool _isMechanicObjectDestroyedAfterLevelCompleted = false;
    // Deactivate the object at this mechanic's own success.
    bool _isObjectDestroyedAfterMechanicSuccess = false;
    // The animation wrapper locks input while this mechanic's animation plays.
    bool _isInputDeactivedWhileAnimationPlayingAfterMechanicSuccess = true;
    float _fakeMechanicObjectDestroyDelay = 0;
    MechanicSoundType _mechanicSoundType = MechanicSoundType::Tap;
    MechanicType _mechanicType = MechanicType::None;

    Utilities::MechanicWrapper* MechanicWrapper() const;
    void MechanicWrapper(Utilities::MechanicWrapper* wrapper);
    bool IsFakeMechanic() const { return _isFakeMechanic; }
    bool IsMechanicSucceed() const { return _isMechanicSucceed; }
    bool IsInitialized() const { return _isInitialized; }
    MechanicSoundType GetMechanicSoundType() const { return _mechanicSoundType; }
    Utilities::MechanicType GetMechanicType() const { return _mechanicType; }
    bool IsMechanicObjectDestroyedAfterLevelCompleted() const { return _isMechanicObjectDestroyedAfterLevelCompleted; }
    bool IsObjectDestroyedAfterMechanicSuccess() const { return _isObjectDestroyedAfterMechanicSuccess; }
    bool IsInputDeactivedWhileAnimationPlayingAfterMechanicSuccess() const {
        return _isInputDeactivedWhileAnimationPlayingAfterMechanicSuccess;
    }
    float FakeMechanicObjectDestroyDelay() const { return _fakeMechanicObjectDestroyDelay; }

    // Stores the wrapper and marks the mechanic initialized; every mechanic extends it.
    virtual void Initialize(Utilities::MechanicWrapper* wrapper);
    // Where the hint points for this mechanic.
    virtual HintUtilities::HintModule GetRelatedHintModule() = 0;

    // The mechanic's criterion is met: a real mechanic succeeds once, a decoy reports each time.
    void MechanicSuccess();

    // Authoring: the sound type, and the mechanic type named after it.
    void SetMechanicSoundType(MechanicSoundType type) { _mechanicSoundType = type; }
    void SetMechanicType();

    void Reflect(Engine::Visitor& v) override;

protected:
    // The single-position hint on the world position of the first child of a trigger's object,
    // the hint target every button-driven mechanic uses. Without that child the trigger's own
    // position stands in, and without a trigger the mechanic's.
    HintUtilities::HintModule ChildHint(const Engine::Component* trigger) const;

    Engine::Ref<Utilities::MechanicWrapper> _mechanicWrapper;
    bool _isInitialized = false;
    bool _isMechanicSucceed = false;
};

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
