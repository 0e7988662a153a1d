/*
 * Checks how the input hub turns pointer frames into press, drag and release signals, and how its
 * lock holds them back. The signals and the lock are static on InputController, so tests subscribe
 * and lock through the class while a hub instance does the work in each stepped frame. The last
 * group starts a real level and checks when a delayed unlock clears that same lock.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/InputSimulator.h"
#include "game/Scripts/Controllers/InputController.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector2;
using Strings = std::vector<std::string>;

// One scripted pointer frame: what the finger does, and whether the lock is set before it.
struct PointerFrame {
    // PressAndRelease feeds both events before a single step, so they fall in the same frame. Rest
    // feeds nothing and ignores the position, but its frame is still stepped.
    enum Kind { Press, Move, Release, PressAndRelease, Rest } kind;
    Vector2 at;
    // Written to the hub before every frame, so an entry that leaves it out also clears a lock set
    // by the entry before.
    bool locked = false;
};

struct FrameCase {
    std::string name;
    std::vector<PointerFrame> frames;
    Strings heard;  // the hub's signals in order, a drag with its vector
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class InputFrameTest : public GameTesting::LevelFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(InputFrameTest, TheHubTurnsThePrimaryPointerIntoItsSignals) {
    auto* hub = Engine::GameObject::Create("Inputs")->AddComponent<InputController>();
    hub->Initialize(nullptr);
    Strings heard;
    InputController::OnPressPerformed().Add([&] { heard.push_back("press"); });
    InputController::OnPressCancelled().Add([&] { heard.push_back("release"); });
    InputController::OnDrag().Add([&](Vector2 d) {
        // The cast drops any fraction, so the cases use displacements that scale to whole numbers.
        heard.push_back("drag " + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)));
    });
    Engine::InputSimulator input;
    for (const PointerFrame& f : GetParam().frames) {
        // With an argument this sets the lock; without one, as in the tests below, it reads it.
        InputController::IsInputDeactivated(f.locked);
        switch (f.kind) {
            case PointerFrame::Press: input.Press(f.at); break;
            case PointerFrame::Move: input.Move(f.at); break;
            case PointerFrame::Release: input.Release(f.at); break;
            case PointerFrame::PressAndRelease:
                input.Press(f.at);
                input.Release(f.at);
                break;
            case PointerFrame::Rest: break;
        }
        Step(Frame());
    }
    EXPECT_EQ(heard, GetParam().heard);
}

// A press frame also raises a zero drag, while a release frame raises only the release. Moving
// from (100, 100) to (200, 50) gives 100 * 0.02 = 2 and -50 * 0.02 = -1. Locked frames do not
// advance the remembered position: after moves to 150 and 300 under the lock, the resting frame
// reports (300 - 100) * 0.02 = 4. Listeners must cope with a release that had no press, and with
// drags that go on after a release the lock swallowed.
INSTANTIATE_TEST_SUITE_P(
    Frames, InputFrameTest,
    ::testing::Values(
        FrameCase{"ATapPressesDragsByNothingThenReleases",
                  {{PointerFrame::Press, {100, 100}}, {PointerFrame::Release, {100, 100}}},
                  {"press", "drag 0,0", "release"}},
        FrameCase{"PressAndReleaseInOneFrameRaiseNoDrag", {{PointerFrame::PressAndRelease, {10, 10}}}, {"press", "release"}},
        FrameCase{"AMoveIsTheFrameToFrameDisplacementTimesTwoHundredths",
                  {{PointerFrame::Press, {100, 100}}, {PointerFrame::Move, {200, 50}}, {PointerFrame::Release, {200, 50}}},
                  {"press", "drag 0,0", "drag 2,-1", "release"}},
        FrameCase{"APressWhileLockedIsNotSeenButTheReleaseAfterTheLockIs",
                  {{PointerFrame::Press, {0, 0}, true}, {PointerFrame::Release, {0, 0}}},
                  {"release"}},
        FrameCase{"ADragResumesWithTheWholeDisplacementOnceUnlocked",
                  {{PointerFrame::Press, {100, 100}},
                   {PointerFrame::Move, {150, 100}, true},
                   {PointerFrame::Move, {300, 100}, true},
                   {PointerFrame::Rest, {}},
                   {PointerFrame::Release, {300, 100}}},
                  {"press", "drag 0,0", "drag 4,0", "release"}},
        FrameCase{"AReleaseWhileLockedIsLostAndDraggingGoesOn",
                  {{PointerFrame::Press, {100, 100}},
                   {PointerFrame::Release, {100, 100}, true},
                   {PointerFrame::Rest, {}},
                   {PointerFrame::Rest, {}}},
                  {"press", "drag 0,0", "drag 0,0", "drag 0,0"}}),
    [](const auto& info) { return info.param.name; });

class InputLockTest : public GameTesting::LevelFixture {};

// The lock does not count its holders, so one unlock ends it however many callers had set it.
TEST_F(InputLockTest, TheLockIsAPlainFlagTheLastWriterWins) {
    InputController::IsInputDeactivated(true);
    InputController::IsInputDeactivated(true);
    InputController::IsInputDeactivated(false);
    EXPECT_FALSE(InputController::IsInputDeactivated()) << "two parties locked, one unlocked";
}

// The delayed unlock of an animation, by what the placed level is when the wait ends.
struct UnlockCase {
    std::string name;
    bool completeTheLevel;
    bool removeTheLevel;
    bool unlocked;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class DelayedUnlockTest : public GameTesting::LevelFixture, public ::testing::WithParamInterface<UnlockCase> {};

// The level is completed or removed half way through the wait, after the unlock was requested. The
// outcome therefore depends on the level's state when the wait ends, not when it began. The two
// plays add up to 1.1 seconds, just past the requested 1.0.
TEST_P(DelayedUnlockTest, ClearsTheLockAfterTheWaitOnlyForALiveUnfinishedLevel) {
    UseFixtureLevels();
    LevelBehaviour* level = StartAt(1);
    ASSERT_TRUE(level);
    InputController* inputs = hub->Inputs.Get();
    InputController::IsInputDeactivated(true);
    inputs->ActivateInputsAfterTime(1.0f);
    PlayFast(0.5);
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "still waiting";
    if (GetParam().completeTheLevel) level->MechanicSuccess();
    if (GetParam().removeTheLevel) Levels()->ClearLevel();
    PlayFast(0.6);
    EXPECT_EQ(InputController::IsInputDeactivated(), !GetParam().unlocked);
}

// Each negative case sets one flag only, so completion and removal are each shown to keep the lock
// on by themselves.
INSTANTIATE_TEST_SUITE_P(Levels, DelayedUnlockTest,
                         ::testing::Values(UnlockCase{"ALevelInPlay", false, false, true},
                                           UnlockCase{"ACompletedLevelStaysLocked", true, false, false},
                                           UnlockCase{"NoLiveLevelLeavesTheLockAlone", false, true, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
