#pragma once
// Tile sorting: stacks of typed tiles lie on the picture; tapping a stack's top tile flies it into
// the first free slot of the bar of its type, and the next tile of that stack becomes tappable once
// it has arrived. A bar whose every slot holds an arrived tile merges its tiles, disappears and
// plays the reaction of the skeleton bound to its id; the mechanic succeeds once every bar is done,
// after the last reaction. Its delayed calls are tweens on the level, so they end with it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "game/Scripts/Utilities/MechanicUtilities/BaseMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TileTriggerUtility.h"

using TileTrigger = PelliquinStudio::Scripts::Utilities::TriggerEntryUtilities::TileTriggerUtility;

// One slot of a bar.
struct TileTransformUtility {
    Engine::Ref<Engine::Transform> TileTransform;
    bool IsOccupied = false;
    Engine::Ref<TileTrigger> OccupierTile;

    void Reflect(Engine::Visitor& v) {
        v.Field("TileTransform", TileTransform);
        v.Field("IsOccupied", IsOccupied);
        v.Field("OccupierTile", OccupierTile);
    }
};

// A stack, from top to bottom.
struct TileCollection {
    std::vector<Engine::Ref<TileTrigger>> Tiles;
    int TileCollectionID = 0;

    void Reflect(Engine::Visitor& v) {
        v.Field("Tiles", Tiles);
        v.Field("TileCollectionID", TileCollectionID);
    }
};

class TileBarUtility : public Engine::Component {
    PQ_COMPONENT(TileBarUtility)
public:
    static constexpr int kMergedSortingOrder = 125;
    static constexpr float kMergeSeconds = 1.4f;

    // With the bar and its id, once when every slot holds an arrived tile.
    Engine::Event<TileBarUtility*, int> OnBarCompleted;
    ::TileType RequiredTileType = ::TileType::Type1;
    // In filling order; the merge uses slots 0, 1 and 2.
    std::vector<TileTransformUtility> TileTransforms;
    bool IsBarComplete = false;
    // The SingleMechanicID of the animation entry that reacts to this bar.
    int _barID = 0;

    // A slot counts as filled once its tile has arrived, so a bar never merges a tile in flight.
    void CheckBarCompletion();
    void StartBarCompleteAnimation();

    void Reflect(Engine::Visitor& v) override {
        v.Field("RequiredTileType", RequiredTileType);
        v.Field("TileTransforms", TileTransforms);
        v.Field("IsBarComplete", IsBarComplete);
        v.Field("_barID", _barID);
    }
};

class TileMechanicUtility : public PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic {
    PQ_COMPONENT(TileMechanicUtility)
public:
    static constexpr int kTopSortingOrder = 130;

    std::vector<Engine::Ref<TileTrigger>> _tiles;
    std::vector<std::shared_ptr<Engine::Sprite>> _tileSprites;
    Engine::Ref<Engine::GameObject> _spriteTile;
    std::vector<TileCollection> _tileCollections;
    std::vector<Engine::Ref<TileBarUtility>> _tileBars;

    const std::vector<TileCollection>& TileCollections() const { return _tileCollections; }

    void Initialize(PelliquinStudio::Scripts::Utilities::MechanicWrapper* wrapper) override;
    // On the first tile of the first stack, wherever it is.
    PelliquinStudio::Scripts::Utilities::HintUtilities::HintModule GetRelatedHintModule() override;
    // The first free slot of the first bar of the tile's type; none when that bar is full or missing.
    TileTransformUtility* GetAvailableTileTransform(const TileTrigger* tile);
    TileBarUtility* BarFor(::TileType type) const;
    // A tile of the stack has arrived.
    void UpdateTileCollection(int tileCollectionID);
    void CompleteTileBar(TileBarUtility* bar, int barID);

    // Authoring: an icon child per tile and the tiles' sorting orders, top tile first.
    void SetTiles();
    void FixLayers();

    void Reflect(Engine::Visitor& v) override {
        BaseMechanic::Reflect(v);
        v.Field("_tiles", _tiles);
        v.Field("_tileSprites", _tileSprites);
        v.Field("_spriteTile", _spriteTile);
        v.Field("_tileCollections", _tileCollections);
        v.Field("_tileBars", _tileBars);
    }

protected:
    void OnDestroy() override;

private:
    void MakeTappable(TileTrigger* tile, int tileCollectionID);
    // What owns the delayed success: the level, else this mechanic.
    const Engine::Object* DelayOwner() const;
};
