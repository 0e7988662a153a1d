#pragma once
// Tracks of skeletal animations. Each track plays one entry and may queue more:
//   state.SetAnimation(0, "win", false);           // replaces what plays on track 0
//   state.AddAnimation(0, "idle", true, 0);         // starts when "win" has played once
// Update(dt) moves every track by dt times TimeScale (and each entry's TimeScale). Complete fires
// at every end of the animation, End when an entry leaves its track; both on the entry first and
// then on the state. Entries that become current in a frame take no time from that frame.
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/media/SkeletonData.h"
#include "engine/media/TrackEntry.h"

namespace Engine {

class AnimationState {
public:
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Null with an error log for an unknown animation or a bad track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int track, int animationIndex, bool loop);
    // Queues after the last entry of the track. delay <= 0: when that entry has played once (for a
    // looping current entry: at the end of the loop in progress), plus delay. On an empty track the
    // entry becomes current at once and waits the delay.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    std::shared_ptr<TrackEntry> AddAnimation(int track, int animationIndex, bool loop, float delay);
    // Null for an empty or bad track.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    void Update(float delta);

    float TimeScale = 1;
    Event<TrackEntry&> Start;
    Event<TrackEntry&> Complete;
    Event<TrackEntry&> End;

    const SkeletonData& Data() const { return *_data; }

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    std::shared_ptr<TrackEntry> Make(int track, const char* what, int animationIndex, bool loop);
    bool ValidTrack(int track, const char* what) const;
    Track& TrackAt(int track);
    void MakeCurrent(int track, const std::shared_ptr<TrackEntry>& entry);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    void Drop(const std::shared_ptr<TrackEntry>& entry);
    // Moves the entry's time; false when a handler changed the track meanwhile.
    bool Play(int track, const std::shared_ptr<TrackEntry>& entry, double to);
    void UpdateTrack(int track, double delta);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
};

}  // namespace Engine
