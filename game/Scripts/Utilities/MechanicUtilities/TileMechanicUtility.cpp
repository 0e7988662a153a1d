/*
 * Runs the tile puzzle from a tile's arrival to the mechanic's success. An arrival event reaches
 * UpdateTileCollection, which first lets the bars check themselves and then opens the next tile of
 * the stack. A bar that finds itself full raises its event, and CompleteTileBar starts the merge,
 * plays the matching skeleton reaction and, after the last bar, schedules the success. The slots'
 * occupancy and the bars' completion flags are the shared state that decides these steps. SetTiles
 * and FixLayers stand apart and prepare icons and drawing order.
 */
#include "game/Scripts/Utilities/MechanicUtilities/TileMechanicUtility.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Tools/GenericTools.h"
#include "game/Tools/SkeletonTools.h"

namespace {

using PelliquinStudio::Tools::SkeletonTools;

constexpr int kReactionAnimation = 1;
constexpr int kAfterReactionAnimation = 2;

// Gives null for a slot past the end or without a tile, so the merge can run on a bar with fewer
// than three tiles.
Engine::Transform* TileAt(const TileBarUtility& bar, size_t slot) {
    if (slot >= bar.TileTransforms.size()) return nullptr;
    TileTrigger* tile = bar.TileTransforms[slot].OccupierTile.Get();
    return tile ? tile->transform() : nullptr;
}

void Deactivate(Engine::Transform* t) {
    if (t) t->gameObject()->SetActive(false);
}

}  // namespace

void TileBarUtility::CheckBarCompletion() {
    if (IsBarComplete) return;
    // Being occupied is not enough, since the tile may still be flying. A bar without slots passes
    // this test at its first check.
    const bool filled = std::all_of(TileTransforms.begin(), TileTransforms.end(), [](const TileTransformUtility& slot) {
        const TileTrigger* tile = slot.OccupierTile.Get();
        return slot.IsOccupied && tile && tile->HasReachedTarget();
    });
    if (!filled) return;
    // Set before the event is raised, because CompleteTileBar reads this flag during that call to
    // see whether the last bar is done. It also stops later checks from raising the event again.
    IsBarComplete = true;
    OnBarCompleted.Raise(this, _barID);
}

void TileBarUtility::StartBarCompleteAnimation() {
    Engine::Transform* t0 = TileAt(*this, 0);
    Engine::Transform* t1 = TileAt(*this, 1);
    Engine::Transform* t2 = TileAt(*this, 2);
    Engine::Transform* self = transform();
    if (t1)
        if (auto* sprite = t1->GetComponent<Engine::SpriteRenderer>()) sprite->sortingOrder = kMergedSortingOrder;
    // The tweens inserted at 0 run together: the side tiles reach the middle and the middle tile
    // grows by 0.4 s, while the bar shrinks until 1.0 s.
    Engine::Sequence merge = Engine::DOTween::Sequence();
    const Engine::Vector3 middle = t1 ? t1->position() : self->position();
    for (Engine::Transform* side : {t0, t2})
        if (side) merge.Insert(0, Engine::DOMove(side, middle, 0.4f));
    merge.Insert(0, Engine::DOScaleX(self, 0, 0.8f));
    merge.Insert(0, Engine::DOScaleY(self, 0, 1.0f));
    if (t1) merge.Insert(0, Engine::DOScale(t1, 50, 0.4f));
    const Engine::Ref<Engine::Transform> first(t0), last(t2), middleTile(t1);
    // The side tiles vanish at the moment they arrive under the enlarged middle tile. References
    // are captured because a tile may be destroyed before the callback runs.
    merge.InsertCallback(0.4f, [first, last] {
        Deactivate(first.Get());
        Deactivate(last.Get());
    });
    // Both branches end at 1.4 s: the middle tile shrinks from 1.0 to 1.4, or, without one, an
    // interval of 1.4 - 1.0 = 0.4 s fills the same time.
    if (t1) merge.Insert(1.0f, Engine::DOScale(t1, 0, 0.4f));
    else merge.AppendInterval(kMergeSeconds - 1.0f);
    const Engine::Ref<TileBarUtility> bar(this);
    // The bar's object is switched off only after the whole sequence, since its own scaling is
    // part of it.
    merge.SetTarget(this).OnComplete([bar] {
        if (TileBarUtility* done = bar.Get()) done->gameObject()->SetActive(false);
    });
}

