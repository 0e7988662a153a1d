#pragma once
// What the store keeps under "inventory": one entry per owned item and whether the initial
// inventory has been given. Stored as the records "InventoryPayload" and "InventoryEntry".
#include <vector>

#include "platform/nrbf/Value.h"
#include "publisher/framework/Hollin.h"
#include "publisher/inventory/InventoryEntry.h"

namespace OrvendellGames::DrumletModule {

struct InventoryPayload {
    bool initialInventoryGiven = false;
    std::vector<InventoryEntry> items;

    friend bool operator==(const InventoryPayload&, const InventoryPayload&) = default;
};

}  // namespace OrvendellGames::DrumletModule

namespace OrvendellGames::HollinModule {

template <>
struct HollinValue<DrumletModule::InventoryPayload> {
    static Platform::Nrbf::Value ToValue(const DrumletModule::InventoryPayload& payload);
    // NrbfError for a value of another shape.
    static DrumletModule::InventoryPayload FromValue(const Platform::Nrbf::Value& value);
};

}  // namespace OrvendellGames::HollinModule
