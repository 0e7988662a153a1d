/*
 * Makes the module's assets and components known to the engine registries and adds the hook that
 * later starts the module. Nothing is loaded or started here; the registries only receive
 * descriptions and functions to call later.
 */
#include "publisher/localization/LocalizationRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/ui/Font.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LocalizedView.h"
#include "publisher/localization/RawDataStore.h"

namespace OrvendellGames::Localization {

namespace {

// A field that wants any BaseDataStore reads the same "<path>.rawdatastore.json" description.
Engine::AssetTypeRegistry::Entry BaseDataStoreEntry() {
    Engine::AssetTypeRegistry::Entry e;
    e.TypeName = std::string(BaseDataStore::kAssetType);
    // The suffix comes from RawDataStore, so a request under either type name leads to the same
    // file.
    e.FileSuffix = Engine::AssetTypeRegistry::SuffixFor(RawDataStore::kAssetType);
    e.Create = [] { return std::make_shared<RawDataStore>(); };
    // The unchecked cast relies on Create above making a RawDataStore; the two must be changed
    // together.
    e.Read = [](Engine::Asset& asset, const Engine::Json& json, std::string* error) {
        return Engine::JsonDocument::ReadInto(json, static_cast<RawDataStore&>(asset), error);
    };
    return e;
}

}  // namespace

void RegisterLocalization() {
    Engine::AssetTypeRegistry::Register<Engine::Font>();
    Engine::AssetTypeRegistry::Register<RawDataStore>();
    Engine::AssetTypeRegistry::Register(BaseDataStoreEntry());
    Engine::ComponentRegistry::Register<Globrin>();
    Engine::ComponentRegistry::Register<LocalizedView>();
    Globrin::RegisterHooks();
}

}  // namespace OrvendellGames::Localization
