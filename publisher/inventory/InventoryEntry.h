#pragma once
// One saved quantity: the record the store keeps and the remote "initialInventory" lists
// (a JSON array of {"itemId", "quantity"}).
#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"

namespace OrvendellGames::DrumletModule {

struct InventoryEntry {
    std::string itemId;
    int32_t quantity = 0;

    // "item: {0}; quantity: {1}"
    std::string ToString() const;

    void Reflect(Engine::Visitor& v) {
        v.Field("itemId", itemId);
        v.Field("quantity", quantity);
    }
    friend bool operator==(const InventoryEntry&, const InventoryEntry&) = default;
};

}  // namespace OrvendellGames::DrumletModule
