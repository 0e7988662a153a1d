/*
 * Drives a HintBehaviour taken from a fresh LevelBuilder through its hint kinds and reads back
 * where the pointer is, whether it is drawn and whether its loop runs. SetUp initializes the
 * behaviour before each test, because the tests start from a hidden, initialized pointer. The
 * timed tests add up successive PlayFast calls on one clock, so a later step depends on the
 * seconds already spent.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector3;
using Utilities::HintUtilities::HintModule;
using Utilities::HintUtilities::HintType;

class HintPointerTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level = std::make_unique<GameTesting::LevelBuilder>();
        hint = level->hint;
        hint->Initialize();
    }
    Vector3 At() const { return hint->HintSpriteRenderer()->transform()->position(); }
    bool Drawn() const { return hint->IsPointerShown(); }

    // The builder is owned here, while hint is a borrowed pointer taken from it, so hint is usable
    // only as long as level lives.
    std::unique_ptr<GameTesting::LevelBuilder> level;
    Controllers::HintBehaviour* hint = nullptr;
};

TEST_F(HintPointerTest, AOnePositionHintShowsThePointerBelowItsTargetWithoutMotion) {
    EXPECT_FALSE(Drawn()) << "hidden once initialized";
    hint->StartHintModule(HintModule(HintType::OnePositionHint, Vector3{100, 200, 0}));
    EXPECT_TRUE(Drawn());
    // The pointer sits 70 below the target: 200 - 70 = 130.
    EXPECT_EQ(At(), (Vector3{100, 130, 0}));
    PlayFast(3);
    EXPECT_EQ(At(), (Vector3{100, 130, 0}));
    EXPECT_FALSE(hint->IsLoopRunning());
}

TEST_F(HintPointerTest, TwoPositionsGlideLastToFirstThenVanishAndReappearAtTheStartOnEveryPeriod) {
    const Vector3 a{0, 0, 0}, b{300, 0, 0};
    hint->StartHintModule(HintModule(HintType::MultiPositionHint, std::vector<Vector3>{a, b}));
    EXPECT_EQ(At(), a + Controllers::HintBehaviour::kPointerOffset) << "placed on the first position";
    // The stored path is the given one reversed, with the offset already added: (300, -70, 0)
    // first, then (0, -70, 0).
    EXPECT_EQ(hint->MultiHintPositions(), (std::vector<Vector3>{b + Vector3{0, -70, 0}, a + Vector3{0, -70, 0}}));
    PlayFast(1);
    EXPECT_GT(At().x, 0);
    EXPECT_LT(At().x, 300);
    // 1 + 1.05 = 2.05 s, inside the hidden rest before the next cycle.
    PlayFast(1.05);
    EXPECT_EQ(At(), a + Controllers::HintBehaviour::kPointerOffset) << "back on the first position after the glide";
    EXPECT_FALSE(Drawn()) << "and hidden";
    PlayFast(0.7);
    EXPECT_TRUE(Drawn()) << "the next cycle 2.7 s after the first";
    // 2.75 + 2.05 = 4.8 s, in the rest of the second cycle, which began at 2.7 s and lasts until
    // 5.4 s.
    PlayFast(2.05);
    EXPECT_FALSE(Drawn());
}

TEST_F(HintPointerTest, ThreePositionsRunThePathBackwardsInThreeSecondsAndRestUntilThePeriodEnds) {
    const std::vector<Vector3> path{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    hint->StartHintModule(HintModule(HintType::MultiPositionHint, path));
    PlayFast(1.5);
    EXPECT_TRUE(Drawn());
    PlayFast(1.55);
    EXPECT_EQ(At(), path[0] + Controllers::HintBehaviour::kPointerOffset) << "the path ends on the first position";
    EXPECT_FALSE(Drawn());
    // 3.05 + 0.7 = 3.75 s, just past the period.
    PlayFast(0.7);
    EXPECT_TRUE(Drawn()) << "next cycle at 3.7 s";
}

TEST_F(HintPointerTest, StoppingDuringTheGlideHidesItWhereItIsAndNoCycleFollows) {
    hint->StartHintModule(HintModule(HintType::MultiPositionHint, std::vector<Vector3>{{0, 0, 0}, {300, 0, 0}}));
    PlayFast(1);
    const Vector3 stopped = At();
    hint->StopHintModule();
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(hint->IsLoopRunning());
    // Four seconds outlast a 2.7 s period, so a cycle that survived the stop would show up here.
    PlayFast(4);
    EXPECT_EQ(At(), stopped);
    EXPECT_FALSE(Drawn());
}

TEST_F(HintPointerTest, ANewHintStopsTheRunningLoopFirst) {
    hint->StartHintModule(HintModule(HintType::MultiPositionHint, std::vector<Vector3>{{0, 0, 0}, {300, 0, 0}}));
    PlayFast(1);
    hint->StartHintModule(HintModule(HintType::OnePositionHint, Vector3{50, 50, 0}));
    EXPECT_FALSE(hint->IsLoopRunning());
    PlayFast(3);
    EXPECT_EQ(At(), (Vector3{50, -20, 0})) << "no glide of the old loop moves it";
    EXPECT_TRUE(Drawn());
}

TEST_F(HintPointerTest, APathOfOnePositionIsShownAsThatPosition) {
    hint->StartHintModule(HintModule(HintType::MultiPositionHint, std::vector<Vector3>{{40, 40, 0}}));
    EXPECT_FALSE(hint->IsLoopRunning());
    PlayFast(3);
    EXPECT_EQ(At(), (Vector3{40, -30, 0}));
    EXPECT_TRUE(Drawn());
}

TEST_F(HintPointerTest, APathWithoutPositionsSaysSoAndStaysStill) {
    hint->StartHintModule(HintModule(HintType::MultiPositionHint, std::vector<Vector3>{}));
    EXPECT_TRUE(Engine::Log::Contains(Controllers::HintBehaviour::kNoPositions));
    EXPECT_FALSE(hint->IsLoopRunning());
}

TEST_F(HintPointerTest, MovingThePointerKeepsItHiddenOrShownAsItWas) {
    // The position is taken as given, without the 70 offset.
    hint->ResetHintSpriteRenderer({5, 6, 0});
    EXPECT_EQ(At(), (Vector3{5, 6, 0}));
    EXPECT_FALSE(Drawn());
}

}  // namespace
