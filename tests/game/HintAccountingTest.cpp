/*
 * Checks how the hint controller keeps its count across two stores, the legacy number in the
 * player data and the hint item in the inventory. Initialize moves the legacy number over when the
 * inventory is ready and leaves it in place otherwise, so whether a test calls StartInventory
 * first decides which path it takes.
 */
#include <gtest/gtest.h>

#include "engine/data/Resources.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/inventory/Item.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using OrvendellGames::DrumletModule::Drumlet;

class HintAccountingTest : public GameTesting::GameFixture {
protected:
    // Makes a new object and controller on each call, while the change count is shared by the
    // controllers of one test.
    HintUtilityController* Controller() {
        auto* hints = Engine::GameObject::Create("Hints")->AddComponent<HintUtilityController>();
        hints->_hintItem = Engine::Resources::Load<OrvendellGames::DrumletModule::Item>("Items/Hint");
        hints->OnHintCountChanged.Add([this] { ++changed; });
        return hints;
    }
    // The inventory with the hint item in its database, started as the start-up chain starts it.
    void StartInventory() {
        auto config = Drumlet::Config();
        ASSERT_TRUE(config);
        config->itemDatabase["hint"] = OrvendellGames::DrumletModule::Item::Create("hint", "Hint", 99);
        Drumlet::Instance().Initialize();
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        // Readiness arrives while the world steps, and the wait can end without it, so a test that
        // depends on it checks Ready() itself.
        world->StepUntil([] { return Drumlet::Instance().Ready(); }, 200, 0.05);
    }
    int changed = 0;
};

TEST_F(HintAccountingTest, ALegacyHintCountMovesIntoTheInventoryOnceAndReadsZeroAfterwards) {
    StartInventory();
    ASSERT_TRUE(Drumlet::Instance().Ready());
    // Measured first, so the test does not assume that the inventory starts without hints.
    const int before = Drumlet::GetOwnedQuantity("hint");
    PlayerData::HintCount(3);
    HintUtilityController* hints = Controller();
    hints->Initialize(nullptr);
    EXPECT_EQ(Drumlet::GetOwnedQuantity("hint"), before + 3);
    EXPECT_EQ(hints->GetOwnedHintCount(), before + 3);
    EXPECT_TRUE(hints->IsHintExist());
    EXPECT_EQ(PlayerData::HintCount(), 0);
    EXPECT_EQ(changed, 1);
    // A second controller plays the next start: the legacy count is now 0, so nothing is added
    // again.
    Controller()->Initialize(nullptr);
    EXPECT_EQ(Drumlet::GetOwnedQuantity("hint"), before + 3) << "once";
}

TEST_F(HintAccountingTest, ALegacyCountTheInventoryCouldNotTakeIsKeptForTheNextStart) {
    PlayerData::HintCount(3);
    HintUtilityController* hints = Controller();
    hints->Initialize(nullptr);
    EXPECT_EQ(PlayerData::HintCount(), 3) << "the inventory was not ready";
    EXPECT_EQ(changed, 1) << "the HUD hears it all the same";
    EXPECT_EQ(hints->GetOwnedHintCount(), 0);
    EXPECT_FALSE(hints->IsHintExist());
}

TEST_F(HintAccountingTest, UsingHintsTakesNothingAndTheFreeHintModeIsAStoredFlag) {
    StartInventory();
    HintUtilityController* hints = Controller();
    hints->Initialize(nullptr);
    hints->AddHint(2);
    // Read after the two hints are added, so a deduction by any of the five uses would show.
    const int owned = hints->GetOwnedHintCount();
    for (int i = 0; i < 5; ++i) hints->HintUsed();
    EXPECT_EQ(hints->GetOwnedHintCount(), owned);
    EXPECT_FALSE(hints->IsHintFree());
    hints->ActivateFreeHint();
    EXPECT_TRUE(hints->IsHintFree());
    EXPECT_EQ(PlayerData::IsFreeHintActive(), 1);
}

}  // namespace
