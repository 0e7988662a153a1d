#pragma once
// The progress of one timed event, kept as JSON under "EventSaveDataJson": the levels finished in
// time and the target. The start of the event's clock has a key of its own, "TimeSaveJson".
#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/storage/PlayerPrefs.h"

namespace PelliquinStudio::Scripts {

struct EventData {
    static constexpr const char* kSaveKey = "EventSaveDataJson";
    static constexpr const char* kTimeSaveKey = "TimeSaveJson";
    // Every new event asks for this many levels.
    static constexpr int32_t kRequestedLevels = 30;

    int32_t CompletedLevelCount = 0;
    int32_t RequestedLevelCount = kRequestedLevels;

    // The stored start of the event's clock, as text; empty when never written.
    static std::string TimeSaveJson() { return Engine::PlayerPrefs::GetString(kTimeSaveKey, ""); }
    static void TimeSaveJson(const std::string& value) { Engine::PlayerPrefs::SetString(kTimeSaveKey, value); }

    // The share of the target reached, 0..1; 0 for a target of 0 or less.
    float Progress() const;

    void Reflect(Engine::Visitor& v) {
        v.Field("CompletedLevelCount", CompletedLevelCount);
        v.Field("RequestedLevelCount", RequestedLevelCount);
    }
};

}  // namespace PelliquinStudio::Scripts
