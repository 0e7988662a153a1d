#pragma once
// Plays a local video file (headless: only its state and timing). Prepare (or Play) resolves on a
// later frame: prepareCompleted when the file exists, errorReceived with a message when it does not.
// The url is a local path, absolute or relative to the working folder, optionally "file://...".
// The picture size and length come from an optional sidecar "<path>.json" such as
// {"width": 720, "height": 1280, "length": 4.5} (sides whole numbers up to 16384); without one
// the size is 1080 x 1920 and the length unknown (0: plays until stopped). Time advances with game time while playing.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/RuntimeState.h"
#include "engine/core/Event.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class VideoPlayer : public Component {
    PQ_COMPONENT(VideoPlayer)
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    std::string url;
    bool isLooping = false;
    bool playOnAwake = false;
    std::shared_ptr<RenderTexture> targetTexture;

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*, const std::string&> errorReceived;
    Event<VideoPlayer*> started;
    // The end of the video (each loop when looping).
    Event<VideoPlayer*> loopPointReached;

    void Prepare();
    // Prepares first when needed and starts once prepared.
    void Play();
    void Pause();
    // Stops, rewinds and drops the prepared state.
    void Stop();

    bool isPrepared() const { return _run->prepared; }
    bool isPlaying() const { return _run->playing; }
    int width() const { return _run->width; }
    int height() const { return _run->height; }
    double length() const { return _run->length; }
    double time() const { return _run->time; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Reflect(Visitor& v) override {
        v.Field("url", url);
        v.Field("isLooping", isLooping);
        v.Field("playOnAwake", playOnAwake);
        v.Field("targetTexture", targetTexture);
    }

private:
    struct Run {
        bool preparing = false;
        bool prepared = false;
        bool playWhenPrepared = false;
        bool playing = false;
        int64_t requestFrame = 0;
        int width = 0;
        int height = 0;
        double length = 0;
        double time = 0;
    };
    void FinishPrepare();
    void Fail(const std::string& message);
    void Start(bool raise);
    RuntimeState<Run> _run;
};

}  // namespace Engine
