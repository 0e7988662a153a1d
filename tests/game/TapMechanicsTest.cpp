/*
 * Plays small levels of tap mechanics and checks when each one succeeds, reports, or ignores a
 * click. A test adds its mechanics to a LevelBuilder, calls Initialize, and then taps at the same
 * screen points. Input locking matters throughout, because a tap made while input is deactivated
 * is dropped, not queued.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/Scripts/Controllers/InputController.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector2;
using Utilities::MechanicUtilities::BaseMechanic;

class TapMechanicsTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level = std::make_unique<GameTesting::LevelBuilder>();
    }
    // Counts completion checks, not successes: a decoy raises the count at every click without
    // ever succeeding.
    void Hear() {
        level->wrapper->OnMechanicCheckCompleted.Add([this](BaseMechanic*) { ++reports; });
    }
    std::unique_ptr<GameTesting::LevelBuilder> level;
    int reports = 0;
};

TEST_F(TapMechanicsTest, ATapOnItsButtonSolvesItAndAClickWhileInputIsLockedIsDropped) {
    auto* tap = level->AddTap({540, 900});
    Hear();
    level->Initialize();
    EXPECT_EQ(level->level->HintModule()->OnePositionHintPosition, GameTesting::WorldAt({540, 900}))
        << "the hint target is its trigger's first child";
    // The lock is global state on InputController, so it is released again below before the tap
    // that should count.
    InputController::IsInputDeactivated(true);
    Tap({540, 900});
    EXPECT_FALSE(tap->IsMechanicSucceed());
    EXPECT_EQ(reports, 0);
    InputController::IsInputDeactivated(false);
    Tap({540, 900});
    EXPECT_TRUE(tap->IsMechanicSucceed());
    EXPECT_TRUE(Engine::Log::Contains("Tap mechanic completed"));
}

TEST_F(TapMechanicsTest, ADecoyTapReportsAtEveryClickAndNeverSucceeds) {
    auto* decoy = level->AddTap({540, 900}, true);
    // A real mechanic that is never tapped, so the level has something left to solve.
    level->AddTap({100, 100});
    Hear();
    level->Initialize();
    Tap({540, 900});
    Tap({540, 900});
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(decoy->IsMechanicSucceed());
    EXPECT_FALSE(level->level->IsLevelCompleted());
}

TEST_F(TapMechanicsTest, ATapRotateTurnsAQuarterASecondAndSucceedsAtTheEndOfTheFourthTurn) {
    auto* rotate = level->AddTapRotate({540, 900}, {0, 0, 90}, 4);
    level->AddTap({100, 100});  // so the level does not end (and lock input) with the turn
    level->Initialize();
    Engine::Transform* piece = rotate->_objectToReturn->transform();
    for (int turn = 1; turn <= 4; ++turn) {
        Tap({540, 900});
        EXPECT_TRUE(InputController::IsInputDeactivated()) << "locked while it turns";
        // If this tap were queued or counted, the rotation count below would run ahead of `turn`.
        Tap({540, 900});  // dropped: the turn is still running
        PlayFast(1.0);
        EXPECT_EQ(rotate->_currentRotateCount, turn);
        // Angles are compared within one full circle: after turn 3 both sides are near 270, and
        // the fourth turn's 360 is expected as 0.
        EXPECT_NEAR(std::fmod(piece->eulerAngles().z + 360.0f, 360.0f), std::fmod(90.0f * turn, 360.0f), 0.5f) << turn;
        EXPECT_EQ(rotate->IsMechanicSucceed(), turn == 4) << turn;
    }
    EXPECT_FALSE(InputController::IsInputDeactivated()) << "unlocked at the end of the last turn";
    EXPECT_FALSE(rotate->_tapRotateTriggerUtility->TapButton()->interactable) << "inert once solved";
}

TEST_F(TapMechanicsTest, AClickOnEitherSpotOfADifferenceSolvesBothAndMakesBothButtonsInert) {
    // Solving is final, so each spot gets its own level, with the click on one spot in the first
    // pass and on the other in the second.
    for (Vector2 at : {Vector2{300, 1300}, Vector2{300, 600}}) {
        GameTesting::LevelBuilder fresh;
        auto [spot, twin] = fresh.AddDifference({300, 1300}, {300, 600});
        fresh.Initialize();
        Tap(at);
        EXPECT_TRUE(spot->IsMechanicSucceed());
        EXPECT_TRUE(twin->IsMechanicSucceed());
        auto* trigger = spot->FindDifferencesTriggerUtility();
        EXPECT_FALSE(trigger->FindDifferenceTapButton()->interactable);
        EXPECT_FALSE(trigger->FindDifferenceTapButton2()->interactable);
        EXPECT_TRUE(fresh.level->IsLevelCompleted());
        // Both passes use the same screen points, so the solved level must be gone before the next
        // one is tapped.
        Engine::Destroy(fresh.root);
        Frames(1);
    }
}

TEST_F(TapMechanicsTest, ADecoyTwinDoesNotCount) {
    auto [spot, twin] = level->AddDifference({300, 1300}, {300, 600}, true);
    level->AddTap({900, 100});
    level->Initialize();
    // The click lands on the decoy's spot, yet it solves the real one. The untapped mechanic at
    // {900, 100} keeps the level open.
    Tap({300, 600});
    EXPECT_TRUE(spot->IsMechanicSucceed());
    EXPECT_FALSE(twin->IsMechanicSucceed());
    EXPECT_FALSE(level->level->IsLevelCompleted());
}

}  // namespace
