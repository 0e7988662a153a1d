/*
 * Keeps the list of a world's top-level tweens and advances them once per tween phase. Step works
 * on a copy of the list, so callbacks can add or kill tweens freely, and Sweep then drops the dead
 * and nested ones. Kill only marks tweens, which remain listed until the next Sweep; the counts
 * therefore filter them out.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {

TweenManager::TweenManager(World& world) : _world(world) {
    _phase = _world.AddPhaseCallback(FramePhase::Tween, [this] { Step(); });
}

TweenManager::~TweenManager() {
    // The phase callback captures `this`, so it must go before the members do.
    _world.RemovePhaseCallback(_phase);
    // The world is going: end everything without callbacks and break handle cycles.
    for (auto& t : _tweens) {
        t->Kill(false);
        t->Release();
    }
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    core->createdFrame = _world.FrameCount();
    _tweens.push_back(core);
    return Tween(std::move(core));
}

void TweenManager::Step() {
    const int64_t frame = _world.FrameCount();
    auto snapshot = _tweens;  // tweens made during the step wait for the next one
    for (auto& t : snapshot) {
        if (t->killed || t->nested) continue;
        if (t->TargetDestroyed()) {
            // No callbacks here: onKill could reach into the destroyed target.
            t->Kill(false);
            continue;
        }
        if (!t->playing || t->complete) continue;
        // A tween added this frame gets a step of 0, so it takes its start values and shows its
        // first state without moving.
        double dt = t->createdFrame == frame ? 0.0
                    : t->independentUpdate   ? static_cast<double>(Time::unscaledDeltaTime)
                                             : static_cast<double>(Time::deltaTime);
        t->Advance(dt);
    }
    Sweep();
}

void TweenManager::Sweep() {
    std::vector<std::shared_ptr<detail::TweenCore>> dead;
    std::erase_if(_tweens, [&](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->killed) dead.push_back(t);
        // A tween that became nested leaves the list without Release, since its sequence still
        // needs its closures.
        return t->killed || t->nested;
    });
    // Released after the list is consistent: a released closure may hold the last handle of another tween.
    for (auto& t : dead) t->Release();
}

int TweenManager::Kill(const std::function<bool(const detail::TweenCore&)>& match, bool complete) {
    auto snapshot = _tweens;
    int n = 0;
    for (auto& t : snapshot) {
        if (t->killed || t->nested || !match(*t)) continue;
        ++n;
        if (complete) t->Complete();
        // If completing already killed the tween through autoKill, this returns at once and onKill
        // runs just once.
        t->Kill(true);
    }
    return n;
}

int TweenManager::Count(const std::function<bool(const detail::TweenCore&)>& match) const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [&](const auto& t) {
        return !t->killed && !t->nested && match(*t);
    }));
}

int TweenManager::ActiveCount() const {
    return Count([](const detail::TweenCore&) { return true; });
}

int TweenManager::PlayingCount() const {
    return Count([](const detail::TweenCore& t) { return t.playing && !t.complete; });
}

}  // namespace Engine
