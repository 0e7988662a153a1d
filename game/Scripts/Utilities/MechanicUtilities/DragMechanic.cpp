/*
 * Connects a draggable to the mechanic's success. Initialize subscribes to the draggable's own
 * trigger and to the static loop event of AnimationWrapper; each drop then runs Triggered, and
 * each loop event puts the draggable back. The reset reads the position that Initialize recorded,
 * so Initialize has to run before either event can be handled properly. OnDestroy drops both
 * subscriptions.
 */
#include "game/Scripts/Utilities/MechanicUtilities/DragMechanic.h"

#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"

using PelliquinStudio::Scripts::AudioManager;
using PelliquinStudio::Scripts::Utilities::AnimationWrapper;
namespace Hints = PelliquinStudio::Scripts::Utilities::HintUtilities;

void DragMechanic::Initialize(MechanicWrapper* wrapper) {
    BaseMechanic::Initialize(wrapper);
    _mechanicSoundType = MechanicSoundType::Drag;
    DragTriggerUtility* draggable = _dragTriggerUtility.Get();
    if (draggable) {
        draggable->Initialize(this);
        _dragableSpriteRendererInitialPos = draggable->transform()->position();
        // Removing before adding keeps a single subscription when Initialize runs again, so one
        // drop is not handled twice.
        draggable->OnTrigger.Remove(this, &DragMechanic::Triggered);
        draggable->OnTrigger.Add(this, &DragMechanic::Triggered);
    }
    AnimationWrapper::OnFakeMechanicLoop().Remove(this, &DragMechanic::DragMechanicSpriteRendererReactiveted);
    AnimationWrapper::OnFakeMechanicLoop().Add(this, &DragMechanic::DragMechanicSpriteRendererReactiveted);
}

DragMechanic::HintModule DragMechanic::GetRelatedHintModule() {
    const DragTriggerUtility* draggable = _dragTriggerUtility.Get();
    const Engine::GameObject* box = _completionBox.Get();
    // Without a draggable the hint starts at the mechanic itself; without a box both points are
    // the same.
    const Engine::Vector3 from = draggable ? draggable->transform()->position() : transform()->position();
    const Engine::Vector3 to = box ? box->transform()->position() : from;
    return HintModule(Hints::HintType::MultiPositionHint, std::vector<Engine::Vector3>{from, to});
}

void DragMechanic::SetDragTriggerUtility() {
    if (!_dragTriggerUtility) _dragTriggerUtility = Engine::Ref<DragTriggerUtility>(GetComponentInChildren<DragTriggerUtility>(true));
    if (!_completionBox)
        if (const auto* box = GetComponentInChildren<CompletionBoxUtility>(true))
            _completionBox = Engine::Ref<Engine::GameObject>(box->gameObject());
}

void DragMechanic::Triggered() {
    if (AudioManager* audio = AudioManager::Current()) audio->PlayMechanicSound(_mechanicSoundType, false, false);
    MechanicSuccess();
    DragTriggerUtility* draggable = _dragTriggerUtility.Get();
    if (!draggable) return;
    // Hiding applies to a decoy too, as the loop event shows it again. Only a real mechanic loses
    // its collider, because a decoy has to stay draggable for the next drop.
    if (_isDragableObjectDestroyedAfterMechanicSuccess) draggable->gameObject()->SetActive(false);
    if (!_isFakeMechanic)
        if (auto* collider = draggable->GetComponent<Engine::Collider2D>()) collider->SetEnabled(false);
}

void DragMechanic::DragMechanicSpriteRendererReactiveted() {
    DragTriggerUtility* draggable = _dragTriggerUtility.Get();
    if (!draggable) return;
    // Moved while still hidden, so that it reappears at its start and not where it was dropped.
    draggable->transform()->SetPosition(_dragableSpriteRendererInitialPos);
    draggable->gameObject()->SetActive(true);
}

// The loop event is static and outlives this mechanic, so a handler left in it would be called on
// a destroyed object.
void DragMechanic::OnDestroy() {
    AnimationWrapper::OnFakeMechanicLoop().Remove(this, &DragMechanic::DragMechanicSpriteRendererReactiveted);
    if (DragTriggerUtility* draggable = _dragTriggerUtility.Get()) draggable->OnTrigger.Remove(this, &DragMechanic::Triggered);
}
