/*
 * Tracks a video's state without decoding a picture: a request notes its frame, a later Update
 * checks the file and its optional description, and playback then adds up game time. The methods
 * work on one run state, which Stop and a failure replace whole, so no flag of an earlier request
 * survives. Events are raised after the state is set, because a handler may call back into the
 * player.
 */
#include "engine/media/VideoPlayer.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/JsonDocument.h"
#include "engine/storage/Files.h"

namespace Engine {

namespace {

constexpr double kMaxSide = 16384;
// A description holds three numbers.
constexpr std::uint64_t kMaxSidecarBytes = 1 << 16;

std::filesystem::path LocalPath(const std::string& url) {
    constexpr std::string_view scheme = "file://";
    if (url.rfind(scheme, 0) == 0) return std::filesystem::path(url.substr(scheme.size()));
    return std::filesystem::path(url);
}

struct VideoInfo {
    int width = VideoPlayer::kDefaultWidth;
    int height = VideoPlayer::kDefaultHeight;
    double length = 0;
};

// Reads the sidecar when there is one; false with a message when it is unreadable or wrong.
bool ReadSidecar(const std::filesystem::path& video, VideoInfo& info, std::string& error) {
    std::filesystem::path side = video;
    // Appended to the full name, not put in place of the extension: "intro.mp4" is described by
    // "intro.mp4.json".
    side += ".json";
    std::error_code ec;
    if (!std::filesystem::exists(side, ec)) return true;
    // Read like every other file: bounded, and only a regular file (a FIFO never blocks).
    auto text = Files::ReadAllText(side, kMaxSidecarBytes);
    if (!text) {
        error = "the video description cannot be read: " + text.Error;
        return false;
    }
    Json json;
    if (!JsonDocument::Parse(text.Value, json) || !json.is_object()) {
        error = "the video description " + side.string() + " is not a JSON object";
        return false;
    }
    // A missing key succeeds and leaves the default in place; a value that is present but of the
    // wrong type or range fails.
    auto number = [&](const char* key, auto& out) {
        auto it = json.find(key);
        if (it == json.end()) return true;
        if (!it->is_number()) return false;
        const double v = it->get<double>();
        // Range first: a huge or fractional size would not convert to int safely.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(out)>, int>) {
            // The negated range also turns NaN away. 720 passes; 0, 720.5 and 16385 fail.
            if (!(v >= 1 && v <= kMaxSide) || v != std::floor(v)) return false;
            out = static_cast<int>(v);
        } else {
            if (!std::isfinite(v)) return false;
            out = v;
        }
        return true;
    };
    if (!number("width", info.width) || !number("height", info.height) || !number("length", info.length) ||
        info.width <= 0 || info.height <= 0 || info.length < 0) {
        error = "the video description " + side.string() + " needs positive width and height and a length of at least 0";
        return false;
    }
    return true;
}

}  // namespace

void VideoPlayer::Prepare() {
    if (!isActiveAndEnabled()) {
        Log::Error("VideoPlayer.Prepare: the player is disabled or its object inactive", this);
        return;
    }
    // A repeated call keeps the first request frame, so calling this every frame does not put the
    // preparation off.
    if (_run->prepared || _run->preparing) return;
    _run->preparing = true;
    _run->requestFrame = Time::frameCount;
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Log::Error("VideoPlayer.Play: the player is disabled or its object inactive", this);
        return;
    }
    if (_run->prepared) {
        Start(true);
        return;
    }
    // Set before Prepare, which returns early when a preparation is already running; that one then
    // starts playback too.
    _run->playWhenPrepared = true;
    Prepare();
}

void VideoPlayer::Pause() { _run->playing = false; }

// Dropping the whole state also cancels a pending preparation, so its prepareCompleted is not
// raised later.
void VideoPlayer::Stop() {
    *_run = Run{};
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

// Raises started only on the change from not playing to playing, so Play on a running video raises
// nothing.
void VideoPlayer::Start(bool raise) {
    bool wasPlaying = _run->playing;
    _run->playing = true;
    _run->playWhenPrepared = false;
    if (raise && !wasPlaying) started.Raise(this);
}

// The reset comes before the event, so a handler finds an unprepared player and can make a new
// request at once.
void VideoPlayer::Fail(const std::string& message) {
    *_run = Run{};
    Log::Error("VideoPlayer: " + message, this);
    errorReceived.Raise(this, message);
}

void VideoPlayer::FinishPrepare() {
    _run->preparing = false;
    if (url.empty()) {
        Fail("no url is set");
        return;
    }
    std::filesystem::path path = LocalPath(url);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Fail("cannot read " + url + ": the file does not exist");
        return;
    }
    VideoInfo info;
    std::string error;
    if (!ReadSidecar(path, info, error)) {
        Fail(error);
        return;
    }
    _run->prepared = true;
    _run->width = info.width;
    _run->height = info.height;
    _run->length = info.length;
    _run->time = 0;
    // Read before the event, since a handler may change the state. The check afterwards respects a
    // handler that stopped the player or disabled it.
    bool play = _run->playWhenPrepared;
    prepareCompleted.Raise(this);
    if (play && _run->prepared && isActiveAndEnabled()) Start(true);
}

void VideoPlayer::Update() {
    if (_run->preparing) {
        // The strict comparison puts the outcome at least one frame after the request, so handlers
        // added later in the requesting frame still get the event.
        if (Time::frameCount > _run->requestFrame) FinishPrepare();
        return;  // playback time starts on the next frame
    }
    if (!_run->playing || !_run->prepared) return;
    _run->time += Time::deltaTime;
    if (_run->length > 0 && _run->time + 1e-6 >= _run->length) {  // float frame steps
        if (isLooping) {
            _run->time = std::fmod(_run->time, _run->length);
        } else {
            _run->time = _run->length;
            _run->playing = false;
        }
        loopPointReached.Raise(this);
    }
}

}  // namespace Engine
