#pragma once
// A level's hint pointer: once a hint is granted it shows where to act, on one target position,
// or gliding along a path of positions again and again until the mechanic it points at
// succeeds. It sits on an object of its own below the level (the level end deactivates that
// object); its pointer is the sprite renderer's object. Main thread.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/Animator.h"
#include "engine/media/RuntimeState.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Utilities/HintUtilities/HintModule.h"

namespace PelliquinStudio::Scripts::Controllers {

class HintBehaviour : public Engine::Component {
    PQ_COMPONENT(HintBehaviour)
public:
    using HintModule = Utilities::HintUtilities::HintModule;

    // The pointer is drawn this far below its target; path hints on an erase level sit closer.
    static constexpr Engine::Vector3 kPointerOffset{0, -70, 0};
    static constexpr Engine::Vector3 kErasePathOffset{0, -30, 0};
    // Fewer than three positions: one glide, then the next cycle after the period.
    static constexpr float kShortPathMove = 2.0f;
    static constexpr float kShortPathPeriod = 2.7f;
    static constexpr float kLongPathMove = 3.0f;
    static constexpr float kLongPathPeriod = 3.7f;
    static constexpr int kPathResolution = 10;
    static constexpr const char* kNoPositions = "No hint, because hint positions null";

    Engine::Ref<Engine::SpriteRenderer> _hintSpriteRenderer;
    Engine::Ref<Engine::Animator> _hintPressAnimator;

    Engine::SpriteRenderer* HintSpriteRenderer() const { return _hintSpriteRenderer.Get(); }
    // Whether the pointer is on screen: its object is live and shown and its renderer is on.
    bool IsPointerShown() const;
    // Where the path loop runs through (the authored positions with the offset, reversed).
    const std::vector<Engine::Vector3>& MultiHintPositions() const { return _run->multiHintPositions; }
    bool IsPlaying() const { return _run->isPlaying; }
    bool IsLoopRunning() const { return _run->multiPositionHintRoutine.IsRunning(); }

    // Hides the pointer.
    void Initialize();
    // Shows the pointer for the hint target and, for a path, starts the loop. A loop still running
    // from an earlier hint is stopped first.
    void StartHintModule(const HintModule& hintModule);
    // Hides the pointer, stops the loop and kills the pointer's tweens where they are.
    void StopHintModule();
    // Moves the pointer to the position, without offset and without showing it.
    void ResetHintSpriteRenderer(Engine::Vector3 position);
    // Stops the loop if one was started.
    void Dispose();

    void Reflect(Engine::Visitor& v) override {
        v.Field("_hintSpriteRenderer", _hintSpriteRenderer);
        v.Field("_hintPressAnimator", _hintPressAnimator);
    }

private:
    Engine::Transform* Pointer() const;
    void ShowPointer(bool shown) const;
    void StopLoop();
    Engine::Vector3 PathOffset() const;
    Engine::Routine PathLoop();

    struct Run {
        HintModule hintModule;
        std::vector<Engine::Vector3> multiHintPositions;
        bool isPlaying = false;
        Engine::RoutineHandle multiPositionHintRoutine;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts::Controllers
