#pragma once
// The per-world input state, sampled once a frame in the Input phase from queued raw events.
//
// Fingers: each finger id becomes a touch (Began, Moved, Stationary, Ended, Canceled). A touch that
// ends in a frame is still listed in that frame; a finger pressed and released in one frame shows as
// Ended in that frame. The first finger put down while no other is down is the primary pointer and
// drives mouse button 0 (as phones do); the other fingers do not. On a desktop device
// (SystemInfo::deviceType) touches are not reported, only the mouse.
//
// After sampling, dispatchers run in their order: the UI event system, then the collider pointer callbacks.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine {

// One pointer as the event systems see it this frame: a touch, or the mouse (id -1).
struct PointerSample {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 scrollDelta;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up (or was cancelled) this frame
    bool held = false;      // down at the end of this frame
};

class InputSystem : public WorldService {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr int kUiDispatchOrder = 100;
    static constexpr int kColliderDispatchOrder = 200;

    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;

    enum class RawKind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp, Scroll };
    struct RawEvent {
        RawKind kind;
        int fingerId = 0;
        Vector2 position;
        Vector2 delta;  // scroll amount
        KeyCode key = KeyCode::None;
    };
    // Adds an event to the sample that is `frameOffset` frames ahead (0 = the next sample).
    void Queue(const RawEvent& e, int frameOffset = 0);
    // Number of future samples that already hold scripted events (events put off to the next sample count).
    int ScriptedFrames() const {
        return std::max(static_cast<int>(_script.size()), _deferred.empty() ? 0 : 1);
    }

    // This frame's state.
    bool GetMouseButton(int button) const { return button == 0 && _mouseHeld; }
    bool GetMouseButtonDown(int button) const { return button == 0 && _mouseDown; }
    bool GetMouseButtonUp(int button) const { return button == 0 && _mouseUp; }
    Vector2 mousePosition() const { return _mousePosition; }
    Vector2 mouseScrollDelta() const { return _scrollDelta; }
    bool touchSupported() const;
    const std::vector<Touch>& touches() const;
    bool GetKey(KeyCode k) const { return _keysHeld.count(k) > 0; }
    bool GetKeyDown(KeyCode k) const { return _keysDown.count(k) > 0; }
    bool GetKeyUp(KeyCode k) const { return _keysUp.count(k) > 0; }
    const std::vector<PointerSample>& Pointers() const { return _pointers; }

    int AddDispatcher(int order, std::function<void()> fn);
    void RemoveDispatcher(int id);

    // Forgets every finger, key and scripted event.
    void Reset();

private:
    struct Finger {
        Touch touch;
        bool began = false;  // this frame
        bool ended = false;  // this frame (Ended or Canceled)
    };
    void Sample();
    bool Apply(const RawEvent& e);
    void BuildPointers();

    World& _world;
    int _phaseCallback = 0;
    std::deque<std::vector<RawEvent>> _script;
    std::vector<RawEvent> _deferred;
    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    std::vector<PointerSample> _pointers;
    int _primaryFinger = -1;  // finger id driving the mouse, -1 when none
    bool _mouseHeld = false, _mouseDown = false, _mouseUp = false;
    Vector2 _mousePosition, _mouseFramePosition, _scrollDelta;
    std::set<KeyCode> _keysHeld, _keysDown, _keysUp;
    std::map<std::pair<int, int>, std::function<void()>> _dispatchers;
    int _nextDispatcher = 1;
};

}  // namespace Engine
