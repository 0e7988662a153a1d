#pragma once
// Erase: the finger rubs a cover away on its scratch surface, with an eraser drawn above the
// finger. When the finger is lifted, every erase mechanic of the level judges the stroke: each
// real one asks the level's erase criterion (every real cover at least 85 % erased, every decoy
// below 15 %), and each decoy or unsolved real cover that was touched is covered again 0.1 s
// later, so the whole erase is one stroke. A press that begins on a UI button shows no eraser.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Utilities/MechanicUtilities/ScratchSurfaceMechanic.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class EraseMechanic : public ScratchSurfaceMechanic {
    PQ_COMPONENT(EraseMechanic)
public:
    static constexpr float kEraseLimit = 0.85f;
    static constexpr float kFakeEraseLimit = 0.15f;
    static constexpr float kResetDelay = 0.1f;
    // A cover erased by no more than this was not touched and is left alone.
    static constexpr float kTouchedProgress = 0.001f;
    static constexpr Engine::Vector2 kBrushScale{0.5f, 0.5f};
    static constexpr float kEraserScale = 75;

    std::vector<Engine::Ref<BaseMechanic>> _fakeEraseMechanicsList;
    // Carried; nothing reads them.
    bool _isErasingCompleted = false, _isFakeErasingCompleted = false, _isFakeEraseUnderEraseLimit = false,
         _isErasingUnderEraseLimit = false, _isFakeEraseOverEraseLimit = false;
    Engine::Vector2 _offsetValue;

    bool IsErasingCompleted() const { return _isErasingCompletedState; }
    void IsErasingCompleted(bool value) { _isErasingCompletedState = value; }
    bool IsOverOnUI() const { return _isOverOnUI; }

    void Initialize(Utilities::MechanicWrapper* wrapper) override;
    // The progress's completion report: the release judges the stroke instead.
    void FinishLevelOrClearFakeErase() {}
    Engine::Routine WaitForScratchCardResetCo();

protected:
    // The set-up at creation reaches into the surface's objects, so it waits until the whole
    // level is in place (a level wakes its objects one by one).
    void Start() override;
    void Update() override;

private:
    void Arm();
    bool LevelCompleted() const;

    bool _isErasingCompletedState = false;
    bool _isOverOnUI = false;
};

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
