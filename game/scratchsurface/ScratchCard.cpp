/*
 * Turns finger drags over a cover sprite into an erased mask and reports the erased share. Each
 * Update makes sure the surface exists, carries out a pending reset, feeds the finger to a stroke
 * and then measures if the mask may have changed. The surface is built on first need from the
 * images of the parent ScratchCardManager. The scratched flag triggers the measurement, so code
 * that changes the mask has to raise it.
 */
#include "game/scratchsurface/ScratchCard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCardManager.h"
#include "game/scratchsurface/SpritePixels.h"

using PelliquinStudio::Scripts::InputController;

void ScratchCard::Initialize(PelliquinStudio::Scripts::Utilities::MechanicUtilities::EraseMechanic* eraseMechanic) {
    _eraseMechanic = Engine::Ref<PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic>(eraseMechanic);
    _softInitialized = true;
}

ScratchCardManager* ScratchCard::Manager() const { return GetComponentInParent<ScratchCardManager>(); }

bool ScratchCard::EnsureSurface() {
    // The surface is built once; cover, eraser or scale changed on the manager afterwards do not
    // reach it.
    if (_run->surface) return true;
    const ScratchCardManager* manager = Manager();
    std::shared_ptr<Engine::Sprite> cover = manager ? manager->ScratchSurfaceSprite : nullptr;
    if (!cover && manager && manager->SpriteCard) cover = manager->SpriteCard->sprite;
    // The mask gets one pixel per unit of the sprite's size, rounded, so 255.6 becomes 256.
    // Without a cover the side is 0 and the check below refuses it.
    const int width = cover ? static_cast<int>(std::lround(cover->size.x)) : 0;
    const int height = cover ? static_cast<int>(std::lround(cover->size.y)) : 0;
    if (width < 1 || height < 1 || width > Engine::ScratchSurface::MaxSide || height > Engine::ScratchSurface::MaxSide) {
        // Update tries again every frame, so the flag keeps the error to one log while a cover
        // that turns up later still works.
        if (!_run->complained) Engine::Log::Error("ScratchCard: the surface has no cover image of a usable size", this);
        _run->complained = true;
        return false;
    }
    auto surface = std::make_unique<Engine::ScratchSurface>(width, height);
    // The manager cannot be null here: without one there is no cover, and the size check has
    // already returned.
    const std::shared_ptr<Engine::Texture2D> eraser = manager->EraserTexture ? PelliquinStudio::Scratch::SpritePixels(*manager->EraserTexture) : nullptr;
    if (eraser) {
        std::vector<uint8_t> alpha;
        alpha.reserve(eraser->GetPixels32().size());
        for (const Engine::Color32& pixel : eraser->GetPixels32()) alpha.push_back(pixel.a);
        // An image above the size limit is passed over, and the surface keeps the brush it was
        // made with.
        if (eraser->Width() <= Engine::ScratchBrush::MaxSize && eraser->Height() <= Engine::ScratchBrush::MaxSize)
            surface->SetBrush(Engine::ScratchBrush::FromAlpha(eraser->Width(), eraser->Height(), alpha));
    } else {
        Engine::Log::Warning("ScratchCard: no eraser image; the surface erases with a round brush", this);
    }
    const float scale = manager->EraseTextureScale.x;
    // Only the x scale counts. Zero, negative, infinite or NaN values leave the brush at its own
    // size.
    if (std::isfinite(scale) && scale > 0) {
        try {
            surface->SetBrushScale(scale);
        } catch (const std::invalid_argument&) {
            Engine::Log::Error("ScratchCard: the brush scale gives no usable brush; it stays at its own size", this);
        }
    }
    // Stored last, so the other methods find a surface only once its brush is set up.
    _run->surface = std::move(surface);
    return true;
}

bool ScratchCard::ScratchPointFor(Engine::Vector3 worldFinger, Engine::Vector2& maskPoint) const {
    const ScratchCardManager* manager = Manager();
    const Engine::SpriteRenderer* cover = manager ? manager->SpriteCard.Get() : nullptr;
    const Engine::ScratchSurface* surface = _run->surface.get();
    if (!cover || !surface) return false;
    const Engine::Bounds bounds = cover->bounds();
    if (bounds.size.x <= 0 || bounds.size.y <= 0) return false;
    const Engine::Vector3 low = bounds.min();
    // Maps the finger's place within the cover's bounds to mask pixels. With a left edge at -2, a
    // width of 4 and a mask 200 wide, a finger at x = 1 gives 3 / 4 * 200 = 150, before the
    // offset. A finger outside the cover gives a point outside the mask and is not refused here.
    maskPoint = {(worldFinger.x - low.x) / bounds.size.x * static_cast<float>(surface->Width()) + kScratchOffset.x,
                 (worldFinger.y - low.y) / bounds.size.y * static_cast<float>(surface->Height()) + kScratchOffset.y};
    return std::isfinite(maskPoint.x) && std::isfinite(maskPoint.y);
}

void ScratchCard::FillInstantly() {
    if (!EnsureSurface()) return;
    // Ends a running stroke first, so the next touch begins a new one instead of continuing from
    // the old point.
    _run->surface->EndStroke();
    _run->surface->Fill();
    // Drops a pending reset, which would otherwise clear the filled mask in the next Update.
    _run->firstFrame = false;
    _run->scratched = true;
}

void ScratchCard::ResetRenderTexture() {
    // Only asks for the reset; the mask is cleared, and its share measured, in the next Update.
    _run->firstFrame = true;
    _run->scratched = true;
}

void ScratchCard::Update() {
    if (!EnsureSurface()) return;
    Engine::ScratchSurface& surface = *_run->surface;
    if (_run->firstFrame) {
        surface.EndStroke();
        surface.Clear();
        _run->firstFrame = false;
        _run->scratched = true;
    }
    if (InputController::IsInputDeactivated()) {
        // No finger is read in a locked frame; a stroke that was running starts again after it.
        if (surface.InStroke()) surface.EndStroke();
    } else if (Engine::Input::GetMouseButton(0) && Input.CanErase) {
        const Engine::Camera* camera = Engine::Camera::main();
        Engine::Vector2 at;
        // When the finger gives no usable point, nothing is erased and a running stroke stays
        // open.
        if (camera && ScratchPointFor(camera->ScreenToWorldPoint(Engine::Input::mousePosition()), at)) {
            if (surface.InStroke())
                surface.StrokeTo(at.x, at.y);
            else
                surface.BeginStroke(at.x, at.y);
            _run->scratched = true;
        }
    } else if (surface.InStroke()) {
        // Reached when the button is up or erasing is not allowed; the finished stroke is measured
        // once more.
        surface.EndStroke();
        _run->scratched = true;
    }
    if (_run->scratched) Measure();
}

void ScratchCard::Measure() {
    // Lowered before the report, because the completion callback it can fire may fill or reset
    // this card, and the flag raised by that must last until the next Update.
    _run->scratched = false;
    const ScratchCardManager* manager = Manager();
    if (EraseProgress* progress = manager ? manager->Progress.Get() : nullptr)
        progress->OnProgressMeasured(static_cast<float>(_run->surface->ErasedFraction()));
}
