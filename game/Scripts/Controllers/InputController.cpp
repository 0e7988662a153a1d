/*
 * Polls the pointer once per Update and turns it into press, drag and release signals. The lock
 * and signals sit in one shared object, while positions and the dragging flag belong to each
 * controller. A timed routine can lift the lock later.
 */
#include "game/Scripts/Controllers/InputController.h"

#include "engine/input/Input.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "publisher/framework/ResetRegistry.h"

namespace PelliquinStudio::Scripts {

namespace {

struct Shared {
    bool locked = false;
    Engine::Event<> pressPerformed;
    Engine::Event<Engine::Vector2> drag;
    Engine::Event<> pressCancelled;
};

// Built on first use, so callers need no start-up order; the second static registers the reset
// just once, as its initializer.
Shared& Statics() {
    static Shared shared;
    static const bool registered = (OrvendellGames::Tinkwell::ResetRegistry::Add([] { InputController::ResetForTests(); }), true);
    (void)registered;
    return shared;
}

}  // namespace

bool InputController::IsInputDeactivated() { return Statics().locked; }
void InputController::IsInputDeactivated(bool value) { Statics().locked = value; }
Engine::Event<>& InputController::OnPressPerformed() { return Statics().pressPerformed; }
Engine::Event<Engine::Vector2>& InputController::OnDrag() { return Statics().drag; }
Engine::Event<>& InputController::OnPressCancelled() { return Statics().pressCancelled; }

void InputController::ResetForTests() {
    Shared& shared = Statics();
    shared.locked = false;
    shared.pressPerformed.Clear();
    shared.drag.Clear();
    shared.pressCancelled.Clear();
}

void InputController::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

void InputController::Update() {
    if (IsInputDeactivated()) return;
    const Engine::Vector2 position = Engine::Input::mousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        _firstPosition = position;
        OnPressPerformed().Raise();
        _isDragging = true;
    }
    // On a press frame without a release, the branch below still raises a drag, of zero length.
    // Press and release in one frame raise both signals and no drag.
    if (Engine::Input::GetMouseButtonUp(0)) {
        _lastPosition = position;
        OnPressCancelled().Raise();
        _isDragging = false;
    } else if (_isDragging) {
        _dragVector = position - _firstPosition;
        OnDrag().Raise(_dragVector * kDragScale);
        // Moving the origin makes each drag a step, not a total: x going 100, 150, 160 raises 1.0,
        // then 0.2.
        _firstPosition = position;
    }
}

void InputController::ActivateInputsAfterTime(float time) { Engine::StartRoutine(this, ActivateInputsAfter(time)); }

Engine::Routine InputController::ActivateInputsAfter(float time) {
    // The level is looked up after the wait, so the one placed at that moment decides.
    co_await Engine::WaitForSeconds(time);
    // Without a live level there is nobody whose lock this is to lift.
    const LevelBehaviour* level = LevelManager::PlacedLevel(GetGameManager());
    if (level && !level->IsLevelCompleted()) IsInputDeactivated(false);
}

}  // namespace PelliquinStudio::Scripts
