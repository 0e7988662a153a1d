#pragma once
// The inventory module's configuration asset, "Config/DrumletConfig": the item database (item id
// to item asset), the initial inventory (remote key "initialInventory", JSON) and whether every
// change is written at once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dictionary.h"
#include "publisher/framework/ModuleConfig.h"
#include "publisher/inventory/InventoryEntry.h"
#include "publisher/inventory/Item.h"

namespace OrvendellGames::DrumletModule {

class DrumletConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "DrumletConfig";
    static constexpr const char* kInitialInventoryKey = "initialInventory";

    bool enabled = true;
    Engine::Dictionary<std::string, std::shared_ptr<Item>> itemDatabase;
    std::vector<InventoryEntry> initialInventory;
    bool AutoSave = true;

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return false; }

    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled);
        v.Field("itemDatabase", itemDatabase);
        v.Field("initialInventory", initialInventory,
                Engine::RemoteSetting{kInitialInventoryKey, false, Engine::RemoteParser::Json});
        v.Field("AutoSave", AutoSave);
    }
};

}  // namespace OrvendellGames::DrumletModule
