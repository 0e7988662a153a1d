#pragma once
// Erase: the finger rubs a cover away on its scratch surface, with an eraser drawn above the
// finger. When the finger is lifted, every erase mechanic of the level judges the stroke: each
// real one asks the level's erase criterion (every real cover at least 85 % erased, every decoy
// below 15 %), and each decoy or unsolved real cover that was touched is covered again 0.1 s
// later, so the whole erase is one stroke. A press that begins on a UI button shows no eraser.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCardManager.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class EraseMechanic : public BaseMechanic {
    PQ_COMPONENT(EraseMechanic)
public:
    static constexpr float kEraseLimit = 0.85f;
    static constexpr float kFakeEraseLimit = 0.15f;
    static constexpr float kResetDelay = 0.1f;
    // A cover erased by no more than this was not touched and is left alone.
    static constexpr float kTouchedProgress = 0.001f;
    static constexpr Engine::Vector2 kBrushScale{0.5f, 0.5f};
    static constexpr float kEraserScale = 75;
    static constexpr Engine::Vector3 kDefaultOffset{0, 100, 0};
    static constexpr float kHintSwing = 40;

    Engine::Ref<::ScratchCardManager> _scratchCardManager;
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Ref<::EraseProgress> _eraseProgress;
    Engine::Ref<Engine::SpriteRenderer> _visualEraserSprite;
    Engine::Vector3 _offset = kDefaultOffset;
    std::vector<Engine::Ref<BaseMechanic>> _fakeEraseMechanicsList;
    // Carried; nothing reads them.
    bool _isErasingCompleted = false, _isFakeErasingCompleted = false, _isFakeEraseUnderEraseLimit = false,
         _isErasingUnderEraseLimit = false, _isFakeEraseOverEraseLimit = false;
    Engine::Vector2 _offsetValue;

    ::ScratchCardManager* ScratchCardManager() const { return _scratchCardManager.Get(); }
    Engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
    ::EraseProgress* EraseProgress() const { return _eraseProgress.Get(); }
    Engine::SpriteRenderer* VisualEraserSprite() const { return _visualEraserSprite.Get(); }
    bool IsErasingCompleted() const { return _isErasingCompletedState; }
    void IsErasingCompleted(bool value) { _isErasingCompletedState = value; }
    bool _isFakeErase() const { return _isFakeMechanic; }
    bool GetIsFakeEraseValue() const { return _isFakeMechanic; }
    bool IsOverOnUI() const { return _isOverOnUI; }

    void Initialize(Utilities::MechanicWrapper* wrapper) override;
    HintUtilities::HintModule GetRelatedHintModule() override;
    void SetOffsetWithDebugOptions(int32_t value);
    void SetFakeEraseStatus(bool) {}
    // The progress's completion report: the release judges the stroke instead.
    void FinishLevelOrClearFakeErase() {}
    Engine::Routine WaitForScratchCardResetCo();

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("_scratchCardManager", _scratchCardManager);
        v.Field("_spriteRenderer", _spriteRenderer);
        v.Field("_eraseProgress", _eraseProgress);
        v.Field("_visualEraserSprite", _visualEraserSprite);
        v.Field("_offset", _offset);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowEraser(bool shown);
    void Arm();
    bool LevelCompleted() const;

    bool _isErasingCompletedState = false;
    bool _isOverOnUI = false;
};

// Where the hint rubs for a scratch surface: back and forth across the cover's object, three times.
HintUtilities::HintModule SurfaceRubHint(const ::ScratchCardManager* manager, const Engine::Component* fallback);
// Shows or hides an eraser: its object goes on and off (a disabled renderer stays unseen).
void ShowEraserSprite(Engine::SpriteRenderer* eraser, bool shown);
// The pointer's world point under the main camera (the screen point itself without a camera).
Engine::Vector3 PointerWorldPoint();

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
