#pragma once
// An item the player can own: a data asset ("<path>.item.json") that the item database names by
// path. A maximum of 0 or less means unlimited.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace OrvendellGames::DrumletModule {

class Item : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "Item";
    std::string_view AssetTypeName() const override { return kAssetType; }

    bool creatingInstance = false;  // authoring flag only
    std::string id;
    std::string title;
    bool consumable = false;  // consumable isn't using anymore
    int32_t maxQuantity = 0;

    const std::string& Id() const { return id; }
    const std::string& Title() const { return title; }
    virtual int32_t MaxQuantity() const { return maxQuantity; }

    // A new in-memory item.
    static std::shared_ptr<Item> Create(std::string id, std::string title, int32_t maxQuantity);
    // "Item id: {0}\nTitle: {1}\nMaxQuantity: {2}"
    std::string ToString() const;

    void Reflect(Engine::Visitor& v) {
        v.Field("creatingInstance", creatingInstance);
        v.Field("id", id);
        v.Field("title", title);
        v.Field("consumable", consumable);
        v.Field("maxQuantity", maxQuantity);
    }
};

}  // namespace OrvendellGames::DrumletModule
