/*
 * Plays tile levels from the state of the board, and hands levels without tiles to the strategy
 * given at construction. Act looks up the placed level's tiles on each call, asks NextTile for a
 * screen point and taps it. No progress is remembered between calls, since a sent tile is
 * recognised by its target slot.
 */
#include "app/autoplay/TileStrategy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/MechanicUtilities/TileMechanicUtility.h"

namespace App::Autoplay {

using PelliquinStudio::Scripts::GameManager;
using PelliquinStudio::Scripts::LevelManager;

std::optional<Engine::Vector2> TileStrategy::NextTile(const ::TileMechanicUtility& tiles) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return std::nullopt;
    for (const TileCollection& stack : tiles.TileCollections()) {
        for (const auto& ref : stack.Tiles) {
            const TileTrigger* tile = ref.Get();
            // Missing or inactive tiles are stepped over; the search goes on within the same
            // stack.
            if (!tile || !tile->gameObject()->activeInHierarchy()) continue;
            // Sent already: flying or placed, the stack's next tile is the one to look at.
            if (tile->TargetSlot()) continue;
            const Engine::BoxCollider2D* collider = tile->_collider.Get();
            if (!collider || !collider->isActiveAndEnabled()) break;  // the stack's top is not ready yet
            const TileBarUtility* bar = tiles.BarFor(tile->TileType);
            const bool room = bar && bar->gameObject()->activeInHierarchy() &&
                              std::any_of(bar->TileTransforms.begin(), bar->TileTransforms.end(),
                                          [](const TileTransformUtility& slot) { return !slot.IsOccupied; });
            // Leaving the stack, not just the tile, keeps the tiles after a blocked one untouched.
            // If the first stack's top has a full bar and the second's has a free slot, the second
            // stack's top is returned.
            if (!room) break;
            const Engine::Vector3 at = camera->WorldToScreenPoint(tile->transform()->position());
            return Engine::Vector2{at.x, at.y};
        }
    }
    return std::nullopt;
}

std::optional<std::string> TileStrategy::Act(const HintView& hint, Engine::InputSimulator& input) {
    const auto* level = LevelManager::PlacedLevel(GameManager::Instance());
    const auto* tiles = level ? level->GetComponentInChildren<::TileMechanicUtility>() : nullptr;
    if (!tiles) return _otherwise ? _otherwise->Act(hint, input) : std::nullopt;
    const std::optional<Engine::Vector2> next = NextTile(*tiles);
    // With tiles on the level but none to send, the call does nothing and the fallback is not
    // asked.
    if (!next) return std::nullopt;
    input.Tap(*next);
    return "tap the tile at (" + std::to_string(std::lround(next->x)) + ", " + std::to_string(std::lround(next->y)) + ")";
}

}  // namespace App::Autoplay
