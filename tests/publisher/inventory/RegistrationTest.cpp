/*
 * Tests the inventory module with its shipped configuration, started through the load hooks that
 * RegisterDrumlet installs. The hooks fill the item database and prepare the module; the test then
 * starts the module, which waits, and starts remote configuration, whose report completes it.
 * Quantities such as the 3 hints come from the shipped asset, so changing that asset changes the
 * expected values here.
 */
#include <gmock/gmock.h>

#include "engine/core/LoadHooks.h"
#include "engine/data/DebugPanel.h"
#include "publisher/inventory/DrumletRegistration.h"
#include "publisher/inventory/ItemDatabase.h"
#include "tests/publisher/inventory/InventoryFixture.h"
#include "tests/publisher/remoteconfig/SolvaneFixture.h"

namespace InventoryTesting {
namespace {

using OrvendellGames::DrumletModule::ItemDatabase;
using OrvendellGames::DrumletModule::ItemTypeError;
using OrvendellGames::DrumletModule::RegisterDrumlet;

// The shipped configuration: the item database names "Items/Hint" by path.
class ShippedInventory : public ModuleTesting::ModuleFixture {
protected:
    // The hooks are cleared before registering, because the first test compares the full list of
    // hooks and leftovers from elsewhere would break it.
    void SetUp() override {
        ModuleFixture::SetUp();
        Engine::LoadHooks::Clear();
        RegisterDrumlet();
    }
    // The hook list is global, so it is emptied again to keep these hooks out of later tests.
    void TearDown() override {
        Engine::LoadHooks::Clear();
        ModuleFixture::TearDown();
    }
};

// No item in the database has this type, which makes it the mismatch for Find and Filter below.
struct Special : Item {};

TEST_F(ShippedInventory, HooksFillTheItemDatabaseAndTheStartWaitsForRemoteConfiguration) {
    EXPECT_TRUE(Engine::AssetTypeRegistry::Has("Item"));
    std::vector<std::string> hooks;
    for (const auto& hook : Engine::LoadHooks::Registered()) hooks.push_back(hook.Name);
    // The order matters as well as the names: the item database is loaded before the module is
    // injected.
    EXPECT_THAT(hooks, testing::ElementsAre("ItemDatabase.Load", "Drumlet.Inject"));

    Engine::LoadHooks::Run(Engine::LoadPhase::BeforeSceneLoad);
    auto hint = ItemDatabase::Find<Item>("hint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->path, "Items/Hint");
    EXPECT_EQ(hint->ToString(), "Item id: hint\nTitle: Hint\nMaxQuantity: 99");
    EXPECT_EQ(ItemDatabase::GetItems(), std::vector<std::shared_ptr<Item>>{hint});
    EXPECT_EQ(ItemDatabase::Find<Item>("ghost"), nullptr);
    // An unknown id gives null, but a known id asked for as the wrong type throws. Filter by type
    // just leaves such items out.
    EXPECT_THROW(ItemDatabase::Find<Special>("hint"), ItemTypeError);
    EXPECT_TRUE(ItemDatabase::Filter<Special>().empty());
    // The only item has a maximum of exactly 99, so a strict comparison finds nothing.
    EXPECT_TRUE(ItemDatabase::Filter([](const Item& item) { return item.MaxQuantity() > 99; }).empty());
    EXPECT_EQ(ItemDatabase::Filter([](const Item& item) { return item.Title() == "Hint"; }).size(), 1u);

    // The shipped configuration leaves the start to the start-up sequencer; the first start waits
    // for remote configuration.
    EXPECT_FALSE(Logged("Auto Initializing"));
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::NotInitialized);
    Drumlet::Instance().Initialize();
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initializing);
    Solvane::Instance().Initialize();
    EXPECT_EQ(Drumlet::GetOwnedQuantity("hint"), 3);
}

// The provider is registered before remote configuration starts, and the module is started first
// so that it is waiting when the remote value arrives.
TEST_F(ShippedInventory, RemoteInitialInventoryReplacesTheShippedOne) {
    auto provider = std::make_shared<SolvaneTesting::FakeProvider>();
    // The key is the name of the configuration's field, and the value is a JSON list of entries.
    provider->values["initialInventory"] = SolvaneTesting::RemoteValue(R"([{"itemId":"hint","quantity":120}])");
    Solvane::RegisterService("FirebaseRemoteConfigService", provider);
    Engine::LoadHooks::Run(Engine::LoadPhase::BeforeSceneLoad);
    Drumlet::Instance().Initialize();
    Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Solvane::Instance().Initialize();
    ASSERT_EQ(Solvane::Instance().State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(Drumlet::Instance().State().Value(), InitializationResult::Initialized);
    // The remote 120 is cut to 99; without the remote value the quantity would have been the
    // shipped 3.
    EXPECT_EQ(Drumlet::GetOwnedQuantity("hint"), 99);  // cut to the item's maximum
}

TEST_F(ShippedInventory, DebugPanelShowsEachOwnedItemOnceTheModuleHasReported) {
    Engine::DebugPanel& panel = Engine::DebugPanel::Instance();
    panel.Initialize();
    world->Boot();
    Drumlet::Instance().Initialize();
    world->Advance(5.1);
    ASSERT_TRUE(panel.Press("ExpandOptions"));
    // Reads the panel anew on each call, since the rows are replaced whenever the container is
    // rebuilt.
    auto names = [&panel] {
        std::vector<std::string> out;
        for (auto& o : panel.OptionsIn("Drumlet")) out.push_back(o->Name());
        return out;
    };
    EXPECT_THAT(names(), testing::Not(testing::Contains("hint")));  // still waiting for remote configuration
    // A rebuild while waiting must not add the rows twice later.
    OrvendellGames::DrumletModule::DrumletDebugger::Instance().RefreshOptionalContainer();
    // The rebuild leaves the options collapsed, so they are expanded again before the names are
    // read.
    ASSERT_TRUE(panel.Press("ExpandOptions"));
    Solvane::Instance().Initialize();
    ASSERT_TRUE(Drumlet::Instance().Ready());
    const auto shown = names();
    // Exactly one row, although the container was built twice before the module reported.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "hint"), 1);
    ASSERT_TRUE(Drumlet::AddItem("hint", 2));
    // The shipped 3 plus the 2 just added. The row shows the current quantity without a rebuild in
    // between.
    EXPECT_EQ(panel.Find("hint")->DisplayText(), "5");
    EXPECT_TRUE(panel.Find("hint")->IsReadOnly());
    // A rebuild after the report must replace the row and not add a second one, and the new row
    // must show the same 5.
    ASSERT_TRUE(panel.Press("RefreshOptionalContainer"));
    ASSERT_TRUE(panel.Press("ExpandOptions"));
    const auto rows = names();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "hint"), 1);
    EXPECT_EQ(panel.Find("hint")->DisplayText(), "5");
}

}  // namespace
}  // namespace InventoryTesting
