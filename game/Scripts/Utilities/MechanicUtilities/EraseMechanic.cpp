/*
 * Runs the eraser and its sound while the pointer is held, and judges the cover at release. Start
 * prepares the surface and arms its progress, Initialize collects the level's decoys, and Update
 * follows the pointer. At release a real cover asks the wrapper's check first; a decoy, or a real
 * cover not flagged as completed, goes to the delayed routine that covers it again. The flag
 * _isErasingCompletedState, set from outside through its setter, is what keeps a cover erased.
 */
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCard.h"
#include "game/scratchsurface/ScratchCardManager.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

void EraseMechanic::Start() {
    ::ScratchCardManager* manager = _scratchCardManager.Get();
    if (manager) manager->gameObject()->SetActive(true);
    Arm();
    if (manager) manager->EraseTextureScale = kBrushScale;
    // Replaces an authored offset; a debug option that arrives later still overrides this one.
    _offset = kDefaultOffset;
    if (Engine::SpriteRenderer* eraser = _visualEraserSprite.Get())
        eraser->transform()->SetLocalScale({kEraserScale, kEraserScale, kEraserScale});
    if (ScratchCard* card = manager ? manager->Card.Get() : nullptr) card->Initialize(this);
}

void EraseMechanic::Arm() {
    // The callback holds a Ref and tests it, so a report that comes after the mechanic is gone
    // does nothing. The handler it calls is empty: reaching the limit solves nothing by itself.
    const Engine::Ref<EraseMechanic> self(this);
    if (::EraseProgress* progress = _eraseProgress.Get())
        progress->SetErasing([self] {
            if (EraseMechanic* mechanic = self.Get()) mechanic->FinishLevelOrClearFakeErase();
        }, kEraseLimit, false);
}

void EraseMechanic::Initialize(Utilities::MechanicWrapper* wrapper) {
    BaseMechanic::Initialize(wrapper);
    _mechanicSoundType = MechanicSoundType::Erase;
    // Cleared first so that initializing again does not list the decoys twice.
    _fakeEraseMechanicsList.clear();
    if (wrapper)
        for (const auto& ref : wrapper->MultiMechanics())
            if (ref && ref->IsFakeMechanic()) _fakeEraseMechanicsList.push_back(ref);
    ListenToOffset();
}

bool EraseMechanic::LevelCompleted() const {
    const Utilities::MechanicWrapper* wrapper = _mechanicWrapper.Get();
    const LevelBehaviour* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
    return level && level->IsLevelCompleted();
}

void EraseMechanic::Update() {
    const bool completed = LevelCompleted();
    if (Engine::Input::GetMouseButton(0)) {
        // Placed before it is shown, so the eraser does not appear for a frame at its old
        // position.
        if (Engine::SpriteRenderer* eraser = _visualEraserSprite.Get()) FollowFinger(eraser->transform());
        if (IsActiveMechanic && !completed && !_isOverOnUI) ShowEraser(true);
    }
    if (Engine::Input::GetMouseButtonDown(0) && !InputController::IsInputDeactivated() && !completed) {
        const Engine::EventSystem* events = Engine::EventSystem::current();
        const Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
        if (selected && selected->GetComponent<Engine::Button>()) {
            _isOverOnUI = true;
            return;
        }
        _isOverOnUI = false;
        ShowEraser(true);
        if (AudioManager* audio = AudioManager::Current()) audio->PlayMechanicSound(MechanicSoundType::Erase, true, false);
    }
    if (!Engine::Input::GetMouseButtonUp(0)) return;
    // Left true between presses: on the next press frame the held branch above keeps the eraser
    // hidden until the button test has decided.
    _isOverOnUI = true;
    ShowEraser(false);
    if (AudioManager* audio = AudioManager::Current()) audio->CloseAllMechanicSounds(0);
    // A decoy never asks for success; its release always leads to the reset routine.
    if (!_isFakeMechanic) {
        Utilities::MechanicWrapper* wrapper = _mechanicWrapper.Get();
        if (wrapper && wrapper->EraseMechanicCheck()) MechanicSuccess();
        if (_isErasingCompletedState) return;
    }
    Engine::StartRoutine(this, WaitForScratchCardResetCo());
}

Engine::Routine EraseMechanic::WaitForScratchCardResetCo() {
    co_await Engine::WaitForSeconds(kResetDelay);
    ::EraseProgress* progress = _eraseProgress.Get();
    if (!progress || progress->currentProgress <= kTouchedProgress) co_return;
    // Tested again after the wait, because the flag may have been set during the 0.1 s.
    if (!_isFakeMechanic && _isErasingCompletedState) co_return;
    // Texture and progress are reset together so that the measured value matches the covered
    // surface. A progress of 0.4 gets here, while 0.0005 has already returned above.
    if (ScratchCard* card = Card()) card->ResetRenderTexture();
    progress->ResetProgress();
    Arm();
}

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