void TileMechanicUtility::Initialize(PelliquinStudio::Scripts::Utilities::MechanicWrapper* wrapper) {
    BaseMechanic::Initialize(wrapper);
    // Only the front tile of a stack is opened here; those below wait for UpdateTileCollection.
    // The stack's id goes along so that an arrival can be traced back to its stack.
    for (const TileCollection& stack : _tileCollections)
        if (!stack.Tiles.empty()) MakeTappable(stack.Tiles.front().Get(), stack.TileCollectionID);
    for (const auto& ref : _tileBars)
        if (TileBarUtility* bar = ref.Get()) {
            // Removing first keeps a single subscription if Initialize runs again; two would start
            // the merge twice.
            bar->OnBarCompleted.Remove(this, &TileMechanicUtility::CompleteTileBar);
            bar->OnBarCompleted.Add(this, &TileMechanicUtility::CompleteTileBar);
        }
}

void TileMechanicUtility::MakeTappable(TileTrigger* tile, int tileCollectionID) {
    if (!tile) return;
    tile->Initialize(this, tileCollectionID);
    tile->OnTileReachedTarget.Remove(this, &TileMechanicUtility::UpdateTileCollection);
    tile->OnTileReachedTarget.Add(this, &TileMechanicUtility::UpdateTileCollection);
}

PelliquinStudio::Scripts::Utilities::HintUtilities::HintModule TileMechanicUtility::GetRelatedHintModule() {
    using PelliquinStudio::Scripts::Utilities::HintUtilities::HintModule;
    using PelliquinStudio::Scripts::Utilities::HintUtilities::HintType;
    // With no stack, an empty first stack or a lost tile, the hint falls back to the mechanic's
    // own position.
    const TileTrigger* first = nullptr;
    if (!_tileCollections.empty() && !_tileCollections.front().Tiles.empty())
        first = _tileCollections.front().Tiles.front().Get();
    return HintModule(HintType::OnePositionHint, (first ? first->transform() : transform())->position());
}

TileBarUtility* TileMechanicUtility::BarFor(::TileType type) const {
    for (const auto& ref : _tileBars)
        if (TileBarUtility* bar = ref.Get(); bar && bar->RequiredTileType == type) return bar;
    return nullptr;
}

// The slot is not reserved here, so the caller has to mark it before asking again or it gets the
// same one. The pointer leads into the bar's vector and is valid only while that vector is not
// resized.
TileTransformUtility* TileMechanicUtility::GetAvailableTileTransform(const TileTrigger* tile) {
    TileBarUtility* bar = tile ? BarFor(tile->TileType) : nullptr;
    if (!bar) return nullptr;
    for (TileTransformUtility& slot : bar->TileTransforms)
        if (!slot.IsOccupied) return &slot;
    return nullptr;
}

void TileMechanicUtility::UpdateTileCollection(int tileCollectionID) {
    // The bars are checked before the stack, so an arrival that fills a bar starts its merge even
    // when the stack has no further tile.
    for (const auto& ref : _tileBars)
        if (TileBarUtility* bar = ref.Get()) bar->CheckBarCompletion();
    for (const TileCollection& stack : _tileCollections) {
        if (stack.TileCollectionID != tileCollectionID) continue;
        for (const auto& ref : stack.Tiles)
            if (TileTrigger* tile = ref.Get(); tile && !tile->IsInitialized) {
                MakeTappable(tile, tileCollectionID);
                return;
            }
        return;
    }
}

const Engine::Object* TileMechanicUtility::DelayOwner() const {
    const auto* wrapper = MechanicWrapper();
    const auto* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
    return level ? static_cast<const Engine::Object*>(level) : this;
}

