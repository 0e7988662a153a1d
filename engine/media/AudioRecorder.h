#pragma once
// The log of every Play, PlayOneShot and Stop of the world's audio sources, in call order.
// The headless build plays no sound; tests read this instead.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

enum class AudioAction { Play, PlayOneShot, Stop };

struct AudioRecord {
    AudioAction action = AudioAction::Play;
    std::string source;  // name of the source's object
    std::string clip;    // empty when none
    float volume = 1;    // the source's volume times the one-shot scale
    bool mute = false;
    bool loop = false;
    bool played = false;  // false when the call was refused (inactive source, no clip)
    double time = 0;      // unscaled game time of the call
};

class AudioRecorder : public WorldService {
public:
    explicit AudioRecorder(World& world) : _world(world) {}
    void Record(AudioRecord record);
    const std::vector<AudioRecord>& Records() const { return _records; }
    std::vector<AudioRecord> RecordsOf(AudioAction action) const;
    void Clear() { _records.clear(); }

private:
    World& _world;
    std::vector<AudioRecord> _records;
};

}  // namespace Engine
