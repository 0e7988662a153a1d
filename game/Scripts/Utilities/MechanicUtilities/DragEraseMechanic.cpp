/*
 * Runs an erase mechanic whose card can be scratched only while the player holds a tool sprite. A
 * press on the tool enables erasing, and the progress callback merely sets a flag when the erasing
 * is reported done. The release then decides between restoring the card, succeeding, or resetting
 * a decoy. A tool that is not held glides back to the place saved in Initialize.
 */
#include "game/Scripts/Utilities/MechanicUtilities/DragEraseMechanic.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "game/scratchsurface/ScratchCard.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

void DragEraseMechanic::Start() {
    Arm();
    Engine::StartRoutine(this, ScratchCarCo());
}

void DragEraseMechanic::Arm() {
    // The callback may run long after this call, so it looks the mechanic up through the Ref and
    // does nothing if that gives null.
    const Engine::Ref<DragEraseMechanic> self(this);
    if (::EraseProgress* progress = _eraseProgress.Get())
        progress->SetErasing([self] {
            if (DragEraseMechanic* mechanic = self.Get()) mechanic->FinishLevelOrClearFakeErase();
        }, _minEraseValue, false);
}

Engine::Routine DragEraseMechanic::ScratchCarCo() {
    for (int i = 0; i < kStartFrames; ++i) co_await Engine::EndOfFrame{};
    // A tool picked up in the first frames keeps erasing.
    if (!_isHoldingDragableObject) CanErase(false);
}

void DragEraseMechanic::CanErase(bool on) {
    if (ScratchCard* card = Card()) card->Input.CanErase = on;
}

void DragEraseMechanic::Initialize(Utilities::MechanicWrapper* wrapper) {
    BaseMechanic::Initialize(wrapper);
    // The scale is multiplied in place, so a second Initialize would shrink the eraser again, and
    // would also save the tool's current place as its home.
    if (Engine::SpriteRenderer* eraser = _visualEraserSprite.Get())
        eraser->transform()->SetLocalScale(eraser->transform()->localScale() * kEraserShrink);
    if (Engine::SpriteRenderer* tool = _dragableObject.Get()) _dragableObjectInitialPos = tool->transform()->position();
    ListenToOffset();
}

void DragEraseMechanic::FinishLevelOrClearFakeErase() {
    // Only a flag is set here; Update acts on it at the next release, so the level does not finish
    // under a moving finger.
    if (_isFakeMechanic)
        _isFakeErasingCompleted = true;
    else
        _isErasingCompleted = true;
}

void DragEraseMechanic::Restore() {
    if (ScratchCard* card = Card()) card->ResetRenderTexture();
    if (::EraseProgress* progress = _eraseProgress.Get()) progress->ResetProgress();
    // The callback is armed again only after kRearmDelay seconds, once the card and its progress
    // have been reset.
    Engine::StartRoutine(this, WaitForScratchCardResetCo());
}

Engine::Routine DragEraseMechanic::WaitForScratchCardResetCo() {
    co_await Engine::WaitForSeconds(kRearmDelay);
    Arm();
}

void DragEraseMechanic::Update() {
    Engine::SpriteRenderer* tool = _dragableObject.Get();
    // Tested before the press below, so the tool starts to follow in the frame after it is picked
    // up.
    if (Engine::Input::GetMouseButton(0) && _isHoldingDragableObject) {
        if (Engine::SpriteRenderer* eraser = _visualEraserSprite.Get()) FollowFinger(eraser->transform());
        if (tool) FollowFinger(tool->transform());
    }
    if (Engine::Input::GetMouseButtonDown(0) && tool) {
        const Engine::Vector3 p = PointerWorldPoint();
        const Engine::Collider2D* hit = Engine::Physics2D::OverlapPoint({p.x, p.y});
        // A press on nothing is not a press on the tool.
        if (hit && hit->gameObject() == tool->gameObject()) {
            _isHoldingDragableObject = true;
            CanErase(true);
            ShowEraser(true);
        }
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        ShowEraser(false);
        _isHoldingDragableObject = false;
        CanErase(false);
        ::ScratchCardManager* manager = _scratchCardManager.Get();
        const ::EraseProgress* progress = _eraseProgress.Get();
        if (manager && progress && manager->gameObject()->activeInHierarchy()) {
            // With a minimum of 0.5, a release at 0.3 wipes the player's work, while one at
            // exactly 0.5 keeps it.
            if (progress->currentProgress < _minEraseValue) Restore();
            if (_isErasingCompleted) {
                MechanicSuccess();
                if (ScratchCard* card = manager->Card.Get()) card->FillInstantly();
                if (tool) tool->gameObject()->SetActive(false);
            }
            if (_isFakeErasingCompleted) {
                Restore();
                // Cleared so that the decoy can be erased and restored again.
                _isFakeErasingCompleted = false;
            }
        }
    }
    if (!_isHoldingDragableObject && tool) {
        Engine::Transform* t = tool->transform();
        // Each frame covers the fraction k of the remaining distance: at k = 0.25, a gap of 4
        // units becomes 3, then 2.25. The upper clamp keeps a long frame from overshooting the
        // home position.
        const float k = std::clamp(static_cast<float>(Engine::Time::deltaTime) * kGlideRate, 0.0f, 1.0f);
        t->SetPosition(t->position() + (_dragableObjectInitialPos - t->position()) * k);
    }
}

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
