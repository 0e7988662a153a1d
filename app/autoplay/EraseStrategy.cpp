/*
 * Builds the rubbing stroke for covers under an erase hint. The middle of the hint path picks the
 * cover; covers rubbed with a tool are tried first, then plain ones, where covers sharing the
 * picked image join the stroke. RubPath gives the finger points for one surface, and Act strings
 * these together and hands them over as a single drag. Nothing is remembered between calls, so
 * each one works from the level as it stands.
 */
#include "app/autoplay/EraseStrategy.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragEraseMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"

namespace App::Autoplay {

using PelliquinStudio::Scripts::GameManager;
using PelliquinStudio::Scripts::LevelManager;
using PelliquinStudio::Scripts::Utilities::HintUtilities::HintType;
using PelliquinStudio::Scripts::Utilities::MechanicUtilities::DragEraseMechanic;
using PelliquinStudio::Scripts::Utilities::MechanicUtilities::EraseMechanic;

namespace {

// The cover a player sees: its sprite on screen, its image.
const Engine::SpriteRenderer* Cover(const ::ScratchCardManager* surface) {
    const Engine::SpriteRenderer* cover = surface ? surface->SpriteCard.Get() : nullptr;
    // A cover that is hidden, disabled or without an image counts as none, so callers may read its
    // sprite once this returns non-null.
    return cover && cover->isActiveAndEnabled() && cover->sprite ? cover : nullptr;
}

bool Contains(const Engine::Bounds& b, Engine::Vector3 p) {
    // Depth is ignored and the edges count as inside.
    const Engine::Vector3 lo = b.min(), hi = b.max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

}  // namespace

std::optional<Engine::Vector3> EraseStrategy::PathCentre(const HintView& hint) {
    const auto& path = hint.Hint.MultiPositionHintPositions;
    // The empty check also keeps the division below from dividing by zero.
    if (hint.Hint.HintType != HintType::MultiPositionHint || path.empty()) return std::nullopt;
    Engine::Vector3 sum;
    for (const Engine::Vector3& p : path) sum += p;
    return sum / static_cast<float>(path.size());
}

std::vector<Engine::Vector2> EraseStrategy::RubPath(const ::ScratchCardManager& surface) {
    std::vector<Engine::Vector2> path;
    const Engine::SpriteRenderer* cover = Cover(&surface);
    const ScratchCard* card = surface.Card.Get();
    const Engine::ScratchSurface* mask = card ? card->Surface() : nullptr;
    const Engine::Camera* camera = Engine::Camera::main();
    // An empty path tells Act that this surface can't be rubbed now.
    if (!cover || !mask || !camera) return path;
    const Engine::Bounds bounds = cover->bounds();
    // Mask pixels to world units, and the brush's reach in world units.
    const float perX = bounds.size.x / static_cast<float>(mask->Width());
    const float perY = bounds.size.y / static_cast<float>(mask->Height());
    const float brushW = static_cast<float>(mask->ScaledBrush().Width()) * perX;
    const float brushH = static_cast<float>(mask->ScaledBrush().Height()) * perY;
    // The scratch offset is scaled from mask pixels like the brush, then taken off each point so
    // that the brush, not the finger, lands on the row.
    const Engine::Vector2 below{ScratchCard::kScratchOffset.x * perX, ScratchCard::kScratchOffset.y * perY};
    // Rows and steps well inside the brush's full-strength core.
    const float rowGap = std::max(brushH * 0.3f, 1.0f);
    // The lower limit of 1 keeps a tiny brush from giving a zero step, which would break the
    // divisions below.
    const float step = std::max(brushW * 0.6f, 1.0f);
    const Engine::Vector3 lo = bounds.min(), hi = bounds.max();
    // The extra row reaches the far edge: height 100 with a row gap of 15 gives 7 + 1 = 8 rows, at
    // 0, 15 and so on to 90, and the last, at 105, is held to 100 by the min below.
    const int rows = static_cast<int>(std::ceil((hi.y - lo.y) / rowGap)) + 1;
    const int steps = static_cast<int>(std::ceil((hi.x - lo.x) / step)) + 1;
    for (int r = 0; r < rows; ++r) {
        const float y = std::min(lo.y + rowGap * static_cast<float>(r), hi.y);
        for (int i = 0; i < steps; ++i) {
            // Odd rows run backwards, so each row starts at the side where the last one ended and
            // the finger doesn't jump across the cover. With 5 steps, row 1 visits 4, 3, 2, 1, 0.
            const int k = r % 2 == 0 ? i : steps - 1 - i;
            const float x = std::min(lo.x + step * static_cast<float>(k), hi.x);
            const Engine::Vector3 screen = camera->WorldToScreenPoint({x - below.x, y - below.y, 0});
            path.push_back({screen.x, screen.y});
        }
    }
    return path;
}

std::optional<std::string> EraseStrategy::Act(const HintView& hint, Engine::InputSimulator& input) {
    const std::optional<Engine::Vector3> centre = PathCentre(hint);
    const auto* level = LevelManager::PlacedLevel(GameManager::Instance());
    if (!centre || !level) return std::nullopt;
    // A cover rubbed with a tool: pick the tool up where it lies, then rub.
    for (const DragEraseMechanic* m : level->GetComponentsInChildren<DragEraseMechanic>()) {
        const auto* cover = Cover(m->ScratchCardManager());
        const Engine::SpriteRenderer* tool = m->DragableObject();
        const Engine::Camera* camera = Engine::Camera::main();
        // A tool that isn't shown can't be picked up; its cover is skipped here and the search
        // goes on.
        if (!cover || !Contains(cover->bounds(), *centre) || !tool || !tool->isActiveAndEnabled() || !camera) continue;
        const Engine::Vector3 at = camera->WorldToScreenPoint(tool->transform()->position());
        std::vector<Engine::Vector2> stroke{{at.x, at.y}};
        const std::vector<Engine::Vector2> rub = RubPath(*m->ScratchCardManager());
        // The hinted cover is found but can't be rubbed yet, so the action ends here instead of
        // falling through to the plain covers.
        if (rub.empty()) return std::nullopt;
        stroke.insert(stroke.end(), rub.begin(), rub.end());
        input.Drag(stroke);
        return "pick up " + tool->gameObject()->name + " and rub its cover in " + std::to_string(rub.size()) + " points";
    }
    const std::vector<EraseMechanic*> all = level->GetComponentsInChildren<EraseMechanic>();
    const EraseMechanic* hinted = nullptr;
    // Where covers overlap at the hint's middle, the last one in the list wins.
    for (const EraseMechanic* m : all)
        if (const auto* cover = Cover(m->ScratchCardManager()); cover && Contains(cover->bounds(), *centre)) hinted = m;
    if (!hinted) return std::nullopt;
    // The cover can't be null here, since hinted is set only for a mechanic that has one.
    const std::string image = Cover(hinted->ScratchCardManager())->sprite->texturePath;
    std::vector<Engine::Vector2> stroke;
    int covers = 0;
    for (const EraseMechanic* m : all) {
        const auto* cover = Cover(m->ScratchCardManager());
        if (!cover || cover->sprite->texturePath != image) continue;
        const std::vector<Engine::Vector2> part = RubPath(*m->ScratchCardManager());
        // A surface that gives no points is left out of both the stroke and the count told in the
        // result.
        if (part.empty()) continue;
        stroke.insert(stroke.end(), part.begin(), part.end());
        ++covers;
    }
    if (stroke.empty()) return std::nullopt;
    input.Drag(stroke);
    return "rub " + std::to_string(covers) + (covers == 1 ? " cover" : " covers") + " in one stroke of " +
           std::to_string(stroke.size()) + " points";
}

}  // namespace App::Autoplay
