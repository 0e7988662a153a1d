#pragma once
// One tile of a stack. Made tappable by its mechanic; a tap sends it once into the first free slot
// of the bar of its type, and its arrival is reported with its stack's id.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Scripts/Utilities/MechanicType.h"

class TileMechanicUtility;
class TileBarUtility;
struct TileTransformUtility;

namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities {

class TileTriggerUtility : public Engine::Component {
    PQ_COMPONENT(TileTriggerUtility)
public:
    static constexpr float kFlightSeconds = 0.6f;
    static constexpr float kGrowSeconds = 0.4f;
    static constexpr float kPlacedScale = 45.0f;

    // With the tile's stack id, once the tile sits in its slot.
    Engine::Event<int> OnTileReachedTarget;
    ::TileType TileType = ::TileType::Type1;
    bool IsInitialized = false;
    Engine::Ref<Engine::BoxCollider2D> _collider;
    int _tileCollectionID = 0;

    // Tappable: collider on, owner and stack stored.
    void Initialize(::TileMechanicUtility* mechanic, int tileCollectionID);
    // Reserves the first free slot of its bar; false when the tile has one already or none is free.
    bool RequestTargetTransform();
    // The slot the tap reserved (none before), and whether the tile has reached it.
    ::TileTransformUtility* TargetSlot() const;
    bool HasReachedTarget() const { return _hasReachedTarget; }
    ::TileMechanicUtility* TileMechanic() const { return _tileMechanicUtility.Get(); }

    void Reflect(Engine::Visitor& v) override {
        v.Field("TileType", TileType);
        v.Field("IsInitialized", IsInitialized);
        v.Field("_collider", _collider);
        v.Field("_tileCollectionID", _tileCollectionID);
    }

    void OnPointerDown() override;

private:
    Engine::Ref<::TileMechanicUtility> _tileMechanicUtility;
    // The reserved slot, as its bar and index: the bar's list owns the slot.
    Engine::Ref<::TileBarUtility> _targetBar;
    int _targetSlot = -1;
    bool _hasReachedTarget = false;
};

}  // namespace PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities
