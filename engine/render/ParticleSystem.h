#pragma once
// Play state of a particle effect. Time advances in Update while playing; a non-looping system
// stops once its duration has passed. With playOnAwake it plays whenever it becomes active.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Engine {

class ParticleSystem : public Component {
    PQ_COMPONENT(ParticleSystem)
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;

    ParticleSystem() = default;
    // A copy starts stopped (it plays on activation when playOnAwake is set).
    ParticleSystem(const ParticleSystem& o) : Component(o), playOnAwake(o.playOnAwake), loop(o.loop), duration(o.duration) {}

    // Play, Stop, Pause and Clear act on the child systems too unless asked not to.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing; }
    // Seconds since the last start.
    float time() const { return _time; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Reflect(Visitor& v) override {
        v.Field("playOnAwake", playOnAwake);
        v.Field("loop", loop);
        v.Field("duration", duration);
    }

private:
    template <class F>
    void ForEach(bool withChildren, F f);
    bool _playing = false;
    bool _paused = false;
    float _time = 0;
};

}  // namespace Engine
