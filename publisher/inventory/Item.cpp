/*
 * Builds items in memory and describes them as text.
 */
#include "publisher/inventory/Item.h"

#include "publisher/framework/CompositeFormat.h"

namespace OrvendellGames::DrumletModule {

std::shared_ptr<Item> Item::Create(std::string id, std::string title, int32_t maxQuantity) {
    auto item = std::make_shared<Item>();
    item->id = std::move(id);
    item->title = std::move(title);
    item->maxQuantity = maxQuantity;
    // Copied from the member, because the id parameter has already been moved from.
    item->name = item->id;
    return item;
}

std::string Item::ToString() const {
    // Calls the virtual MaxQuantity(), so a subclass's override shows in the text.
    return Utilities::CompositeFormat::Format("Item id: {0}\nTitle: {1}\nMaxQuantity: {2}",
                                              Utilities::CompositeFormat::Args(id, title, MaxQuantity()));
}

}  // namespace OrvendellGames::DrumletModule
