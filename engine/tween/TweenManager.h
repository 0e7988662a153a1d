#pragma once
// The tween engine of one world: owns the running tweens and moves them in the frame's tween phase.
// Reached through World::Service<TweenManager>() or the DOTween facade.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace Engine {

class TweenManager : public WorldService {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Starts managing a new tween; it first moves at the next tween phase (a tween made earlier in
    // the same frame starts there without taking that frame's time).
    Tween Add(std::shared_ptr<detail::TweenCore> core);

    // Kills the top-level tweens that match; complete=true completes them first. Returns how many.
    int Kill(const std::function<bool(const detail::TweenCore&)>& match, bool complete);
    int Count(const std::function<bool(const detail::TweenCore&)>& match) const;
    int ActiveCount() const;
    int PlayingCount() const;

    // The tween phase of the frame.
    void Step();

private:
    void Sweep();
    World& _world;
    int _phase = 0;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
};

}  // namespace Engine
