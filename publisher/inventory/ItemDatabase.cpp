/*
 * Loads the configuration and flattens its item table into a list without null items. Look-ups by
 * id go to the table itself, not to the list. Until the hook has run Load, the list is empty and
 * FindItem returns null.
 */
#include "publisher/inventory/ItemDatabase.h"

#include "engine/core/LoadHooks.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::DrumletModule {

std::shared_ptr<DrumletConfig> ItemDatabase::config;
std::vector<std::shared_ptr<Item>> ItemDatabase::items;

namespace {
const bool kRegistered = (Tinkwell::ResetRegistry::Add([] {
                              ItemDatabase::config.reset();
                              ItemDatabase::items.clear();
                          }),
                          true);
}  // namespace

void ItemDatabase::Load() {
    (void)kRegistered;
    config = Tinkwell::Utilities::OVUtility::LoadConfig<DrumletConfig>();
    // Cleared before the check, so a failed load leaves no items from an earlier one.
    items.clear();
    if (!config) return;
    for (const auto& [id, item] : config->itemDatabase) {
        if (item)
            items.push_back(item);
        else
            Utilities::LogManager::GetLogger("Drumlet")->Warn("Item database entry without an item: " + id);
    }
}

void ItemDatabase::RegisterHooks() {
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, "ItemDatabase.Load", [] { Load(); });
}

std::shared_ptr<Item> ItemDatabase::FindItem(const std::string& id) {
    if (!config) return nullptr;
    const std::shared_ptr<Item>* item = config->itemDatabase.Find(id);
    // A key stored with a null item gives null, just like an absent key.
    return item ? *item : nullptr;
}

}  // namespace OrvendellGames::DrumletModule
