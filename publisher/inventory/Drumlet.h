#pragma once
// The inventory: how many of each item of the item database the player owns, kept in the
// encrypted store "drumlet" under "inventory". The configured initial inventory (which remote
// configuration may replace) is merged in once per installation, on the first start, after remote
// configuration has reported. Quantities never go below zero and saturate instead of overflowing;
// an item with a maximum above zero never holds more. Every operation is ignored (0, false, empty)
// until the module is Ready. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Event.h"
#include "publisher/framework/Hollin.h"
#include "publisher/framework/Logger.h"
#include "publisher/framework/Module.h"
#include "publisher/inventory/DrumletConfig.h"
#include "publisher/inventory/DrumletDebugger.h"
#include "publisher/inventory/IDrumletDataStore.h"
#include "publisher/inventory/InventoryPayload.h"
#include "publisher/inventory/Item.h"
#include "publisher/inventory/ItemEntry.h"

namespace OrvendellGames::DrumletModule {

// Item id and quantity.
using InventoryEvent = Engine::Event<std::string, int32_t>;
using InventoryEventDelegate = InventoryEvent::Handler;

class Drumlet : public Tinkwell::Module<Drumlet, DrumletConfig, DrumletDebugger> {
public:
    static constexpr std::string_view kTypeName = "Drumlet";
    static constexpr const char* DefaultHollinID = "drumlet";
    static constexpr const char* InventoryKey = "inventory";

    // Raised inside AddItem with the id and, for an item already owned, the quantity asked for; for
    // a new item, the quantity it got.
    static inline InventoryEvent ItemAdded;
    // Raised inside RemoveItem with the id and the quantity actually taken (possibly 0).
    static inline InventoryEvent ItemRemoved;

    using Module::Initialize;
    Drumlet();
    Utilities::ILog& Logger() override { return *_logger; }

    // Replaces the data store, then starts as Initialize() does.
    static void Initialize(std::shared_ptr<IDrumletDataStore> dataStore);

    // Ready, owned and above 0.
    static bool HasItem(const std::string& itemId);
    // 0 when not Ready or not owned.
    static int32_t GetOwnedQuantity(const std::string& itemId);
    // Ready, in the item database and owned, with a maximum above 0 that the quantity has reached.
    static bool IsMaxCapacity(const std::string& itemId);
    // Adds or removes the difference to the current quantity; nothing when equal.
    static void SetOwnedQuantity(const std::string& itemId, int32_t quantity);
    // True when the inventory took the items: Ready and the id in the item database (a quantity
    // cut to the item's maximum still counts). False, and nothing changes, otherwise.
    static bool AddItem(const std::string& itemId, int32_t quantity);
    // Takes the absolute value of quantity, down to 0; the entry stays. Needs Ready, the id in the
    // item database and owned.
    static void RemoveItem(const std::string& itemId, int32_t quantity);
    // Every owned entry in the order they joined; empty when not Ready.
    static std::vector<ItemEntry> GetEntries();
    // Writes the inventory to the store; nothing when not Ready.
    static void Save();

protected:
    void Initialize(SetResult setResult) override;
    // Hands the configuration to remote configuration.
    void InjectRegistrations() override;

private:
    void OnStoreError(HollinModule::HollinError error);
    InventoryPayload ReadPayload();
    void MergeInitialInventory(InventoryPayload& payload);
    // Takes the payload's entries into the inventory, writes them when asked, and reports.
    void Load(const InventoryPayload& payload, SetResult setResult, bool write);
    // The inventory as the store's record.
    void Write();
    // The item under the id in the configuration's database, or null.
    static std::shared_ptr<Item> FindItem(const std::string& itemId);
    static ItemEntry* FindEntry(const std::string& itemId);

    std::shared_ptr<Utilities::Logger> _logger;
    std::shared_ptr<IDrumletDataStore> _dataStore;
    HollinModule::Hollin::Ptr _hollin;
    Engine::Dictionary<std::string, ItemEntry> _inventory;
};

}  // namespace OrvendellGames::DrumletModule
