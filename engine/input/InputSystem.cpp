/*
 * Turns queued raw events into one consistent input state per frame. The world's Input phase calls
 * Sample, which clears the per-frame flags, applies put-off events and then the front script frame
 * in order, rebuilds the touch and pointer lists, and finally runs the dispatchers. Apply can
 * refuse an event, which moves it and everything after it to the next sample. The mouse state is
 * derived from the primary finger, so both views come from the same events.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Engine {

InputSystem::InputSystem(World& world) : _world(world) {
    // The callback captures this, so the destructor has to remove it before the object goes away.
    _phaseCallback = _world.AddPhaseCallback(FramePhase::Input, [this] { Sample(); });
}

InputSystem::~InputSystem() { _world.RemovePhaseCallback(_phaseCallback); }

// Fills any gap with empty frames: offset 3 on an empty script creates four frames, of which the
// first three hold nothing.
void InputSystem::Queue(const RawEvent& e, int frameOffset) {
    if (frameOffset < 0) {
        Log::Error("InputSystem::Queue: the frame offset must not be negative");
        return;
    }
    while (static_cast<int>(_script.size()) <= frameOffset) _script.emplace_back();
    _script[static_cast<size_t>(frameOffset)].push_back(e);
}

bool InputSystem::touchSupported() const { return SystemInfo::deviceType != DeviceType::Desktop; }

const std::vector<Touch>& InputSystem::touches() const {
    // A static empty list lets the function return a reference that stays valid on desktop too.
    static const std::vector<Touch> none;
    return touchSupported() ? _touches : none;
}

int InputSystem::AddDispatcher(int order, std::function<void()> fn) {
    int id = _nextDispatcher++;
    // The key sorts by order first and then by id, so dispatchers of equal order run in the
    // sequence they were added.
    _dispatchers.emplace(std::make_pair(order, id), std::move(fn));
    return id;
}

void InputSystem::RemoveDispatcher(int id) {
    std::erase_if(_dispatchers, [id](const auto& kv) { return kv.first.second == id; });
}

// Dispatchers stay registered, and the mouse keeps its last position.
void InputSystem::Reset() {
    _script.clear();
    _deferred.clear();
    _fingers.clear();
    _touches.clear();
    _pointers.clear();
    _primaryFinger = -1;
    _mouseHeld = _mouseDown = _mouseUp = false;
    _scrollDelta = {};
    _keysHeld.clear();
    _keysDown.clear();
    _keysUp.clear();
}

void InputSystem::Sample() {
    // Touches that ended last frame are gone; the rest rest until moved.
    std::erase_if(_fingers, [](const Finger& f) { return f.ended; });
    for (auto& f : _fingers) {
        f.began = false;
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {};
    }
    _mouseDown = _mouseUp = false;
    // Remembered before any event is applied, so BuildPointers can report the mouse movement of
    // the whole frame as a delta.
    _mouseFramePosition = _mousePosition;
    _scrollDelta = {};
    _keysDown.clear();
    _keysUp.clear();

    // Put-off events go ahead of this frame's script, which keeps the order in which they were
    // queued.
    std::vector<RawEvent> events = std::move(_deferred);
    _deferred.clear();
    if (!_script.empty()) {
        events.insert(events.end(), _script.front().begin(), _script.front().end());
        _script.pop_front();
    }
    // For down, up, down, up of one finger in a single frame, the first two apply and the second
    // down is refused. It and the last up wait for the next sample, where the ended finger has
    // been erased and the press succeeds.
    for (size_t i = 0; i < events.size(); ++i) {
        if (!Apply(events[i])) {
            // A finger that already ended this frame goes down again next frame, with what follows it.
            _deferred.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
            break;
        }
    }

    _touches.clear();
    for (auto& f : _fingers) _touches.push_back(f.touch);
    BuildPointers();

    // Since the copy is what runs, a dispatcher removed during this pass still gets its call this
    // frame, and one added starts with the next sample.
    auto dispatchers = _dispatchers;  // a dispatcher may add or remove others
    for (auto& [key, fn] : dispatchers) fn();
}

bool InputSystem::Apply(const RawEvent& e) {
    auto find = [this](int id) -> Finger* {
        for (auto& f : _fingers)
            if (f.touch.fingerId == id) return &f;
        return nullptr;
    };
    // Deltas add up within a frame: moves from x 10 to 14 and then to 20 leave a delta of 10.
    auto moveTo = [](Finger& f, Vector2 p) {
        f.touch.deltaPosition += p - f.touch.position;
        f.touch.position = p;
    };
    switch (e.kind) {
        case RawKind::FingerDown: {
            Finger* f = find(e.fingerId);
            if (f && f->ended) return false;
            if (f) {
                Log::Warning("Input: finger " + std::to_string(e.fingerId) + " is already down; press ignored");
                return true;
            }
            // Fingers that ended this frame are no longer down, so they do not keep this one from the mouse.
            bool othersDown = std::any_of(_fingers.begin(), _fingers.end(), [](const Finger& o) { return !o.ended; });
            // If the primary finger lifts while another stays down, that other one does not take
            // over the mouse, nor does a new press until all are up.
            bool primary = _primaryFinger < 0 && !othersDown;
            // The mouse went up this frame: it goes down again next frame, not up and down at once.
            if (primary && _mouseUp) return false;
            Finger nf;
            nf.touch.fingerId = e.fingerId;
            nf.touch.phase = TouchPhase::Began;
            nf.touch.position = e.position;
            nf.began = true;
            _fingers.push_back(nf);
            if (primary) {
                _primaryFinger = e.fingerId;
                _mouseDown = true;
                _mouseHeld = true;
                _mousePosition = e.position;
            }
            return true;
        }
        case RawKind::FingerMove: {
            Finger* f = find(e.fingerId);
            if (f && !f->ended) {
                moveTo(*f, e.position);
                // A finger pressed in this frame keeps the phase Began even when it also moves, so
                // readers do not miss the press.
                if (!f->began) f->touch.phase = TouchPhase::Moved;
            }
            // A moving finger that is not down hovers the mouse when nothing holds it.
            if (e.fingerId == _primaryFinger || (_primaryFinger < 0 && !f)) _mousePosition = e.position;
            return true;
        }
        case RawKind::FingerUp:
        case RawKind::FingerCancel: {
            Finger* f = find(e.fingerId);
            if (!f || f->ended) {
                Log::Warning("Input: finger " + std::to_string(e.fingerId) + " is not down; release ignored");
                return true;
            }
            // A cancel takes no position from its event; the touch stays where it last was.
            if (e.kind == RawKind::FingerUp) moveTo(*f, e.position);
            f->touch.phase = e.kind == RawKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            // The finger stays in the list until the next sample, so this frame can still report
            // its end.
            f->ended = true;
            if (e.fingerId == _primaryFinger) {
                _primaryFinger = -1;
                _mouseHeld = false;
                _mouseUp = true;
                _mousePosition = f->touch.position;
            }
            return true;
        }
        case RawKind::KeyDown:
            _keysDown.insert(e.key);
            _keysHeld.insert(e.key);
            return true;
        case RawKind::KeyUp:
            // A release of a key that is not held is dropped, so GetKeyUp holds only after a
            // matching down.
            if (_keysHeld.erase(e.key) > 0) _keysUp.insert(e.key);
            return true;
        case RawKind::Scroll:
            // Several scroll events in one frame are summed.
            _scrollDelta += e.delta;
            if (_primaryFinger < 0) _mousePosition = e.position;
            return true;
    }
    return true;
}

void InputSystem::BuildPointers() {
    _pointers.clear();
    if (touchSupported()) {
        for (auto& f : _fingers) {
            PointerSample p;
            p.pointerId = f.touch.fingerId;
            p.position = f.touch.position;
            p.delta = f.touch.deltaPosition;
            // Pressed and released can both be true for a finger that went down and up in this
            // frame; held is then false.
            p.pressed = f.began;
            p.released = f.ended;
            p.held = !f.ended;
            _pointers.push_back(p);
        }
        // Scrolling gets a sample of its own, with the default mouse id, because no finger carries
        // it.
        if (_scrollDelta.sqrMagnitude() > 0) {
            PointerSample p;
            p.position = _mousePosition;
            p.scrollDelta = _scrollDelta;
            _pointers.push_back(p);
        }
        return;
    }
    // On desktop there is exactly one sample per frame, even when the mouse is idle.
    PointerSample p;
    p.position = _mousePosition;
    p.delta = _mousePosition - _mouseFramePosition;
    p.scrollDelta = _scrollDelta;
    p.pressed = _mouseDown;
    p.released = _mouseUp;
    p.held = _mouseHeld;
    _pointers.push_back(p);
}

}  // namespace Engine
