/*
 * Keeps audio records in call order and filters copies of them by action.
 */
#include "engine/media/AudioRecorder.h"

namespace Engine {

// Overwrites the caller's time with the world's unscaled clock in seconds.
void AudioRecorder::Record(AudioRecord record) {
    record.time = static_cast<double>(_world.GetClock().UnscaledNanos()) * 1e-9;
    _records.push_back(std::move(record));
}

std::vector<AudioRecord> AudioRecorder::RecordsOf(AudioAction action) const {
    std::vector<AudioRecord> out;
    for (const auto& r : _records)
        if (r.action == action) out.push_back(r);
    return out;
}

}  // namespace Engine
