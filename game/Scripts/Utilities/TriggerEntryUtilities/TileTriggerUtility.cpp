/*
 * Initialize links the tile to its mechanic and makes it tappable. A tap first reserves a slot,
 * then starts the move and the scaling together, and OnTileReachedTarget is raised when the move
 * completes. The reservation is kept as a bar and an index, and TargetSlot looks the slot up again
 * on each call.
 */
#include "game/Scripts/Utilities/TriggerEntryUtilities/TileTriggerUtility.h"

#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Utilities/MechanicUtilities/TileMechanicUtility.h"

namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities {

void TileTriggerUtility::Initialize(::TileMechanicUtility* mechanic, int tileCollectionID) {
    if (auto* collider = _collider.Get()) collider->SetEnabled(true);
    _tileMechanicUtility = Engine::Ref<::TileMechanicUtility>(mechanic);
    _tileCollectionID = tileCollectionID;
    IsInitialized = true;
}

bool TileTriggerUtility::RequestTargetTransform() {
    ::TileMechanicUtility* mechanic = _tileMechanicUtility.Get();
    // An index of 0 or more means a slot is already reserved; this class never gives one back.
    if (!mechanic || _targetSlot >= 0) return false;
    ::TileBarUtility* bar = mechanic->BarFor(TileType);
    ::TileTransformUtility* slot = mechanic->GetAvailableTileTransform(this);
    if (!bar || !slot) return false;
    // Marked at the tap and not on arrival, so the slot already counts as occupied during the
    // flight.
    slot->OccupierTile = Engine::Ref<TileTriggerUtility>(this);
    slot->IsOccupied = true;
    _targetBar = Engine::Ref<::TileBarUtility>(bar);
    // The subtraction needs the slot to be an element of this bar's list; the third element gives
    // 2.
    _targetSlot = static_cast<int>(slot - bar->TileTransforms.data());
    return true;
}

::TileTransformUtility* TileTriggerUtility::TargetSlot() const {
    ::TileBarUtility* bar = _targetBar.Get();
    if (!bar || _targetSlot < 0 || _targetSlot >= static_cast<int>(bar->TileTransforms.size())) return nullptr;
    return &bar->TileTransforms[static_cast<size_t>(_targetSlot)];
}

void TileTriggerUtility::OnPointerDown() {
    // A tile is sent once; a tap while its bar has no free slot changes nothing.
    if (!IsInitialized || !RequestTargetTransform()) return;
    ::TileTransformUtility* slot = TargetSlot();
    const Engine::Transform* place = slot ? slot->TileTransform.Get() : nullptr;
    Engine::Transform* t = transform();
    // The callback holds a Ref and checks it on arrival, because the tile may be destroyed in
    // mid-flight.
    const Engine::Ref<TileTriggerUtility> self(this);
    auto arrive = [self] {
        TileTriggerUtility* tile = self.Get();
        if (!tile) return;
        tile->_hasReachedTarget = true;
        tile->OnTileReachedTarget.Raise(tile->_tileCollectionID);
    };
    // Without a place to fly to, the tile moves to where it is, so its arrival is still reported
    // after the same time.
    if (place)
        Engine::DOMove(t, place->position(), kFlightSeconds).OnComplete(arrive);
    else
        Engine::DOMove(t, t->position(), kFlightSeconds).OnComplete(arrive);
    Engine::DOScale(t, kPlacedScale, kGrowSeconds);
}

}  // namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities
