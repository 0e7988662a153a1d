/*
 * Places the hint pointer and, for a path of two or more positions, keeps it gliding with a
 * routine that starts one tween per cycle. StartHintModule ends the earlier loop, stores the
 * offset positions in the run state and starts PathLoop, which reads them again each cycle. Two
 * switches hide the pointer: its object for the whole hint, its renderer for the pause between
 * glides.
 */
#include "game/Scripts/Controllers/HintBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"

namespace PelliquinStudio::Scripts::Controllers {

using Utilities::HintUtilities::HintType;

Engine::Transform* HintBehaviour::Pointer() const {
    Engine::SpriteRenderer* renderer = _hintSpriteRenderer.Get();
    return renderer ? renderer->transform() : nullptr;
}

void HintBehaviour::ShowPointer(bool shown) const {
    if (Engine::SpriteRenderer* renderer = _hintSpriteRenderer.Get()) renderer->gameObject()->SetActive(shown);
}

// False in the pause between two glides too, when the object is active but the renderer is off.
bool HintBehaviour::IsPointerShown() const {
    const Engine::SpriteRenderer* renderer = _hintSpriteRenderer.Get();
    return renderer && !renderer->IsDestroyPending() && renderer->gameObject()->activeInHierarchy() && renderer->enabled();
}

void HintBehaviour::Initialize() { ShowPointer(false); }

// Stopping the routine only prevents further cycles; a glide already started is a tween of its own
// and has to be killed separately.
void HintBehaviour::StopLoop() {
    Engine::StopRoutine(_run->multiPositionHintRoutine);
    _run->multiPositionHintRoutine = {};
    if (Engine::Transform* pointer = Pointer()) Engine::DOKill(pointer);
}

void HintBehaviour::StartHintModule(const HintModule& hintModule) {
    // Two loops would fight over the pointer.
    _run->isPlaying = false;
    StopLoop();
    _run->multiHintPositions.clear();
    _run->hintModule = hintModule;
    ShowPointer(true);
    Engine::Transform* pointer = Pointer();
    if (hintModule.HintType == HintType::OnePositionHint) {
        if (pointer) pointer->SetPosition(hintModule.OnePositionHintPosition + kPointerOffset);
        return;
    }
    if (hintModule.HintType != HintType::MultiPositionHint) return;
    if (Engine::Animator* animator = _hintPressAnimator.Get()) animator->SetEnabled(false);
    // Returning here keeps front() below from reading an empty list; the pointer stays shown where
    // it was.
    if (hintModule.MultiPositionHintPositions.empty()) {
        Engine::Log::Info(kNoPositions, this);
        return;
    }
    const Engine::Vector3 offset = PathOffset();
    for (const Engine::Vector3& position : hintModule.MultiPositionHintPositions)
        _run->multiHintPositions.push_back(position + offset);
    if (pointer) pointer->SetPosition(_run->multiHintPositions.front());
    // One position is no path: the pointer stays on it.
    if (_run->multiHintPositions.size() < 2) return;
    // The pointer was put on the first authored position before this. Authored A, B, C become C,
    // B, A, so a long glide starts at A and ends there again, ready for the next cycle.
    std::reverse(_run->multiHintPositions.begin(), _run->multiHintPositions.end());
    _run->isPlaying = true;
    _run->multiPositionHintRoutine = Engine::StartRoutine(this, PathLoop());
}

Engine::Vector3 HintBehaviour::PathOffset() const {
    const LevelBehaviour* level = LevelManager::PlacedLevel(GameManager::Instance());
    // Without a placed level or a base mechanic the cast gives null and the ordinary offset
    // applies. A target at y 100 puts the pointer at 70 on an erase level, otherwise at 30.
    const auto* base = level ? level->BaseMechanic() : nullptr;
    return dynamic_cast<const Utilities::MechanicUtilities::EraseMechanic*>(base) ? kErasePathOffset : kPointerOffset;
}

Engine::Routine HintBehaviour::PathLoop() {
    while (_run->isPlaying) {
        Engine::SpriteRenderer* renderer = _hintSpriteRenderer.Get();
        Engine::Transform* pointer = Pointer();
        if (!renderer || !pointer) co_return;
        renderer->SetEnabled(true);
        const std::vector<Engine::Vector3> path = _run->multiHintPositions;
        Engine::Ref<Engine::SpriteRenderer> shown(renderer);
        // StartHintModule starts the loop with at least two positions, so this means exactly two.
        // Authored A, B are stored as B, A: the glide runs to B, then the hidden pointer jumps
        // back to A and waits 0.7 seconds (2.7 - 2.0).
        if (path.size() < 3) {
            const Engine::Vector3 restart = path[1];
            Engine::DOMove(pointer, path[0], kShortPathMove).OnComplete([shown, restart] {
                if (Engine::SpriteRenderer* r = shown.Get()) {
                    r->SetEnabled(false);
                    r->transform()->SetPosition(restart);
                }
            });
            co_await Engine::WaitForSeconds(kShortPathPeriod);
        } else {
            Engine::DOPath(pointer, path, kLongPathMove, Engine::PathType::Linear).OnComplete([shown] {
                if (Engine::SpriteRenderer* r = shown.Get()) r->SetEnabled(false);
            });
            co_await Engine::WaitForSeconds(kLongPathPeriod);
        }
    }
}

void HintBehaviour::StopHintModule() {
    ShowPointer(false);
    _run->isPlaying = false;
    StopLoop();
}

void HintBehaviour::ResetHintSpriteRenderer(Engine::Vector3 position) {
    if (Engine::Transform* pointer = Pointer()) pointer->SetPosition(position);
}

// Leaves isPlaying and a running glide as they are; StopHintModule ends those as well.
void HintBehaviour::Dispose() {
    Engine::StopRoutine(_run->multiPositionHintRoutine);
    _run->multiPositionHintRoutine = {};
}

}  // namespace PelliquinStudio::Scripts::Controllers
