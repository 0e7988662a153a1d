#pragma once
// A sound player on an object. Play restarts the clip; PlayOneShot overlaps further clips with
// their own volume scale. Time advances with game time in Update. A source on an inactive object
// (or disabled) does not play; disabling it stops everything. Every call is logged in AudioRecorder.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/RuntimeState.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioRecorder.h"

namespace Engine {

class AudioSource : public Component {
    PQ_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;  // plays the clip each time the source is enabled

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    void Stop();

    // The clip plays (time below its length, or looping), or a one-shot still sounds.
    bool isPlaying() const { return _run->playing || !_run->oneShots.empty(); }
    // Seconds into the clip.
    float time() const { return static_cast<float>(_run->time); }
    void SetTime(float seconds);
    int oneShotCount() const { return static_cast<int>(_run->oneShots.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Reflect(Visitor& v) override {
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("mute", mute);
        v.Field("loop", loop);
        v.Field("playOnAwake", playOnAwake);
    }

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        int64_t startFrame = 0;
    };
    struct Run {
        bool playing = false;
        double time = 0;
        int64_t startFrame = 0;
        std::vector<OneShot> oneShots;
    };
    void Note(AudioAction action, const AudioClip* what, float scale, bool played) const;
    RuntimeState<Run> _run;
};

}  // namespace Engine
