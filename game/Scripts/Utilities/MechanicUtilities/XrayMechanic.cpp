/*
 * Connects a lens with a hidden sprite: Initialize hands this mechanic to the lens, and Scanned
 * passes the success on to the base class.
 */
#include "game/Scripts/Utilities/MechanicUtilities/XrayMechanic.h"

#include "engine/core/GameObject.h"

namespace Hints = PelliquinStudio::Scripts::Utilities::HintUtilities;

void XrayMechanic::Initialize(PelliquinStudio::Scripts::Utilities::MechanicWrapper* wrapper) {
    BaseMechanic::Initialize(wrapper);
    _mechanicSoundType = MechanicSoundType::Xray;
    if (XrayTriggerUtility* lens = _xrayTriggerUtility.Get()) lens->Initialize(this);
}

XrayMechanic::HintModule XrayMechanic::GetRelatedHintModule() {
    // If the hidden sprite is gone, the hint points at the mechanic itself.
    const Engine::SpriteRenderer* hidden = _scannedObject.Get();
    return HintModule(Hints::HintType::OnePositionHint, hidden ? hidden->transform()->position() : transform()->position());
}

void XrayMechanic::Scanned() {
    MechanicSuccess();
    if (IsScannedObjectVisibleAfterCompletion) CloseScannedObject();
}

void XrayMechanic::CloseScannedObject() {
    // Switches off the whole object, so its collider goes together with the sprite.
    if (Engine::SpriteRenderer* hidden = _scannedObject.Get()) hidden->gameObject()->SetActive(false);
}
