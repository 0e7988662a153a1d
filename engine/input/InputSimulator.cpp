/*
 * Turns scripted gestures into raw events and places them in numbered future frames of the
 * InputSystem's queue. TailFrame and GestureStart derive the frame number from ScriptedFrames(),
 * and the helpers below then queue through Put. That count grows with each queued event, so a
 * gesture reads its start once and computes later frames from it. Play steps the world until the
 * queue has drained.
 */
#include "engine/input/InputSimulator.h"

#include "engine/core/Log.h"

namespace Engine {

using Kind = InputSystem::RawKind;

InputSystem* InputSimulator::System() {
    World* w = World::Current();
    if (!w) {
        Log::Error("InputSimulator: no engine world exists");
        return nullptr;
    }
    return &w->Service<InputSystem>();
}

// With 3 frames scripted the tail is offset 2; with none it is 0, the next sample.
int InputSimulator::TailFrame() {
    auto* s = System();
    return s && s->ScriptedFrames() > 0 ? s->ScriptedFrames() - 1 : 0;
}

// With 3 frames scripted (offsets 0 to 2) a gesture starts at offset 3, so it never shares a frame
// with earlier events.
int InputSimulator::GestureStart() {
    auto* s = System();
    return s ? s->ScriptedFrames() : 0;
}

void InputSimulator::Put(Kind kind, int finger, Vector2 p, int frame) {
    if (auto* s = System()) s->Queue(InputSystem::RawEvent{kind, finger, p, {}, KeyCode::None}, frame);
}

void InputSimulator::Press(Vector2 position, int fingerId) { Put(Kind::FingerDown, fingerId, position, TailFrame()); }
void InputSimulator::Move(Vector2 position, int fingerId) { Put(Kind::FingerMove, fingerId, position, TailFrame()); }
void InputSimulator::Release(Vector2 position, int fingerId) { Put(Kind::FingerUp, fingerId, position, TailFrame()); }
void InputSimulator::Cancel(int fingerId) { Put(Kind::FingerCancel, fingerId, {}, TailFrame()); }

void InputSimulator::KeyPress(KeyCode key) {
    auto* s = System();
    if (!s) return;
    int f = TailFrame();
    // Down must be queued before up: the input system records a key's release only if the key is
    // held at that point.
    s->Queue({Kind::KeyDown, 0, {}, {}, key}, f);
    s->Queue({Kind::KeyUp, 0, {}, {}, key}, f);
}

void InputSimulator::Scroll(Vector2 position, Vector2 delta) {
    if (auto* s = System()) s->Queue({Kind::Scroll, 0, position, delta, KeyCode::None}, TailFrame());
}

void InputSimulator::Tap(Vector2 position, TapMode mode, int fingerId) {
    int start = GestureStart();
    Put(Kind::FingerDown, fingerId, position, start);
    Put(Kind::FingerUp, fingerId, position, mode == TapMode::OneFrame ? start : start + 1);
}

// The path must not be empty. Three points from start 5 give a press in frame 5, moves in 6 and 7
// and a release in 8; a single point gives a press and a release one frame later.
void InputSimulator::FingerPath(int fingerId, const std::vector<Vector2>& path, int start) {
    Put(Kind::FingerDown, fingerId, path.front(), start);
    for (size_t i = 1; i < path.size(); ++i) Put(Kind::FingerMove, fingerId, path[i], start + static_cast<int>(i));
    Put(Kind::FingerUp, fingerId, path.back(), start + static_cast<int>(path.size()));
}

namespace {
// Returns frames + 1 points, both ends included: from x = 0 to 8 in 4 frames gives 0, 2, 4, 6, 8.
std::vector<Vector2> Line(Vector2 from, Vector2 to, int frames) {
    if (frames < 1) frames = 1;
    std::vector<Vector2> path{from};
    for (int i = 1; i <= frames; ++i) path.push_back(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / frames));
    return path;
}
}  // namespace

void InputSimulator::Drag(Vector2 from, Vector2 to, int frames, int fingerId) {
    FingerPath(fingerId, Line(from, to, frames), GestureStart());
}

void InputSimulator::Drag(const std::vector<Vector2>& path, int fingerId) {
    if (path.empty()) {
        Log::Error("InputSimulator::Drag: the path has no points");
        return;
    }
    FingerPath(fingerId, path, GestureStart());
}

void InputSimulator::TwoFingerDrag(Vector2 from0, Vector2 to0, Vector2 from1, Vector2 to1, int frames) {
    // Read once for both fingers; after the first path is queued, GestureStart would point past
    // its end and the fingers would move one after the other.
    int start = GestureStart();
    FingerPath(0, Line(from0, to0, frames), start);
    FingerPath(1, Line(from1, to1, frames), start);
}

void InputSimulator::Pinch(Vector2 center, float startDistance, float endDistance, int frames) {
    // Half the distance lies on each side: centre x 100, distances 40 to 80, moves the fingers
    // from 80 and 120 to 60 and 140.
    Vector2 a{startDistance / 2, 0}, b{endDistance / 2, 0};
    TwoFingerDrag(center - a, center - b, center + a, center + b, frames);
}

bool InputSimulator::Busy() const {
    World* w = World::Current();
    auto* s = w ? w->FindService<InputSystem>() : nullptr;
    return s && s->ScriptedFrames() > 0;
}

int InputSimulator::Play(double dt) {
    World* w = World::Current();
    if (!w) {
        Log::Error("InputSimulator::Play: no engine world exists");
        return 0;
    }
    int frames = 0;
    // Events put off by a sample keep Busy true, so the result can exceed the number of frames
    // scripted at the start.
    while (Busy()) {
        w->Step(dt);
        ++frames;
    }
    return frames;
}

}  // namespace Engine
