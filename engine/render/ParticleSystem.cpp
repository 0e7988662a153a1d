/*
 * Keeps an effect's playing and paused flags and its clock. Play, Stop and Pause go through
 * ForEach, which applies one change to this system alone or to those found among the children;
 * activation, deactivation and Update change only this system.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Resuming from a pause keeps the clock, since a paused system still has _playing set.
        if (!p._playing) p._time = 0;
        p._playing = true;
        p._paused = false;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p._playing = false;
        p._paused = false;
        p._time = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p._playing) p._paused = true;
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false); }

void ParticleSystem::Update() {
    if (!isPlaying()) return;
    _time += Time::deltaTime;
    // Stopping also zeroes the clock: with duration 5, time() reads 0 after the step that reaches
    // 5.
    if (!loop && _time >= duration) Stop(false);
}

}  // namespace Engine
