#pragma once
// The touch input hub: turns the primary pointer (the first touch, which drives mouse button 0)
// into three global signals, and owns the one global lock on level input. While the lock is set
// the hub raises nothing and keeps its tracked positions as they are. The lock is a plain flag:
// the last writer wins and any clear unlocks. The lock and the signals belong to the class, so
// mechanics and panels reach them without a hub. Main thread.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"

namespace PelliquinStudio::Scripts {

class InputController : public CustomBehaviour {
    PQ_COMPONENT(InputController)
public:
    // A drag signal carries the frame's movement in pixels times this.
    static constexpr float kDragScale = 0.02f;

    // Level input is locked.
    static bool IsInputDeactivated();
    static void IsInputDeactivated(bool value);
    // The primary pointer went down / moved between press and release / went up this frame.
    static Engine::Event<>& OnPressPerformed();
    static Engine::Event<Engine::Vector2>& OnDrag();
    static Engine::Event<>& OnPressCancelled();

    using CustomBehaviour::Initialize;
    void Initialize(GameManager* gameManager) override;
    // Clears the lock after `time` seconds of game time, unless the placed level has completed by
    // then (the level end keeps input locked) or no level is placed any more.
    void ActivateInputsAfterTime(float time);

    // Read by tests: the press or previous dragging frame's position, the last release's, the last
    // displacement, and whether a press is being tracked.
    Engine::Vector2 FirstPosition() const { return _firstPosition; }
    Engine::Vector2 LastPosition() const { return _lastPosition; }
    Engine::Vector2 DragVector() const { return _dragVector; }
    bool IsDragging() const { return _isDragging; }

    static void ResetForTests();

protected:
    void Update() override;

private:
    Engine::Routine ActivateInputsAfter(float time);

    Engine::Vector2 _firstPosition;
    Engine::Vector2 _lastPosition;
    Engine::Vector2 _dragVector;
    bool _isDragging = false;
};

}  // namespace PelliquinStudio::Scripts
