/*
 * Tracks what would be sounding without producing sound. The main clip and the overlapping
 * one-shots keep separate times in _run, which Update advances and ends. Play, PlayOneShot and
 * Stop also report through Note, refused calls included.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioRecorder.h"

namespace Engine {

namespace {
// Frame steps are floats; a time within this of the end counts as the end.
constexpr double kEpsilon = 1e-6;
// A sound started in this frame takes no time from it (it began after the frame's clock moved).
double FrameStep(int64_t startFrame) { return startFrame == Time::frameCount ? 0.0 : Time::deltaTime; }
}  // namespace

// Without a current world nothing is recorded. The volume is the product, so 0.5 with a scale of
// 0.5 is logged as 0.25.
void AudioSource::Note(AudioAction action, const AudioClip* what, float scale, bool played) const {
    World* w = World::Current();
    if (!w) return;
    AudioRecord r;
    r.action = action;
    r.source = gameObject() ? gameObject()->name : std::string();
    r.clip = what ? what->name : std::string();
    r.volume = volume * scale;
    r.mute = mute;
    r.loop = loop;
    r.played = played;
    w->Service<AudioRecorder>().Record(std::move(r));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.Play: cannot play a disabled audio source", this);
        Note(AudioAction::Play, clip.get(), 1, false);
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource.Play: the source has no clip", this);
        Note(AudioAction::Play, nullptr, 1, false);
        return;
    }
    // Restarts only the main clip; one-shots already sounding go on.
    _run->playing = true;
    _run->time = 0;
    _run->startFrame = Time::frameCount;
    Note(AudioAction::Play, clip.get(), 1, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.PlayOneShot: cannot play a disabled audio source", this);
        Note(AudioAction::PlayOneShot, oneShot.get(), volumeScale, false);
        return;
    }
    if (!oneShot) {
        Log::Warning("AudioSource.PlayOneShot: the clip is null", this);
        Note(AudioAction::PlayOneShot, nullptr, volumeScale, false);
        return;
    }
    // Noted first, because the next line moves the clip pointer away.
    Note(AudioAction::PlayOneShot, oneShot.get(), volumeScale, true);
    _run->oneShots.push_back(OneShot{std::move(oneShot), 0, Time::frameCount});
}

void AudioSource::Stop() {
    // Must come before the state is cleared: played here tells whether anything was sounding.
    Note(AudioAction::Stop, clip.get(), 1, isPlaying());
    _run->playing = false;
    _run->time = 0;
    _run->oneShots.clear();
}

// Moves the position without starting playback. Times past the end are clamped, so 5 on a 3 second
// clip gives 3; without a clip the result is 0.
void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("AudioSource.SetTime: the time must be a finite number of seconds, at least 0", this);
        return;
    }
    float length = clip ? clip->length : 0;
    _run->time = std::min<double>(seconds, length);
}

void AudioSource::OnEnable() {
    // Checking the clip here avoids Play's warning and refused record for a source that has none.
    if (playOnAwake && clip) Play();
}

// Silences the source as Stop does, but logs no Stop record.
void AudioSource::OnDisable() {
    _run->playing = false;
    _run->time = 0;
    _run->oneShots.clear();
}

void AudioSource::Update() {
    if (_run->playing) {
        double length = clip ? clip->length : 0;
        _run->time += FrameStep(_run->startFrame);
        if (_run->time + kEpsilon >= length) {
            if (loop && length > 0) {
                // Keeps the overshoot so loops stay in step: 2.3 on a 2 second clip continues at
                // 0.3. A clip of length 0 ends even when looping, since fmod by 0 gives NaN.
                _run->time = std::fmod(_run->time, length);
            } else {
                _run->playing = false;
                _run->time = 0;
            }
        }
    }
    // The predicate also advances each one-shot's time before deciding whether it has ended.
    std::erase_if(_run->oneShots, [](OneShot& s) {
        s.time += FrameStep(s.startFrame);
        return s.time + kEpsilon >= s.clip->length;
    });
}

}  // namespace Engine
