/*
 * Plays tile levels built by AddTiles and checks the path from tap to success: a tapped tile
 * reserves a slot in the bar of its type, flies there for about 0.6 s, and on arrival lets the
 * next tile of its stack be tapped. A bar whose tiles have all arrived merges and starts its
 * skeleton's reaction, and the last bar reports the mechanic's success once that reaction ends.
 * Most checks sit just before or just after one of these moments, so changing a duration in the
 * game or the fixture shifts them. The final tests cover the drawing order of tiles and icons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "game/Tools/SkeletonTools.h"
#include "tests/game/TileFixture.h"

namespace {

using Engine::Vector2;
using GameTesting::SlotPoint;
using GameTesting::StackPoint;
using GameTesting::WorldAt;
using PelliquinStudio::Tools::SkeletonTools;
using Mech = PelliquinStudio::Scripts::Utilities::MechanicUtilities::BaseMechanic;

class TileMechanicTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        GameTesting::AddMainCamera();
        level = std::make_unique<GameTesting::LevelBuilder>();
        // Attached in SetUp, before the tiles exist, so every report of the level is counted,
        // including one that comes too early.
        level->wrapper->OnMechanicCheckCompleted.Add([this](Mech*) { ++reports; });
    }
    // Two stacks of three: one bar's tiles, then the other's.
    GameTesting::TileLevel TwoBars(float reaction = 0.8f, bool withEntries = true) {
        // Stack 0 feeds bar 0 and stack 1 feeds bar 1, so a test fills one bar by emptying one
        // stack. `reaction` is the length of the skeleton's animation 1, the one that delays the
        // final success.
        auto tiles = GameTesting::AddTiles(*level, {{TileType::Type1, TileType::Type1, TileType::Type1},
                                                    {TileType::Type2, TileType::Type2, TileType::Type2}},
                                           {{TileType::Type1, 3}, {TileType::Type2, 3}}, reaction, withEntries);
        // Tiles and bars have to be in place first, because this step makes the top tile of each
        // stack tappable.
        level->Initialize();
        return tiles;
    }
    // Taps the top of a stack, then waits until the tile sits in its slot.
    void SendTop(size_t stack) {
        Tap(StackPoint(stack));
        // Just past the 0.6 s flight. A shorter wait would leave the next tile not yet tappable,
        // and the following tap on the stack would miss it.
        PlayFast(0.61);
    }
    std::unique_ptr<GameTesting::LevelBuilder> level;
    int reports = 0;
};

TEST_F(TileMechanicTest, TheNextTileOfAStackBecomesTappableOnlyOnceTheTappedOneHasArrived) {
    auto tiles = TwoBars();
    auto& stack = tiles.stacks[0];
    EXPECT_TRUE(stack[0]->IsInitialized);
    EXPECT_TRUE(stack[0]->_collider->enabled());
    EXPECT_FALSE(stack[1]->IsInitialized);
    EXPECT_FALSE(stack[1]->_collider->enabled());

    Tap(StackPoint(0));
    PlayFast(0.5);
    EXPECT_FALSE(stack[1]->IsInitialized) << "the first tile is still flying";
    // The fixture creates tiles at local scale 60; the change to 45 is over while the tile still
    // has 0.1 s to fly.
    EXPECT_NEAR(stack[0]->transform()->localScale().x, 45, 1e-3) << "the tile has grown to its slot size in 0.4 s";
    // Brings the total to 0.61 s after the tap, just beyond the flight's end.
    PlayFast(0.11);
    EXPECT_TRUE(stack[0]->HasReachedTarget());
    EXPECT_TRUE(stack[1]->IsInitialized);
    EXPECT_TRUE(stack[1]->_collider->enabled());
    const Engine::Vector3 slot = WorldAt(SlotPoint(0, 0));
    EXPECT_NEAR(stack[0]->transform()->position().x, slot.x, 1e-3);
    EXPECT_NEAR(stack[0]->transform()->position().y, slot.y, 1e-3);
    EXPECT_FALSE(tiles.stacks[1][1]->IsInitialized) << "only the tapped stack moves on";
}

TEST_F(TileMechanicTest, AFullBarMergesForOneAndAHalfSecondsWhileItsSkeletonReactsThenLoops) {
    auto tiles = TwoBars();
    // After the third call the last tile has only just arrived, so the times below count almost
    // exactly from the bar's completion.
    for (int i = 0; i < 3; ++i) SendTop(0);
    TileBarUtility* bar = tiles.bars[0];
    EXPECT_TRUE(bar->IsBarComplete);
    // Index 1 is the 0.8 s reaction and index 2 the loop that follows it.
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(tiles.skeletons[0]), 1);
    // The second tile sent took the middle slot; it is the one that stays visible and is drawn
    // above the two merging into it.
    EXPECT_EQ(tiles.stacks[0][1]->GetComponent<Engine::SpriteRenderer>()->sortingOrder, TileBarUtility::kMergedSortingOrder);
    PlayFast(0.41);
    EXPECT_FALSE(tiles.stacks[0][0]->gameObject()->activeSelf()) << "the outer tiles go once they meet the middle one";
    EXPECT_FALSE(tiles.stacks[0][2]->gameObject()->activeSelf());
    EXPECT_TRUE(tiles.stacks[0][1]->gameObject()->activeSelf());
    // Moves the clock from 0.41 s to 0.82 s, just past the 0.8 s reaction.
    PlayFast(0.8 - 0.41 + 0.02);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(tiles.skeletons[0]), 2) << "after the reaction, the loop";
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    // Stops at 1.35 s, shortly before the bar's end; the next step reaches 1.45 s, so the two
    // checks enclose the 1.4 s mark.
    PlayFast(1.35 - 0.82);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    PlayFast(0.1);
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "the bar is gone after 1.4 s";
    EXPECT_EQ(reports, 0) << "one bar of two is not the mechanic";
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(tiles.skeletons[1]), -1) << "the other bar's skeleton is untouched";
}

TEST_F(TileMechanicTest, TheLastBarSucceedsAfterItsReactionAndStaysInItsReactionPose) {
    auto tiles = TwoBars(0.8f);
    // Bar 0 is completed first, so bar 1 is the last one, and only the last bar's reaction decides
    // the success.
    for (int i = 0; i < 3; ++i) SendTop(0);
    for (int i = 0; i < 3; ++i) SendTop(1);
    EXPECT_TRUE(tiles.bars[1]->IsBarComplete);
    EXPECT_EQ(reports, 0);
    // 0.75 s is inside the 0.8 s reaction and the following 0.1 s goes beyond it, so the report
    // must fall between the two checks.
    PlayFast(0.75);
    EXPECT_EQ(reports, 0) << "the success waits for the reaction";
    PlayFast(0.1);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(tiles.mechanic->IsMechanicSucceed());
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(tiles.skeletons[1]), 1) << "the last bar's skeleton does not loop";
}

TEST_F(TileMechanicTest, TheHintPointsAtTheFirstTileOfTheFirstStackWhereverItIs) {
    auto tiles = TwoBars();
    EXPECT_EQ(tiles.mechanic->GetRelatedHintModule().OnePositionHintPosition, WorldAt(StackPoint(0)));
    SendTop(0);
    EXPECT_EQ(tiles.mechanic->GetRelatedHintModule().OnePositionHintPosition, tiles.stacks[0][0]->transform()->position());
    // Rules out a hint position that was stored at the start: the target has to follow the tile
    // into its slot.
    EXPECT_NE(tiles.mechanic->GetRelatedHintModule().OnePositionHintPosition, WorldAt(StackPoint(0)));
}

// The guards of the tap and the bar.
TEST_F(TileMechanicTest, ATileTappedTwiceReservesOneSlot) {
    auto tiles = TwoBars();
    Tap(StackPoint(0));
    // A third of the way through the flight, so the second tap meets a tile that has a slot but
    // has not reached it.
    PlayFast(0.2);
    Tap(StackPoint(0) + Vector2{60, 0});  // where the flying tile is now, roughly
    PlayFast(0.5);
    auto& slots = tiles.bars[0]->TileTransforms;
    EXPECT_TRUE(slots[0].IsOccupied);
    EXPECT_FALSE(slots[1].IsOccupied);
    // The request is refused directly as well, so the guard lies in the tile itself and does not
    // depend on where the tap landed.
    EXPECT_FALSE(tiles.stacks[0][0]->RequestTargetTransform()) << "a placed tile keeps its one slot";
    EXPECT_FALSE(slots[1].IsOccupied);
}

TEST_F(TileMechanicTest, ATapWithNoFreeSlotIsIgnored) {
    // Four type-1 tiles for a bar of three: the fourth has nowhere to go.
    auto tiles = GameTesting::AddTiles(*level, {{TileType::Type1, TileType::Type1}, {TileType::Type1, TileType::Type1}},
                                       {{TileType::Type1, 3}});
    level->Initialize();
    SendTop(0);
    SendTop(0);
    // Fills the third and last slot and uncovers the second tile of stack 1, which is then
    // tappable but has no slot to go to.
    SendTop(1);
    TileTrigger* extra = tiles.stacks[1][1];
    ASSERT_TRUE(extra->IsInitialized);
    const Engine::Vector3 before = extra->transform()->position();
    Tap(StackPoint(1));
    // Longer than the 0.6 s flight, so a tile that had wrongly set off would have visibly moved by
    // now.
    PlayFast(0.7);
    EXPECT_EQ(extra->transform()->position(), before);
    EXPECT_EQ(extra->TargetSlot(), nullptr);
    EXPECT_FALSE(extra->HasReachedTarget());
}

TEST_F(TileMechanicTest, ASlotCountsAsFilledOnlyWhenItsTileHasArrived) {
    // Three stacks of one tile each, so all three can be in flight together; within one stack the
    // next tile would have to wait for the arrival of the one before.
    auto tiles = GameTesting::AddTiles(*level, {{TileType::Type1}, {TileType::Type1}, {TileType::Type1}},
                                       {{TileType::Type1, 3}});
    level->Initialize();
    Tap(StackPoint(0));
    PlayFast(0.1);
    Tap(StackPoint(1));
    PlayFast(0.2);
    Tap(StackPoint(2));
    // Counted from the first tap, the tiles leave at 0, 0.1 and 0.3 s and arrive at about 0.6, 0.7
    // and 0.9 s. This check falls at 0.65 s, and the next, at 0.95 s, comes after the last
    // arrival.
    PlayFast(0.35);  // the first tile has arrived, every slot is reserved, the third still flies
    EXPECT_TRUE(tiles.stacks[0][0]->HasReachedTarget());
    EXPECT_FALSE(tiles.stacks[2][0]->HasReachedTarget());
    EXPECT_FALSE(tiles.bars[0]->IsBarComplete);
    PlayFast(0.3);
    EXPECT_TRUE(tiles.bars[0]->IsBarComplete);
}

TEST_F(TileMechanicTest, ABarWithoutItsAnimationEntryStillCompletesTheMechanic) {
    auto tiles = TwoBars(0.8f, /*withEntries=*/false);
    for (int i = 0; i < 3; ++i) SendTop(0);
    for (int i = 0; i < 3; ++i) SendTop(1);
    // Without an entry there is no reaction to wait for, so the success comes almost at once
    // instead of after 0.8 s.
    PlayFast(0.05);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(tiles.mechanic->IsMechanicSucceed());
}

