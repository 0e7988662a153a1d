/*
 * Drives simulated fingers and keys through InputSimulator and checks what Input reports after
 * each stepped frame. The simulator queues events, a Step of the world samples the ones that are
 * due, and Input then holds the mouse, touch and key state of that frame. A parameterized suite
 * compares scripted gestures with tables of expected frames; the single tests cover positions, a
 * second finger, desktop mode, bad requests and dispatch order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using namespace Engine;

// What Input should report after one Step, for mouse button 0 and the touches. When a press and
// its release are sampled in the same frame, down and up are both true while held is false.
struct FrameState {
    bool held, down, up;
    int touchCount;
    TouchPhase phase0;  // phase of the first touch when touchCount > 0
};

struct PhaseCase {
    std::string name;
    // Queues its gesture before the first compared Step. A script that calls Play itself uses up
    // the frames played there, so its table starts after them: the cancel case lists no Began
    // frame.
    std::function<void(InputSimulator&)> script;
    std::vector<FrameState> frames;
};

class InputPhases : public EngineTest::WorldTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(InputPhases, PointerAndTouchStatePerFrame) {
    InputSimulator sim;
    GetParam().script(sim);
    for (size_t i = 0; i < GetParam().frames.size(); ++i) {
        Step(1.0 / 60);
        const FrameState& want = GetParam().frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(Input::GetMouseButton(0), want.held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
        // A touch still counts in the frame it ends or is cancelled, so a count of 1 goes together
        // with up being true. The assertion stops the test before GetTouch(0) could be read
        // against a wrong count.
        ASSERT_EQ(Input::touchCount(), want.touchCount);
        if (want.touchCount > 0) {
            EXPECT_EQ(Input::GetTouch(0).phase, want.phase0);
        }
    }
}

// Keeps the tables short. In rows with a touch count of 0 it only fills the field, since the phase
// is not compared there.
const auto S = TouchPhase::Stationary;
INSTANTIATE_TEST_SUITE_P(
    Scripts, InputPhases,
    ::testing::Values(
        PhaseCase{"TapOverTwoFrames", [](InputSimulator& s) { s.Tap({10, 10}); },
                  {{true, true, false, 1, TouchPhase::Began}, {false, false, true, 1, TouchPhase::Ended}, {false, false, false, 0, S}}},
        PhaseCase{"DownAndUpInOneFrame", [](InputSimulator& s) { s.Tap({10, 10}, InputSimulator::TapMode::OneFrame); },
                  {{false, true, true, 1, TouchPhase::Ended}, {false, false, false, 0, S}}},
        // Finger 1 lands as finger 0 lifts: it drives the mouse, going down the frame after the release.
        PhaseCase{"FingerSwapInOneFrame",
                  [](InputSimulator& s) {
                      s.Tap({10, 10});
                      // The table expects one touch in each frame: the first finger's Ended in
                      // frame 1, then the new Began in frame 2, so the mouse sees a full release
                      // before the next press.
                      s.Press({20, 20}, 1);
                  },
                  {{true, true, false, 1, TouchPhase::Began},
                   {false, false, true, 1, TouchPhase::Ended},
                   {true, true, false, 1, TouchPhase::Began},
                   {true, false, false, 1, S}}},
        PhaseCase{"HoldRestsStationary", [](InputSimulator& s) { s.Press({5, 5}); },
                  {{true, true, false, 1, TouchPhase::Began}, {true, false, false, 1, S}, {true, false, false, 1, S}}},
        PhaseCase{"DragMovesThenEnds", [](InputSimulator& s) { s.Drag({0, 0}, {100, 0}, 2); },
                  {{true, true, false, 1, TouchPhase::Began},
                   {true, false, false, 1, TouchPhase::Moved},
                   {true, false, false, 1, TouchPhase::Moved},
                   {false, false, true, 1, TouchPhase::Ended},
                   {false, false, false, 0, S}}},
        PhaseCase{"CancelledTouchReleasesMouse", [](InputSimulator& s) { s.Press({1, 1}); s.Play(); s.Cancel(); },
                  {{false, false, true, 1, TouchPhase::Canceled}, {false, false, false, 0, S}}},
        PhaseCase{"ReleaseThenPressSameFingerSplitsFrames",
                  [](InputSimulator& s) { s.Press({1, 1}); s.Play(); s.Release({1, 1}); s.Press({2, 2}); },
                  {{false, false, true, 1, TouchPhase::Ended}, {true, true, false, 1, TouchPhase::Began}}}),
    [](const auto& info) { return info.param.name; });

class InputTest : public EngineTest::WorldTest {};

TEST_F(InputTest, PositionsAndDeltasFollowTheFinger) {
    InputSimulator sim;
    // Two moves split the way of (60, -60) into steps of (30, -30): down at (100, 200), then (130,
    // 170), then (160, 140), then the release.
    sim.Drag({100, 200}, {160, 140}, 2);
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -30));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 170));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 170, 0));
    // Two frames are left, the second move and the release. The mouse stays at the end point after
    // the finger has lifted.
    EXPECT_EQ(sim.Play(), 2);
    EXPECT_EQ(Input::mousePosition(), Vector3(160, 140, 0));
}

TEST_F(InputTest, PlayAlsoSamplesEventsPutOffToTheNextFrame) {
    InputSimulator sim;
    sim.Tap({1, 1}, InputSimulator::TapMode::OneFrame);
    sim.Press({2, 2});  // the same finger again: the next frame
    // One frame takes the whole tap and the next takes the new press, so Play returns 2 and the
    // button went down in the last frame.
    EXPECT_EQ(sim.Play(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(sim.Busy());
}

TEST_F(InputTest, SecondFingerDoesNotDriveTheMouse) {
    InputSimulator sim;
    // With one move for each finger, both land in the first frame, reach their end points in the
    // second and lift in the third.
    sim.TwoFingerDrag({0, 0}, {0, 50}, {500, 0}, {500, 90}, 1);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Step();
    // This is where finger 0 ended. Finger 1 is at (500, 90) by now and must not show up in the
    // mouse position.
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 50, 0));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 90));
    Step();
    EXPECT_EQ(Input::touchCount(), 2);  // both end this frame and still count
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, PinchSpreadsTwoFingersAboutTheCentre) {
    InputSimulator sim;
    sim.Pinch({500, 500}, 100, 300, 2);
    // Four frames: the landing, two moves and the lift. The final 300 is the distance between the
    // fingers, so each ends 150 from the centre, at x 350 and 650, and both still count in the
    // lift frame.
    EXPECT_EQ(sim.Play(), 4);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(350, 500));
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(650, 500));
}

TEST_F(InputTest, DesktopReportsTheMouseOnly) {
    // On a desktop the same simulated press moves the mouse button but yields no touch.
    SystemInfo::deviceType = DeviceType::Desktop;
    InputSimulator sim;
    sim.Press({3, 4});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BackKeyIsDownForOneFrame) {
    InputSimulator sim;
    sim.KeyPress(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // queued for the next sample
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, BadTouchIndexAndStrayReleaseAreReported) {
    // A bad index gives a touch with fingerId 0, which a real first finger has too, so only the
    // log tells them apart.
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
    EXPECT_TRUE(Log::Contains("out of range", LogType::Error));
    InputSimulator sim;
    // Finger 4 was never pressed, so its release is worth a warning and must not pass for a mouse
    // button going up.
    sim.Release({0, 0}, 4);
    Step();
    EXPECT_TRUE(Log::Contains("not down", LogType::Warning));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, DispatchersRunAfterSamplingInOrder) {
    auto& input = world->Service<InputSystem>();
    std::vector<std::string> seen;
    // Added in the reverse of the expected order, so the result shows that the order value decides
    // and not the order of adding.
    input.AddDispatcher(InputSystem::kColliderDispatchOrder, [&] { seen.push_back("colliders"); });
    // Reading the button inside the callback shows that this frame was sampled first: otherwise
    // the entry would be "ui".
    input.AddDispatcher(InputSystem::kUiDispatchOrder, [&] { seen.push_back(Input::GetMouseButtonDown(0) ? "ui-down" : "ui"); });
    InputSimulator sim;
    sim.Press({1, 1});
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"ui-down", "colliders"}));
}

}  // namespace
