/*
 * Plays animations on numbered tracks, each with one current entry and a queue of entries that
 * follow it. SetAnimation replaces what a track holds, AddAnimation appends, and Update moves each
 * current entry's time forward, raises Complete and switches to the next entry when its Delay is
 * reached. Event handlers may call back into the same state at any point, so after raising an
 * event the code looks the track up again and stops if its entry was replaced. Entries are shared
 * pointers, which keeps one alive while its handlers run.
 */
#include "engine/media/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Summed steps can fall just short of a boundary; this tolerance counts such a time as having
// reached it.
constexpr double kEpsilon = 1e-6;
// Bounds on work per update: events from one looping entry, and entries started from the queue.
constexpr int kMaxCompletesPerUpdate = 16;
constexpr int kMaxSwitchesPerUpdate = 64;

void Clear(TrackEntry& e) {
    e.Start.Clear();
    e.Complete.Clear();
    e.End.Clear();
}
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : _data(data ? std::move(data) : std::make_shared<SkeletonData>()) {}

AnimationState::~AnimationState() {
    for (auto& t : _tracks) {
        if (t.current) Drop(t.current);
        for (auto& q : t.queue) Drop(q);
    }
}

bool AnimationState::ValidTrack(int track, const char* what) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Error(std::string(what) + ": track " + std::to_string(track) + " is out of range (0 to " +
               std::to_string(kMaxTracks - 1) + ")");
    return false;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    // Tracks are created on first use. Growing the container may move them, so no Track reference
    // should be kept across code that raises events.
    if (_tracks.size() <= static_cast<size_t>(track)) _tracks.resize(static_cast<size_t>(track) + 1);
    return _tracks[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, const char* what, int animationIndex, bool loop) {
    // Both checks come before anything is changed, so a bad track or index leaves the playing
    // animation alone.
    if (!ValidTrack(track, what)) return nullptr;
    if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= _data->animations.size()) {
        Log::Error(std::string(what) + ": animation index " + std::to_string(animationIndex) + " is out of range for " +
                   std::to_string(_data->animations.size()) + " animations");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    const auto& a = _data->animations[static_cast<size_t>(animationIndex)];
    e->Animation = TrackEntry::AnimationRef{a.name, a.duration, animationIndex};
    e->TrackIndex = track;
    e->Loop = loop;
    return e;
}

// Retires an entry without raising End, as for queued entries that never started. Clearing the
// handlers also breaks a cycle when one of them holds the entry itself.
void AnimationState::Drop(const std::shared_ptr<TrackEntry>& entry) {
    entry->_ended = true;
    Clear(*entry);
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
    if (entry->_ended) return;
    // Marked before the events are raised, so a handler that sets or clears the track cannot end
    // the same entry twice.
    entry->_ended = true;
    entry->End.Raise(*entry);
    End.Raise(*entry);
    Clear(*entry);  // handles captured in its handlers are let go
}

void AnimationState::MakeCurrent(int track, const std::shared_ptr<TrackEntry>& entry) {
    // The entry is installed before Start is raised, so a handler that asks for the current entry
    // already gets this one.
    TrackAt(track).current = entry;
    entry->_currentFrame = Time::frameCount;
    // For an entry that starts at once, this runs before the caller has received it, so handlers
    // added to it later miss Start; the state-wide event still reports it.
    entry->Start.Raise(*entry);
    if (GetCurrent(track) == entry) Start.Raise(*entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    int i = _data->FindAnimation(animationName);
    if (i < 0) {
        Log::Error("AnimationState.SetAnimation: animation '" + std::string(animationName) + "' not found in " + _data->name);
        return nullptr;
    }
    return SetAnimation(track, i, loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, int animationIndex, bool loop) {
    auto e = Make(track, "AnimationState.SetAnimation", animationIndex, loop);
    if (!e) return nullptr;
    // The queue is moved out and emptied first, so the track no longer holds the entries being
    // dropped.
    auto queue = std::move(TrackAt(track).queue);
    TrackAt(track).queue.clear();
    for (auto& q : queue) Drop(q);
    // End handlers may set something else on the track; this call wins.
    for (int guard = 0; guard < kMaxSwitchesPerUpdate; ++guard) {
        // Each round ends whatever the previous round's End handlers installed. The loop stops at
        // an entry that has already ended or an empty track, and the guard bounds handlers that
        // keep setting new animations.
        auto old = TrackAt(track).current;
        if (!old || old->_ended) break;
        EndEntry(old);
    }
    MakeCurrent(track, e);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                                        float delay) {
    int i = _data->FindAnimation(animationName);
    if (i < 0) {
        Log::Error("AnimationState.AddAnimation: animation '" + std::string(animationName) + "' not found in " + _data->name);
        return nullptr;
    }
    return AddAnimation(track, i, loop, delay);
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, int animationIndex, bool loop, float delay) {
    auto e = Make(track, "AnimationState.AddAnimation", animationIndex, loop);
    if (!e) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    Track& t = TrackAt(track);
    // The new entry's delay is measured on the track time of the entry just before it, queued or
    // current.
    auto last = !t.queue.empty() ? t.queue.back() : t.current;
    // With nothing to wait for, the entry becomes current at once and holds its own start back
    // through _delayLeft.
    if (!last) {
        e->Delay = std::max(0.0f, delay);
        e->_delayLeft = e->Delay;
        MakeCurrent(track, e);
        return e;
    }
    // Zero or less means relative to the end of the previous entry. A current loop of duration 2
    // at time 5 ends its running pass at 6, so a delay of -0.5 becomes 5.5. A queued entry counts
    // as one pass, and a finished non-looping one gives its present time, so the switch comes at
    // the next update.
    if (delay <= 0) {
        double d = last->Animation.Duration;
        double base = d;
        if (last == t.current)
            base = last->Loop && d > 0 ? d * (1 + std::floor((last->_trackTime + kEpsilon) / d))
                                       : std::max(d, last->_trackTime);
        delay = static_cast<float>(std::max(0.0, base + delay));
    }
    e->Delay = delay;
    t.queue.push_back(e);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)].current;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return;
    Track& t = _tracks[static_cast<size_t>(track)];
    // The queue and the current entry are both detached before End is raised, so an animation that
    // a handler sets on this track survives the clear.
    auto queue = std::move(t.queue);
    t.queue.clear();
    for (auto& q : queue) Drop(q);
    auto current = std::move(t.current);
    t.current = nullptr;
    if (current) EndEntry(current);
}

