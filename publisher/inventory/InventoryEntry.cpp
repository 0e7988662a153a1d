/*
 * Formats an entry as text, so 3 of "gem" reads "item: gem; quantity: 3".
 */
#include "publisher/inventory/InventoryEntry.h"

#include "publisher/framework/CompositeFormat.h"

namespace OrvendellGames::DrumletModule {

std::string InventoryEntry::ToString() const {
    using Utilities::CompositeFormat;
    return CompositeFormat::Format("item: {0}; quantity: {1}", CompositeFormat::Args(itemId, quantity));
}

}  // namespace OrvendellGames::DrumletModule
