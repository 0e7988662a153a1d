#pragma once
// What the erase and drag-erase mechanics share: their scratch surface (set-up, cover sprite,
// progress), the eraser drawn above the finger and its offset (which the debug options move,
// heard while the mechanic lives), the decoy flag under the surface's name for it, and the hint
// that rubs back and forth across the cover.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCardManager.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

class ScratchSurfaceMechanic : public BaseMechanic {
public:
    static constexpr Engine::Vector3 kDefaultOffset{0, 100, 0};
    static constexpr float kHintSwing = 40;

    Engine::Ref<::ScratchCardManager> _scratchCardManager;
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Ref<::EraseProgress> _eraseProgress;
    Engine::Ref<Engine::SpriteRenderer> _visualEraserSprite;
    // Where the eraser (and a tool) hangs above the finger, in world units.
    Engine::Vector3 _offset = kDefaultOffset;

    ::ScratchCardManager* ScratchCardManager() const { return _scratchCardManager.Get(); }
    Engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
    ::EraseProgress* EraseProgress() const { return _eraseProgress.Get(); }
    Engine::SpriteRenderer* VisualEraserSprite() const { return _visualEraserSprite.Get(); }
    ScratchCard* Card() const;
    bool _isFakeErase() const { return _isFakeMechanic; }
    bool GetIsFakeEraseValue() const { return _isFakeMechanic; }
    void SetFakeEraseStatus(bool) {}

    // Back and forth across the cover's object, three times.
    HintUtilities::HintModule GetRelatedHintModule() override;
    void SetOffsetWithDebugOptions(int32_t value);

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("_scratchCardManager", _scratchCardManager);
        v.Field("_spriteRenderer", _spriteRenderer);
        v.Field("_eraseProgress", _eraseProgress);
        v.Field("_visualEraserSprite", _visualEraserSprite);
        v.Field("_offset", _offset);
    }

protected:
    // Hears the debug offset once, however often the mechanic is initialized.
    void ListenToOffset();
    void OnDestroy() override;
    void ShowEraser(bool shown);
    // The eraser at the finger plus the offset, in front of the cover.
    void FollowFinger(Engine::Transform* follower) const;
};

// The pointer's world point under the main camera (the screen point itself without a camera).
Engine::Vector3 PointerWorldPoint();

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