void AnimationState::ClearTracks() {
    // The size is read again on each pass because End handlers may add tracks.
    for (size_t i = 0; i < _tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

// Moves the entry to the given time and raises Complete for each end it passes. Returns false when
// a handler replaced the entry, which tells the caller to leave the track alone.
bool AnimationState::Play(int track, const std::shared_ptr<TrackEntry>& entry, double to) {
    double from = entry->_trackTime;
    entry->_trackTime = to;
    double d = entry->Animation.Duration;
    int completes = 0;
    // A loop counts the boundaries crossed: duration 2, from 1.5 to 6.1, gives 3 - 0 = 3. An entry
    // that does not loop, or has zero duration, completes once.
    if (entry->Loop && d > 0)
        completes = static_cast<int>(std::floor((to + kEpsilon) / d) - std::floor((from + kEpsilon) / d));
    else if (!entry->_completedOnce && to + kEpsilon >= d)
        completes = 1;
    // Completions above the limit are skipped, not carried over; the track time still advances in
    // full.
    completes = std::min(completes, kMaxCompletesPerUpdate);
    for (int k = 0; k < completes; ++k) {
        entry->_completedOnce = true;
        entry->Complete.Raise(*entry);
        if (GetCurrent(track) != entry) return false;
        Complete.Raise(*entry);
        if (GetCurrent(track) != entry) return false;
    }
    return true;
}

void AnimationState::UpdateTrack(int track, double delta) {
    // Each pass can switch to one queued entry and hand it the leftover time, so a long step can
    // run through several short animations.
    for (int guard = 0; guard < kMaxSwitchesPerUpdate; ++guard) {
        auto cur = GetCurrent(track);
        if (!cur) return;
        // Only the first pass checks this, because an entry switched to inside the loop also
        // carries this frame's number but must still receive the leftover time.
        if (guard == 0 && cur->_currentFrame == Time::frameCount) return;  // became current this frame
        double step = delta * std::max(0.0f, cur->TimeScale);
        if (cur->_delayLeft > 0) {
            if (step < cur->_delayLeft) {
                cur->_delayLeft -= step;
                return;
            }
            // With 0.3 left to wait and a step of 0.5, the animation starts and advances by 0.2 in
            // the same update.
            step -= cur->_delayLeft;
            cur->_delayLeft = 0;
        }
        double to = cur->_trackTime + step;
        Track& t = _tracks[static_cast<size_t>(track)];
        auto next = t.queue.empty() ? nullptr : t.queue.front();
        if (!next || to + kEpsilon < next->Delay) {
            Play(track, cur, to);
            return;
        }
        // A Delay that already lies behind the current time switches now, so the track time never
        // runs backwards.
        double switchAt = std::max<double>(next->Delay, cur->_trackTime);
        if (!Play(track, cur, switchAt)) return;
        // Leftover time is divided by this entry's scale, so the next one can apply its own: at
        // scale 2, time 1.8, delta 0.5 and Delay 2, the entry would reach 2.8 and passes on 0.8 /
        // 2 = 0.4.
        double overflow = cur->TimeScale > 0 ? (to - switchAt) / cur->TimeScale : 0;
        Track& again = _tracks[static_cast<size_t>(track)];
        // A Complete handler may have emptied or changed the queue; the switch goes ahead only if
        // the same entry is still first.
        if (again.queue.empty() || again.queue.front() != next) return;
        // Removed before End is raised, so a handler that sets another animation no longer finds
        // this entry in the queue, and it has to be dropped by hand below.
        again.queue.pop_front();
        EndEntry(cur);
        if (GetCurrent(track) != cur) {  // an End handler set something else
            Drop(next);
            return;
        }
        MakeCurrent(track, next);
        if (GetCurrent(track) != next) return;
        delta = overflow;
    }
}

void AnimationState::Update(float delta) {
    if (!std::isfinite(delta) || delta < 0) {
        Log::Error("AnimationState.Update: the step must be a finite number of seconds, at least 0");
        return;
    }
    // A negative scale counts as 0, so time can stand still but not run backwards; each entry's
    // own scale is applied on top in UpdateTrack.
    double d = static_cast<double>(delta) * std::max(0.0f, TimeScale);
    for (size_t i = 0; i < _tracks.size(); ++i) UpdateTrack(static_cast<int>(i), d);
}

}  // namespace Engine
