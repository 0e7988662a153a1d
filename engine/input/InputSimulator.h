#pragma once
// Feeds scripted pointer, touch and key events to the current world's input, for tests, autoplay and scripts.
//
// Events land in future frames' samples. Primitives (Press, Move, Release, Cancel, KeyPress, Scroll)
// join the last scripted frame, or the next frame when nothing is scripted, so a Press and a
// Release written back to back happen in one frame. Gestures (Tap, Drag, TwoFingerDrag, Pinch)
// start in the next free frame after what is scripted and take the frames noted on each.
// Play() steps the world until everything scripted has been sampled.
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine {

class InputSimulator {
public:
    // Acts on whichever world is current at each call.
    void Press(Vector2 position, int fingerId = 0);
    void Move(Vector2 position, int fingerId = 0);
    void Release(Vector2 position, int fingerId = 0);
    void Cancel(int fingerId = 0);
    // The key goes down and up in one frame: GetKeyDown and GetKeyUp both hold in it.
    void KeyPress(KeyCode key);
    void Scroll(Vector2 position, Vector2 delta);

    enum class TapMode { TwoFrames, OneFrame };
    // Press, then release: in the next two frames (default) or both in one frame.
    void Tap(Vector2 position, TapMode mode = TapMode::TwoFrames, int fingerId = 0);
    // Press at `from` (1 frame), `frames` frames each moving an equal step to `to`, release at `to`
    // (1 frame): frames + 2 frames in all. frames < 1 counts as 1.
    void Drag(Vector2 from, Vector2 to, int frames, int fingerId = 0);
    // Press at the first point, one frame per further point, then release at the last point.
    // Fewer than one point is an error.
    void Drag(const std::vector<Vector2>& path, int fingerId = 0);
    // Fingers 0 and 1 press together, move together over `frames` frames and release together.
    void TwoFingerDrag(Vector2 from0, Vector2 to0, Vector2 from1, Vector2 to1, int frames);
    // Two fingers on a horizontal line through the centre, moving from one distance apart to another.
    void Pinch(Vector2 center, float startDistance, float endDistance, int frames);

    // Steps the world by dt until every scripted frame was sampled; returns the frames stepped.
    int Play(double dt = 1.0 / 60.0);
    bool Busy() const;

private:
    static InputSystem* System();
    static int TailFrame();
    static int GestureStart();
    static void Put(InputSystem::RawKind kind, int finger, Vector2 p, int frame);
    static void FingerPath(int fingerId, const std::vector<Vector2>& path, int start);
};

}  // namespace Engine