void TileMechanicUtility::CompleteTileBar(TileBarUtility* bar, int barID) {
    if (!bar) return;
    // This bar has done its part, so its subscription ends before the animation starts.
    bar->OnBarCompleted.Remove(this, &TileMechanicUtility::CompleteTileBar);
    bar->StartBarCompleteAnimation();
    Engine::SkeletonAnimation* skeleton = nullptr;
    const auto* wrapper = MechanicWrapper();
    const auto* level = wrapper ? wrapper->LevelBehaviour() : nullptr;
    if (const auto* animations = level ? level->AnimationWrapper() : nullptr)
        for (const auto& entry : animations->AnimationDatas())
            if (entry.SingleMechanicID == barID) {
                skeleton = entry.Animaton.Get();
                break;
            }
    // Without a skeleton the reaction lasts nothing and the mechanic still completes.
    if (skeleton) SkeletonTools::Switch(skeleton, false, kReactionAnimation, false);
    const float reaction = skeleton ? SkeletonTools::Duration(skeleton, kReactionAnimation) : 0.0f;
    const bool allDone = std::all_of(_tileBars.begin(), _tileBars.end(), [](const Engine::Ref<TileBarUtility>& ref) {
        const TileBarUtility* b = ref.Get();
        // An empty bar reference counts as done, so a missing bar cannot hold back the success.
        return !b || b->IsBarComplete;
    });
    if (!allDone) {
        // While other bars remain, the skeleton moves on to its follow-up animation once the
        // reaction is over. After the last bar this step is left out and the success takes its
        // place.
        if (skeleton) SkeletonTools::SwitchDelayed(skeleton, kAfterReactionAnimation, reaction, true);
        return;
    }
    const Engine::Ref<TileMechanicUtility> self(this);
    // The delay equals the reaction's length, for example 1.2 s for a 1.2 s animation, and counts
    // from now, alongside the merge. The level may outlive this mechanic, hence the checked
    // reference in the callback.
    PelliquinStudio::Tools::GenericTools::Delay(
        DelayOwner(),
        [self] {
            if (TileMechanicUtility* mechanic = self.Get()) mechanic->MechanicSuccess();
        },
        reaction);
}

void TileMechanicUtility::SetTiles() {
    for (size_t i = 0; i < _tiles.size(); ++i) {
        TileTrigger* tile = _tiles[i].Get();
        if (!tile) continue;
        Engine::GameObject* template_ = _spriteTile.Get();
        Engine::GameObject* icon = template_ ? Engine::Instantiate(template_, tile->transform())
                                             : Engine::GameObject::Create("Icon", tile->gameObject());
        icon->transform()->SetLocalPosition({0, 0, 0});
        auto* iconSprite = icon->GetComponent<Engine::SpriteRenderer>();
        if (!iconSprite) iconSprite = icon->AddComponent<Engine::SpriteRenderer>();
        const auto type = static_cast<size_t>(tile->TileType);
        // The tile type's numeric value is the index into the sprite list; a type beyond the list
        // gets no sprite.
        iconSprite->sprite = type < _tileSprites.size() ? _tileSprites[type] : nullptr;
    }
    // Runs last because it needs the icons to exist as children.
    FixLayers();
}

void TileMechanicUtility::FixLayers() {
    for (size_t i = 0; i < _tiles.size(); ++i) {
        TileTrigger* tile = _tiles[i].Get();
        if (!tile) continue;
        // Steps of two leave room for the icon between neighbouring tiles: tile 0 gets 130 and its
        // icon 131, tile 1 gets 128 and its icon 129. An empty entry still uses up its index.
        const int order = kTopSortingOrder - 2 * static_cast<int>(i);
        if (auto* sprite = tile->GetComponent<Engine::SpriteRenderer>()) sprite->sortingOrder = order;
        // The first child is taken to be the icon, so another child placed before it would receive
        // the order instead.
        if (tile->transform()->childCount() > 0)
            if (auto* icon = tile->transform()->GetChild(0)->GetComponent<Engine::SpriteRenderer>())
                icon->sortingOrder = order + 1;
    }
}

void TileMechanicUtility::OnDestroy() {
    // Both lists are walked because a tile may appear in just one of them. Tiles and bars can
    // outlive this mechanic and must not call it afterwards.
    for (const auto& ref : _tiles)
        if (TileTrigger* tile = ref.Get()) tile->OnTileReachedTarget.Remove(this, &TileMechanicUtility::UpdateTileCollection);
    for (const TileCollection& stack : _tileCollections)
        for (const auto& ref : stack.Tiles)
            if (TileTrigger* tile = ref.Get()) tile->OnTileReachedTarget.Remove(this, &TileMechanicUtility::UpdateTileCollection);
    for (const auto& ref : _tileBars)
        if (TileBarUtility* bar = ref.Get()) bar->OnBarCompleted.Remove(this, &TileMechanicUtility::CompleteTileBar);
}
