/*
 * Keeps the owned quantities in memory in _inventory and writes them back as one record. Start-up
 * opens the store and reads that record; if the initial inventory has not been given yet, it waits
 * for remote configuration and merges it in before Load fills _inventory and reports the result.
 * Later changes pass through AddItem and RemoveItem, which alter the entry, raise their event and
 * then save if AutoSave is on. With AutoSave off, saving is left to the global Save event that
 * Load subscribes to.
 */
#include "publisher/inventory/Drumlet.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/remoteconfig/Solvane.h"

namespace OrvendellGames::DrumletModule {
namespace {

using HollinModule::HollinError;
using Tinkwell::InitializationResult;

constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

// A quantity kept between 0 and the item's maximum (none at 0 or less), computed wide so that a sum
// past the int range saturates.
int32_t Bounded(int64_t quantity, int32_t maxQuantity) {
    // With a maximum of 10, 12 becomes 10 and -3 becomes 0; with a maximum of 0, 12 stays 12.
    const int64_t upper = maxQuantity > 0 ? maxQuantity : kMaxInt;
    return static_cast<int32_t>(std::clamp<int64_t>(quantity, 0, upper));
}

std::weak_ptr<Drumlet> WeakModule() { return Tinkwell::detail::LazyInstance<Drumlet>::Weak(); }

// The events' subscribers go with the rest of the module's state in tests.
const bool kRegistered = (Tinkwell::ResetRegistry::Add([] {
                              Drumlet::ItemAdded.Clear();
                              Drumlet::ItemRemoved.Clear();
                          }),
                          true);

}  // namespace

Drumlet::Drumlet() : _logger(Utilities::LogManager::GetLogger(std::string(kTypeName))) { (void)kRegistered; }

void Drumlet::InjectRegistrations() {
    if (auto config = Config()) SolvaneModule::Solvane::RegisterConfig(config);
}

void Drumlet::Initialize(std::shared_ptr<IDrumletDataStore> dataStore) {
    Drumlet& self = Instance();
    if (!dataStore) self.Logger().Error("No data store given; the default one is used.");
    // A null pointer is stored as well; the start-up below reads it as a request for the default
    // store.
    self._dataStore = std::move(dataStore);
    self.Initialize();
}

void Drumlet::Initialize(SetResult setResult) {
    IDrumletDataStore& dataStore = _dataStore ? *_dataStore : DefaultDataStore::Instance();
    // The callbacks below may run after the module is gone, so they hold it weakly and do not
    // prolong its life.
    std::weak_ptr<Drumlet> weak = WeakModule();
    _hollin = dataStore.GetHollin([weak](HollinError error) {
        if (auto self = weak.lock()) self->OnStoreError(error);
    });
    // Emptied before loading, because Load keeps an entry already present under an id, and
    // quantities from an earlier start would otherwise win over the saved ones.
    _inventory = {};
    if (!_hollin) {
        Logger().Error("The data store gave no store.");
        setResult(InitializationResult::FailedToInitialize);
        return;
    }
    InventoryPayload payload = ReadPayload();
    if (payload.initialInventoryGiven) {
        Load(payload, std::move(setResult), false);
        return;
    }
    // First start of the installation: the initial inventory may come from remote configuration.
    SolvaneModule::Solvane::Instance().WhenReady(
        [weak, payload = std::move(payload), setResult = std::move(setResult)](InitializationResult) mutable {
            // If the module has gone while waiting, nothing is merged or written and setResult is
            // not called.
            auto self = weak.lock();
            if (!self) return;
            self->MergeInitialInventory(payload);
            // Written now, not with the first change: until it is, every start waits again.
            self->Load(payload, std::move(setResult), true);
        });
}

void Drumlet::OnStoreError(HollinError error) {
    Logger().Error(std::string("Error loading drumlet hollin: ") + HollinModule::ToString(error));
}

InventoryPayload Drumlet::ReadPayload() {
    try {
        return _hollin->Get<InventoryPayload>(InventoryKey, InventoryPayload{});
    } catch (const HollinModule::HollinInvalidTypeError& e) {
        // Another record under the key: started anew, as after an unreadable store.
        Logger().Error(std::string("Unreadable inventory record, starting with a new one: ") + e.what());
        return {};
    }
}

void Drumlet::MergeInitialInventory(InventoryPayload& payload) {
    auto config = Config();
    for (const InventoryEntry& initial : config->initialInventory) {
        std::shared_ptr<Item> item = FindItem(initial.itemId);
        if (!item) {
            Logger().Warn("Initial inventory entry skipped, its item is not in the item database: " + initial.itemId);
            continue;
        }
        const int32_t maxQuantity = item->MaxQuantity();
        // The initial quantity tops up what is already owned: with a maximum of 10, owning 8 and
        // being given 5 ends at 10. An owned item without a maximum keeps its quantity.
        auto owned = std::find_if(payload.items.begin(), payload.items.end(),
                                  [&](const InventoryEntry& e) { return e.itemId == initial.itemId; });
        if (owned == payload.items.end())
            payload.items.push_back({initial.itemId, Bounded(initial.quantity, maxQuantity)});
        else if (maxQuantity > 0)
            owned->quantity = Bounded(int64_t{owned->quantity} + initial.quantity, maxQuantity);
    }
    payload.initialInventoryGiven = true;
}

void Drumlet::Load(const InventoryPayload& payload, SetResult setResult, bool write) {
    for (const InventoryEntry& entry : payload.items) {
        std::shared_ptr<Item> item = FindItem(entry.itemId);
        if (!item) continue;  // no longer in the database: gone at the next save
        Logger().DebugFormat("Load inventory entry: {0} - {1}", entry.itemId, entry.quantity);
        if (!_inventory.TryAdd(entry.itemId, {Bounded(entry.quantity, 0), std::move(item)}))
            Logger().Warn("Saved inventory entry listed twice, the first kept: " + entry.itemId);
    }
    // Write() is used here because Save() does nothing until the module is Ready, and the result
    // is reported only at the end of this method.
    if (write) Write();
    if (!Config()->AutoSave) {
        std::weak_ptr<Drumlet> weak = WeakModule();
        Tinkwell::Managers::GlobalEventsManager::Save.Subscribe([weak] {
            // Save() goes through Instance(), so the check keeps a late event from reaching for a
            // module that no longer exists.
            if (!weak.expired()) Save();
        });
    }
    setResult(InitializationResult::Initialized);
}

std::shared_ptr<Item> Drumlet::FindItem(const std::string& itemId) {
    auto config = Config();
    if (!config) return nullptr;
    const std::shared_ptr<Item>* item = config->itemDatabase.Find(itemId);
    return item ? *item : nullptr;
}

ItemEntry* Drumlet::FindEntry(const std::string& itemId) { return Instance()._inventory.Find(itemId); }

bool Drumlet::HasItem(const std::string& itemId) { return GetOwnedQuantity(itemId) > 0; }

int32_t Drumlet::GetOwnedQuantity(const std::string& itemId) {
    if (!Instance().Ready()) return 0;
    const ItemEntry* entry = FindEntry(itemId);
    return entry ? entry->quantity : 0;
}

bool Drumlet::IsMaxCapacity(const std::string& itemId) {
    if (!Instance().Ready()) return false;
    std::shared_ptr<Item> item = FindItem(itemId);
    const ItemEntry* entry = FindEntry(itemId);
    return item && entry && item->MaxQuantity() > 0 && entry->quantity >= item->MaxQuantity();
}

void Drumlet::SetOwnedQuantity(const std::string& itemId, int32_t quantity) {
    const int32_t owned = GetOwnedQuantity(itemId);
    // The difference is taken in 64 bits because a negative target can push it past the int range:
    // owning 2147483647 and asking for -1 gives 2147483648, which is cut to 2147483647 and still
    // empties the entry. In the other branch, owned is at least 0, so the subtraction cannot
    // overflow.
    if (quantity < owned)
        RemoveItem(itemId, static_cast<int32_t>(std::min<int64_t>(int64_t{owned} - quantity, kMaxInt)));
    else if (quantity > owned)
        AddItem(itemId, quantity - owned);
}

bool Drumlet::AddItem(const std::string& itemId, int32_t quantity) {
    Drumlet& self = Instance();
    if (!self.Ready()) return false;
    std::shared_ptr<Item> item = FindItem(itemId);
    if (!item) return false;
    const int32_t maxQuantity = item->MaxQuantity();
    // For an owned item the announced number can exceed the real gain: owning 8 of at most 10 and
    // adding 5 leaves 10 but announces 5. A new item with the same maximum, added with 15,
    // announces 10.
    int32_t announced = quantity;
    if (ItemEntry* entry = FindEntry(itemId)) {
        entry->quantity = Bounded(int64_t{entry->quantity} + quantity, maxQuantity);
    } else {
        announced = Bounded(quantity, maxQuantity);
        self._inventory.Add(itemId, {announced, std::move(item)});
    }
    // Raised after the entry is updated, so a subscriber that asks for the owned quantity gets the
    // new one, and before the save, so changes it makes to the inventory are written too.
    ItemAdded.Raise(itemId, announced);
    if (Config()->AutoSave) Save();
    return true;
}

void Drumlet::RemoveItem(const std::string& itemId, int32_t quantity) {
    if (!Instance().Ready() || !FindItem(itemId)) return;
    ItemEntry* entry = FindEntry(itemId);
    if (!entry) return;
    const int32_t before = entry->quantity;
    // Widened before taking the absolute value, since the lowest int32 has no positive counterpart
    // in 32 bits. Owning 3 and removing -5 leaves 0 and announces 3.
    entry->quantity = Bounded(int64_t{before} - std::llabs(int64_t{quantity}), 0);
    ItemRemoved.Raise(itemId, before - entry->quantity);
    if (Config()->AutoSave) Save();
}

std::vector<ItemEntry> Drumlet::GetEntries() {
    if (!Instance().Ready()) return {};
    return Instance()._inventory.Values();
}

void Drumlet::Save() {
    Drumlet& self = Instance();
    // The store is null when the data store supplied none, and Write() uses it without a check.
    if (!self.Ready() || !self._hollin) return;
    self.Write();
}

void Drumlet::Write() {
    // The true marks the initial inventory as given, so the next start that reads this record
    // loads it directly and skips the merge. Entries at 0 are written as well.
    InventoryPayload payload{true, {}};
    for (const auto& [id, entry] : _inventory) payload.items.push_back({id, entry.quantity});
    _hollin->Set(InventoryKey, payload);
    // With AutoSave on, the store was opened saving itself on every Set.
    if (!Config()->AutoSave) _hollin->Save();
}

}  // namespace OrvendellGames::DrumletModule
