#pragma once
// The inventory module over two test items, "gem" (at most 5) and "coin" (unlimited), with the
// initial inventory and AutoSave a test chooses; remote configuration reports when the test starts
// it. Every add and remove is recorded in order.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Resources.h"
#include "publisher/framework/Hollin.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/publisher/ModuleFixture.h"

namespace OrvendellGames::DrumletModule {
inline void PrintTo(const InventoryEntry& e, std::ostream* os) { *os << e.itemId << " x" << e.quantity; }
inline void PrintTo(const InventoryPayload& p, std::ostream* os) {
    *os << (p.initialInventoryGiven ? "given" : "not given") << " [";
    for (const auto& e : p.items) *os << " " << e.itemId << " x" << e.quantity;
    *os << " ]";
}
}  // namespace OrvendellGames::DrumletModule

namespace InventoryTesting {

using OrvendellGames::DrumletModule::Drumlet;
using OrvendellGames::DrumletModule::InventoryEntry;
using OrvendellGames::DrumletModule::InventoryPayload;
using OrvendellGames::DrumletModule::Item;
using OrvendellGames::HollinModule::Hollin;
using OrvendellGames::SolvaneModule::Solvane;
using OrvendellGames::Tinkwell::InitializationResult;

// One ItemAdded or ItemRemoved as raised.
struct Change {
    bool added = true;
    std::string id;
    int32_t quantity = 0;
    friend bool operator==(const Change&, const Change&) = default;
    friend void PrintTo(const Change& c, std::ostream* os) {
        *os << (c.added ? "added " : "removed ") << c.id << " x" << c.quantity;
    }
};
inline Change Added(std::string id, int32_t quantity) { return {true, std::move(id), quantity}; }
inline Change Removed(std::string id, int32_t quantity) { return {false, std::move(id), quantity}; }

class InventoryFixture : public ModuleTesting::ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        Engine::AssetTypeRegistry::Register<Item>();
    }

    // What the configuration asset would hold; set at every start.
    void Configure() {
        auto config = Drumlet::Config();
        ASSERT_TRUE(config);
        config->itemDatabase.Clear();
        config->itemDatabase["gem"] = Item::Create("gem", "Gem", 5);
        config->itemDatabase["coin"] = Item::Create("coin", "Coin", 0);
        config->initialInventory = initial;
        config->AutoSave = autoSave;
    }
    // The module's start, then remote configuration's report (with nothing to serve).
    void Start() {
        Configure();
        Record();
        Drumlet::Instance().Initialize();
        Solvane::Instance().Initialize();
    }
    // An app restart: the statics go, the settings store stays.
    void Restart() {
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::ClearCache();
        Start();
    }
    void Record() {
        Drumlet::ItemAdded.Add([this](std::string id, int32_t q) { changes.push_back(Added(std::move(id), q)); });
        Drumlet::ItemRemoved.Add([this](std::string id, int32_t q) { changes.push_back(Removed(std::move(id), q)); });
    }

    // A record as an earlier run left it.
    static void WriteSaved(const InventoryPayload& payload) {
        auto store = Hollin::Prefs(Drumlet::DefaultHollinID);
        store->Set(Drumlet::InventoryKey, payload);
        store->Save();
    }
    // What the settings store holds now.
    static std::optional<InventoryPayload> Saved() {
        auto store = Hollin::Prefs(Drumlet::DefaultHollinID);
        if (!store->Has(Drumlet::InventoryKey)) return std::nullopt;
        return store->Get<InventoryPayload>(Drumlet::InventoryKey);
    }
    static std::vector<InventoryEntry> Owned() {
        std::vector<InventoryEntry> out;
        for (const auto& entry : Drumlet::GetEntries()) out.push_back({entry.item->Id(), entry.quantity});
        return out;
    }

    std::vector<InventoryEntry> initial;
    bool autoSave = true;
    std::vector<Change> changes;
};

}  // namespace InventoryTesting
