/*
 * Supplies the shared parts of the erasing mechanics: access to the card, the rubbing hint, and
 * showing and moving the eraser. The offset is the shared state: the debug event rewrites it, and
 * FollowFinger reads it on each call, so a change takes effect at the next move.
 */
#include "game/Scripts/Utilities/MechanicUtilities/ScratchSurfaceMechanic.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/scratchsurface/ScratchCard.h"

namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities {

Engine::Vector3 PointerWorldPoint() {
    const Engine::Vector3 screen = Engine::Input::mousePosition();
    const Engine::Camera* camera = Engine::Camera::main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

ScratchCard* ScratchSurfaceMechanic::Card() const {
    const ::ScratchCardManager* manager = _scratchCardManager.Get();
    return manager ? manager->Card.Get() : nullptr;
}

HintUtilities::HintModule ScratchSurfaceMechanic::GetRelatedHintModule() {
    const ::ScratchCardManager* manager = _scratchCardManager.Get();
    // Without a cover sprite the hint swings around the mechanic itself. The cast gives both
    // branches one pointer type.
    const Engine::Component* at = manager && manager->SpriteCard ? static_cast<const Engine::Component*>(manager->SpriteCard.Get()) : this;
    const Engine::Vector3 p = at->transform()->position();
    std::vector<Engine::Vector3> path;
    // For a cover at x = 100 the path is 60, 140, 60, 140, 60, 140, with y and z unchanged.
    for (int i = 0; i < 3; ++i) {
        path.push_back({p.x - kHintSwing, p.y, p.z});
        path.push_back({p.x + kHintSwing, p.y, p.z});
    }
    return HintUtilities::HintModule(HintUtilities::HintType::MultiPositionHint, std::move(path));
}

// Replaces the whole offset, not just its height: a value of 50 gives (0, 50, 0), and any authored
// x or z is lost.
void ScratchSurfaceMechanic::SetOffsetWithDebugOptions(int32_t value) { _offset = {0, static_cast<float>(value), 0}; }

void ScratchSurfaceMechanic::ListenToOffset() {
    DebugOptions::OnOffsetSet().Remove(this, &ScratchSurfaceMechanic::SetOffsetWithDebugOptions);
    DebugOptions::OnOffsetSet().Add(this, &ScratchSurfaceMechanic::SetOffsetWithDebugOptions);
}

void ScratchSurfaceMechanic::OnDestroy() {
    DebugOptions::OnOffsetSet().Remove(this, &ScratchSurfaceMechanic::SetOffsetWithDebugOptions);
}

// Callers may ask on every held frame; comparing with activeSelf first means SetActive runs only
// on a change.
void ScratchSurfaceMechanic::ShowEraser(bool shown) {
    Engine::SpriteRenderer* eraser = _visualEraserSprite.Get();
    // Its object goes on and off; a renderer the level disabled stays unseen.
    if (eraser && eraser->gameObject()->activeSelf() != shown) eraser->gameObject()->SetActive(shown);
}

void ScratchSurfaceMechanic::FollowFinger(Engine::Transform* follower) const {
    if (!follower) return;
    Engine::Vector3 at = PointerWorldPoint() + _offset;
    // The pointer's own depth is discarded: with an offset z of 0 the follower sits at z = -1.
    at.z = _offset.z - 1;
    follower->SetPosition(at);
}

}  // namespace PelliquinStudio::Scripts::Utilities::MechanicUtilities
