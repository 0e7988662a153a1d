#pragma once
// What the running inventory holds for one item: the quantity owned and the item.
#include <cstdint>
#include <memory>

#include "publisher/inventory/Item.h"

namespace OrvendellGames::DrumletModule {

struct ItemEntry {
    int32_t quantity = 0;
    std::shared_ptr<Item> item;
};

}  // namespace OrvendellGames::DrumletModule
