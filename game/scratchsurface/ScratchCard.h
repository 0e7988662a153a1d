#pragma once
// The surface's own part that reads the finger: while the primary pointer is held and erasing is
// switched on, it stamps the brush along the finger's path into the mask, then measures the
// erased share and hands it to the progress. The brush works 100 mask pixels above the finger,
// under the eraser the mechanics draw there. In a frame with the global input lock set it reads
// no finger and stamps nothing. The mask has the cover image's pixel size and maps onto the cover
// sprite's bounds in the world. Main thread.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/media/RuntimeState.h"
#include "engine/scratch/ScratchSurface.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"

class ScratchCardManager;

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {
class EraseMechanic;
}

class ScratchCard : public Engine::Component {
    PQ_COMPONENT(ScratchCard)
public:
    // Where the brush stamps, in mask pixels, from the finger's point on the surface.
    static constexpr Engine::Vector2 kScratchOffset{0, 100};

    // The surface's input reader: while CanErase is off, touches do not erase.
    struct InputReader {
        bool CanErase = true;
    };
    InputReader Input;

    Engine::Ref<PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic> _eraseMechanic;
    bool _softInitialized = false;

    void Initialize(PelliquinStudio::Scripts::Utilities::MechanicUtilities::EraseMechanic* eraseMechanic);
    // All erased at once; the share is measured again (1) at the next frame.
    void FillInstantly();
    // A fresh mask: the next frame clears it (all covered again) and measures it.
    void ResetRenderTexture();

    // The mask, once made (at the first frame, or at the first fill).
    const Engine::ScratchSurface* Surface() const { return _run->surface.get(); }
    // The mask pixel the brush stamps at for a finger at a world point; nothing without a cover.
    bool ScratchPointFor(Engine::Vector3 worldFinger, Engine::Vector2& maskPoint) const;

    void Update() override;

private:
    ScratchCardManager* Manager() const;
    // Makes the mask and the brush when they are missing; false (logged once) without a cover image.
    bool EnsureSurface();
    void Measure();

    struct Run {
        std::unique_ptr<Engine::ScratchSurface> surface;
        bool firstFrame = true;
        bool scratched = false;
        bool complained = false;
    };
    Engine::RuntimeState<Run> _run;
};
