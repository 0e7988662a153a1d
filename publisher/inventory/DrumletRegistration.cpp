/*
 * Registers the item asset type, then the item database's load hook ahead of the hooks of the
 * module itself.
 */
#include "publisher/inventory/DrumletRegistration.h"

#include "engine/data/AssetTypeRegistry.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/inventory/ItemDatabase.h"

namespace OrvendellGames::DrumletModule {

void RegisterDrumlet() {
    Engine::AssetTypeRegistry::Register<Item>();
    ItemDatabase::RegisterHooks();
    Drumlet::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::DrumletModule