TEST_F(TileMechanicTest, TheDelayedSuccessEndsWithTheLevel) {
    auto tiles = TwoBars(0.8f);
    for (int i = 0; i < 3; ++i) SendTop(0);
    for (int i = 0; i < 3; ++i) SendTop(1);
    // Destroys the level while the success is still waiting for the reaction; the 2 s that follow
    // would be ample for it to fire.
    Engine::World::Get().DestroyImmediate(level->root);
    PlayFast(2.0);
    EXPECT_EQ(reports, 0);
}

TEST_F(TileMechanicTest, ADestroyedMechanicNoLongerHearsItsTilesAndBars) {
    auto tiles = TwoBars();
    TileTrigger* top = tiles.stacks[0][0];
    TileBarUtility* bar = tiles.bars[0];
    // Tiles and bars outlive the mechanic when they sit elsewhere in the level.
    top->transform()->SetParent(level->root->transform());
    // Moving both out from under the mechanic's object leaves them attached to the level alone, so
    // they can still be inspected afterwards.
    bar->transform()->SetParent(level->root->transform());
    // Confirms that the mechanic had subscribed; otherwise finding no subscribers at the end would
    // prove nothing.
    ASSERT_TRUE(top->OnTileReachedTarget.HasSubscribers());
    ASSERT_TRUE(bar->OnBarCompleted.HasSubscribers());
    // Only the component is destroyed, so its own clean-up has to remove the subscriptions. A
    // handler left behind would call into a mechanic that no longer exists.
    Engine::World::Get().DestroyImmediate(tiles.mechanic);
    EXPECT_FALSE(top->OnTileReachedTarget.HasSubscribers());
    EXPECT_FALSE(bar->OnBarCompleted.HasSubscribers());
}

