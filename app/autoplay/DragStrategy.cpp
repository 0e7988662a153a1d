/*
 * Turns a drag hint into one finger stroke. The hint's first point finds the draggable through the
 * physics overlap, its mechanic gives the target, and the Path helpers make the screen points that
 * are handed to the input simulator.
 */
#include "app/autoplay/DragStrategy.h"

#include "app/autoplay/PathStrategy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragMechanic.h"

namespace App::Autoplay {

namespace {

// The frontmost draggable a finger would pick up at the world point.
DragTriggerUtility* DraggableAt(Engine::Vector2 world) {
    for (Engine::Collider2D* collider : Engine::Physics2D::OverlapPointAll(world)) {
        auto* draggable = collider->GetComponent<DragTriggerUtility>();
        // Colliders without a draggable, or whose draggable has no mechanic, are passed over, so
        // Act can use Mechanic() unchecked.
        if (draggable && draggable->Mechanic()) return draggable;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> DragStrategy::Act(const HintView& hint, Engine::InputSimulator& input) {
    const auto& positions = hint.Hint.MultiPositionHintPositions;
    if (positions.size() < 2) return std::nullopt;
    const DragTriggerUtility* draggable = DraggableAt(positions.front());
    if (!draggable) return std::nullopt;
    const DragMechanic* mechanic = draggable->Mechanic();
    const Engine::GameObject* box = mechanic->CompletionBox();
    // Without a completion box the hint's last point serves as the target.
    const Engine::Vector3 target = box ? box->transform()->position() : positions.back();
    const Engine::Vector2 from = Path::Screen(draggable->transform()->position());
    // The offset is taken off in world units, before projection: target (300, 800) with offset (0,
    // 150) puts the finger at (300, 650).
    const Engine::Vector2 to = Path::Screen(mechanic->IsLinearDrag ? target : target - draggable->_offset);
    input.Drag(Path::Carry(from, to, kCarryFrames, kSettleFrames));
    return "drag from " + Path::Text(from) + " to " + Path::Text(to);
}

}  // namespace App::Autoplay
