/*
 * Plays a list of child tweens and callbacks, sorted by start time, as one timeline. Editing calls
 * place items and extend the length, and are refused once the sequence has started or been killed.
 * While playing, ApplyLoop turns the time inside a loop into a timeline position and MoveTo brings
 * the items there, using the last position to tell the direction. The handle methods at the end
 * only forward to the core, so a refused edit logs an error and the call chain goes on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

namespace detail {

namespace {
// Slack in seconds for comparing callback times, since summed float durations rarely meet exactly.
constexpr double kEpsilon = 1e-6;
bool ValidTime(double t) { return std::isfinite(t) && t >= 0; }
}  // namespace

bool SequenceCore::CanEdit(const char* what) const {
    if (killed) {
        Log::Error(std::string("Sequence.") + what + ": the sequence was killed");
        return false;
    }
    if (started) {
        Log::Error(std::string("Sequence.") + what + ": a sequence cannot change after it started");
        return false;
    }
    return true;
}

// upper_bound puts an item behind those with the same start, so equal times play in insertion
// order.
void SequenceCore::Place(Item item) {
    auto at = std::upper_bound(_items.begin(), _items.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    _items.insert(at, std::move(item));
}

// All checks come before the first change, so a refused tween leaves both itself and the timeline
// untouched.
bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanEdit("Insert")) return false;
    if (!ValidTime(at)) {
        Log::Error("Sequence.Insert: the position must be a finite number of seconds, at least 0");
        return false;
    }
    if (!tween || tween->killed) {
        Log::Error("Sequence.Insert: the tween is empty or was killed");
        return false;
    }
    if (tween.get() == this || tween->nested || tween->started) {
        Log::Error("Sequence.Insert: the tween already runs (on its own or in a sequence)");
        return false;
    }
    if (tween->loops < 0) Log::Warning("Sequence.Insert: endless loops inside a sequence play once");
    tween->nested = true;
    _lastStart = at;
    // The child's delay and loops count towards the length: inserted at 1 with delay 0.5 and two
    // loops of 2 seconds, it ends at 5.5. A shorter parallel tween does not move the end.
    _duration = std::max(_duration, at + tween->delay + tween->FullDuration());
    Place(Item{at, tween, nullptr, false});
    return true;
}

bool SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (!CanEdit("InsertCallback")) return false;
    if (!ValidTime(at)) {
        Log::Error("Sequence.InsertCallback: the position must be a finite number of seconds, at least 0");
        return false;
    }
    // _lastStart stays as it is, so a Join after a callback still lines up with the last tween.
    _duration = std::max(_duration, at);
    Place(Item{at, nullptr, std::move(callback), false});
    return true;
}

bool SequenceCore::AppendInterval(double seconds) {
    if (!CanEdit("AppendInterval")) return false;
    if (!ValidTime(seconds)) {
        Log::Error("Sequence.AppendInterval: the interval must be a finite number of seconds, at least 0");
        return false;
    }
    // The gap is stored only as extra length; the next Append starts after it.
    _duration += seconds;
    return true;
}

bool SequenceCore::PrependInterval(double seconds) {
    if (!CanEdit("PrependInterval")) return false;
    if (!ValidTime(seconds)) {
        Log::Error("Sequence.PrependInterval: the interval must be a finite number of seconds, at least 0");
        return false;
    }
    // One shift for every item keeps the list sorted; _lastStart moves too, so a later Join still
    // meets its tween.
    for (auto& i : _items) i.start += seconds;
    _duration += seconds;
    _lastStart += seconds;
    return true;
}

// Walks the items forwards, or last to first when moving back, so that of children writing the
// same property the earliest has the final word on a rewind.
void SequenceCore::MoveTo(double p, bool raiseCallbacks) {
    const bool forward = p >= _lastPos;
    _lastPos = p;
    const size_t n = _items.size();
    // The second bound matters when a callback releases the sequence, which empties _items during
    // this loop.
    for (size_t k = 0; k < n && k < _items.size(); ++k) {
        if (killed) return;
        Item& item = _items[forward ? k : n - 1 - k];
        if (item.tween) {
            auto child = item.tween;  // a callback may release the sequence meanwhile
            if (child->killed) continue;
            if (child->TargetDestroyed()) {
                child->Kill(false);
                continue;
            }
            double local = p - item.start;
            if (local < 0) {
                // A started child ahead of the position returns to its beginning; an unstarted one
                // is left alone, so it takes no start values early.
                if (child->started) child->GotoNested(0);
                continue;
            }
            child->GotoNested(local);
        } else if (raiseCallbacks && !item.fired) {
            bool reached = forward ? p >= item.start - kEpsilon : p <= item.start + kEpsilon;
            if (!reached) continue;
            // Marked before the call, so a nested pass over the items does not fire it again.
            item.fired = true;
            // Runs from a copy because the callback may release the sequence and destroy the item
            // that holds it.
            auto fn = item.callback;
            if (!Raise(fn)) return;
        }
    }
}

// With keepAtCurrent, callbacks within kEpsilon of _lastPos count as fired. After a yoyo loop of 1
// second, one at 1 stays silent on the way back while one at 0.5 can fire again.
void SequenceCore::ResetCallbacks(bool keepAtCurrent) {
    for (auto& i : _items)
        if (!i.tween) i.fired = keepAtCurrent && std::fabs(i.start - _lastPos) <= kEpsilon;
}

void SequenceCore::ApplyLoop(int loopIndex, double inLoop) {
    double p = inLoop;
    // Mirrored before easing, so the way back retraces the same eased positions: with length 2,
    // 0.5 into an odd loop is 1.5.
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) p = _duration - p;
    if (_duration > 0 && ease != Ease::Linear)
        p = std::clamp(static_cast<double>(Easing::Evaluate(ease, static_cast<float>(p / _duration))) * _duration,
                       0.0, _duration);
    MoveTo(p, true);
}

void SequenceCore::BeginLoop(int) {
    if (loopType == LoopType::Yoyo) {
        // Turning round: what fired at the turning point does not fire again.
        ResetCallbacks(true);
        return;
    }
    Rewind();
}

void SequenceCore::Rewind() {
    MoveTo(0, false);
    ResetCallbacks(false);
}

void SequenceCore::Release() {
    TweenCore::Release();
    // Taking the list out first means that a MoveTo still on the stack, or a call back into this
    // object from a child's kill, sees no items.
    auto items = std::move(_items);
    _items.clear();
    for (auto& i : items)
        if (i.tween) {
            i.tween->Kill(false);
            i.tween->Release();
        }
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenOptions(std::move(core)) {}

detail::SequenceCore* Sequence::Seq() const {
    if (!_core) {
        Log::Error("Sequence: the handle is empty");
        return nullptr;
    }
    // The unchecked cast holds because the constructor accepts only a SequenceCore.
    return static_cast<detail::SequenceCore*>(_core.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) s->Append(tween.Core());
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) s->Join(tween.Core());
    return *this;
}
Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    if (auto* s = Seq()) s->Insert(atPosition, tween.Core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq()) s->AppendInterval(seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Seq()) s->PrependInterval(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // A callback adds no length, so a tween appended next shares its start time but comes after it
    // in the list.
    if (auto* s = Seq()) s->InsertCallback(s->Length(), std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (auto* s = Seq()) s->InsertCallback(atPosition, std::move(callback));
    return *this;
}

}  // namespace Engine
