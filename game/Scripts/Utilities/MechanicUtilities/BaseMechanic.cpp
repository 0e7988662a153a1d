/*
 * Holds the success path that the mechanics share. Initialize ties a mechanic to its wrapper, and
 * MechanicSuccess later goes through that wrapper to reach the level, the HUD and the hint.
 * Without a wrapper those steps are skipped, but the event is still raised.
 */
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"

#include "engine/core/Transform.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/HintBehaviour.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Tools/TransformTools.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

Utilities::MechanicWrapper* BaseMechanic::MechanicWrapper() const { return _mechanicWrapper.Get(); }
void BaseMechanic::MechanicWrapper(Utilities::MechanicWrapper* wrapper) {
    _mechanicWrapper = Engine::Ref<Utilities::MechanicWrapper>(wrapper);
}

void BaseMechanic::Initialize(Utilities::MechanicWrapper* wrapper) {
    MechanicWrapper(wrapper);
    _isInitialized = true;
}

void BaseMechanic::MechanicSuccess() {
    if (!IsActiveMechanic) return;
    if (_isFakeMechanic) {
        OnMechanicSuccess.Raise(this);
        return;
    }
    if (_isMechanicSucceed) return;
    // Set before anything else runs, so a listener that calls MechanicSuccess again during the
    // event returns at the check above. Nothing here sets it back.
    _isMechanicSucceed = true;
    Utilities::MechanicWrapper* wrapper = _mechanicWrapper.Get();
    LevelBehaviour* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
    if (level && !level->IsLevelCompleted()) {
        const LevelManager* levels = level->LevelManager();
        if (InGamePanel* hud = InGamePanel::Of(levels ? levels->GetGameManager() : nullptr)) hud->ActivateHintButtons();
    }
    // Comes before the event, so listeners already find the object switched off.
    if (_isObjectDestroyedAfterMechanicSuccess) Tools::TransformTools::SetActive(this, false);
    OnMechanicSuccess.Raise(this);
    // The hint stops after the listeners have run, and also when the level was already completed.
    if (Controllers::HintBehaviour* hint = level ? level->HintBehaviour() : nullptr) hint->StopHintModule();
}

void BaseMechanic::SetMechanicType() {
    // The two enums are numbered in different orders, so a cast plus one would not do: Draw is
    // sound 2 but mechanic 4, and 2 + 1 would give Erase. A value outside the list leaves
    // _mechanicType as it was.
    switch (_mechanicSoundType) {
        case MechanicSoundType::Tap: _mechanicType = MechanicType::Tap; break;
        case MechanicSoundType::Drag: _mechanicType = MechanicType::Drag; break;
        case MechanicSoundType::Draw: _mechanicType = MechanicType::Draw; break;
        case MechanicSoundType::Erase: _mechanicType = MechanicType::Erase; break;
        case MechanicSoundType::Xray: _mechanicType = MechanicType::Xray; break;
        case MechanicSoundType::FindDifference: _mechanicType = MechanicType::FindDifference; break;
        case MechanicSoundType::HiddenObject: _mechanicType = MechanicType::HiddenObject; break;
    }
}

HintUtilities::HintModule BaseMechanic::ChildHint(const Engine::Component* trigger) const {
    const Engine::Transform* at = transform();
    if (trigger) {
        at = trigger->transform();
        if (at->childCount() > 0) at = at->GetChild(0);
    }
    return HintUtilities::HintModule(HintUtilities::HintType::OnePositionHint, at->position());
}

void BaseMechanic::Reflect(Engine::Visitor& v) {
    // Covers the authored settings only; the wrapper and the initialized and succeeded flags are
    // run state and are not visited.
    v.Field("IsActiveMechanic", IsActiveMechanic);
    v.Field("_isFakeMechanic", _isFakeMechanic);
    v.Field("_isMechanicObjectDestroyedAfterLevelCompleted", _isMechanicObjectDestroyedAfterLevelCompleted);
    v.Field("_isObjectDestroyedAfterMechanicSuccess", _isObjectDestroyedAfterMechanicSuccess);
    v.Field("_isInputDeactivedWhileAnimationPlayingAfterMechanicSuccess",
            _isInputDeactivedWhileAnimationPlayingAfterMechanicSuccess);
    v.Field("_fakeMechanicObjectDestroyDelay", _fakeMechanicObjectDestroyDelay);
    v.Field("_mechanicSoundType", _mechanicSoundType);
    v.Field("_mechanicType", _mechanicType);
}

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
