/*
 * Covers two ways the localization module comes into play. One test registers the module's types,
 * looks them up in the component and asset type registries, and then loads a data store through a
 * path in JSON. The other runs the load hook that creates the module and reads a text through it.
 */
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LoadHooks.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/JsonDocument.h"
#include "publisher/localization/BaseDataStore.h"
#include "publisher/localization/RawDataStore.h"
#include "tests/publisher/localization/LocalizationFixture.h"

namespace LocalizationTesting {
namespace {

// Content that refers to the popup texts by path, as a popup's configuration does.
struct PopupSettings {
    std::shared_ptr<L::BaseDataStore> dataStore;
    // The key must match the one in the test's JSON, where a path string stands for the data store
    // to load.
    void Reflect(Engine::Visitor& v) { v.Field("dataStore", dataStore); }
};

TEST_F(LocalizationTest, RegistrationIsRepeatableAndDataStoresLoadByPath) {
    L::RegisterLocalization();
    EXPECT_TRUE(Engine::AssetTypeRegistry::Has("Font"));
    EXPECT_TRUE(Engine::ComponentRegistry::Has("Globrin"));
    EXPECT_TRUE(Engine::ComponentRegistry::Has("LocalizedView"));
    PopupSettings settings;
    ASSERT_TRUE(Engine::JsonDocument::FromJson(R"({"dataStore": "Localization/Popup"})", settings));
    ASSERT_TRUE(settings.dataStore);
    EXPECT_EQ(settings.dataStore->Data.at("OK").at("tr"), "Tamam");
    // The same path is loaded again as a second asset type, so one file has to serve both data
    // store classes.
    auto raw = Engine::Resources::Load<L::RawDataStore>("Localization/Popup");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->Data.at("OK").at("en"), "OK");
}

TEST_F(LocalizationTest, LoadHookStartsTheModuleBeforeTheFirstScene) {
    // The hook list is static, so it is emptied here to run only what RegisterHooks adds, and
    // again at the end to leave nothing for later tests.
    Engine::LoadHooks::Clear();
    L::Globrin::RegisterHooks();
    Engine::LoadHooks::Run(Engine::LoadPhase::BeforeSceneLoad);
    auto globrin = L::Globrin::Instance();
    ASSERT_TRUE(globrin);
    // No frame is advanced after Run, so the module has to be ready as soon as the hook returns.
    EXPECT_TRUE(globrin->IsReady());
    EXPECT_EQ(globrin->gameObject()->name, "[Globrin]");
    EXPECT_TRUE(Engine::Log::Contains("DefaultLocalizeService is registered as sole service Globrin"));
    EXPECT_EQ(Text("HELLO"), "Hello");
    Engine::LoadHooks::Clear();
}

}  // namespace
}  // namespace LocalizationTesting