// One stack, listed from the top. The order lists run parallel to `types` and must be just as
// long, because the test indexes them by tile.
struct LayerCase {
    std::string name;
    std::vector<TileType> types;
    std::vector<int> tileOrders, iconOrders;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class TileLayersTest : public TileMechanicTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TileLayersTest, SetTilesGivesEachTileItsIconAndTheTopTileTheHighestOrders) {
    const LayerCase& c = GetParam();
    // No bars and no Initialize: SetTiles is called directly and needs only the tiles and the
    // sprites.
    auto tiles = GameTesting::AddTiles(*level, {c.types}, {});
    // The sprites differ in width, from 4 to 7, and are looked up by the tile type's enum value,
    // so the list needs an element for each type used.
    for (int i = 0; i < 4; ++i) tiles.mechanic->_tileSprites.push_back(GameTesting::MemorySprite(4 + i, 4));
    tiles.mechanic->SetTiles();
    // Orders fall by two per tile from 130, and each icon sits one above its tile. The second tile
    // has 128 and its icon 129, still below the top tile's 130, so a covered icon never shows
    // through.
    for (size_t i = 0; i < c.types.size(); ++i) {
        TileTrigger* tile = tiles.stacks[0][i];
        ASSERT_EQ(tile->transform()->childCount(), 1);
        auto* icon = tile->transform()->GetChild(0)->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(tile->GetComponent<Engine::SpriteRenderer>()->sortingOrder, c.tileOrders[i]) << "tile " << i;
        EXPECT_EQ(icon->sortingOrder, c.iconOrders[i]) << "icon " << i;
        EXPECT_EQ(icon->sprite, tiles.mechanic->_tileSprites[static_cast<size_t>(c.types[i])]) << "icon " << i;
        EXPECT_EQ(icon->transform()->localPosition(), (Engine::Vector3{0, 0, 0}));
    }
    // Layers fixed again after a designer's reorder keep the same rule.
    std::swap(tiles.mechanic->_tiles.front(), tiles.mechanic->_tiles.back());
    // In the three-tile case the tile now in front came from the back, where it had order 126. It
    // must get 130, which shows that orders follow the current place in `_tiles` and not earlier
    // values.
    tiles.mechanic->FixLayers();
    EXPECT_EQ(tiles.mechanic->_tiles.front()->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 130);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileLayersTest,
                         ::testing::Values(LayerCase{"ThreeTiles", {TileType::Type1, TileType::Type3, TileType::Type4},
                                                     {130, 128, 126}, {131, 129, 127}},
                                           LayerCase{"OneTile", {TileType::Type2}, {130}, {131}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
