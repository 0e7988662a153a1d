#pragma once
// Haptic feedback: patterns are recorded in order (the headless device has no motor); a
// pattern played while haptics are off is logged as a call but not played.
#include <string_view>
#include <vector>

#include "platform/sdk/kit/CallLog.h"

namespace Platform::Os {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, Rigid, Soft };

std::string_view ToString(HapticType type);

class Haptics {
public:
    static void Play(HapticType type);
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Control side.
    static std::vector<HapticType> Played();
    static Sdk::CallLog& Calls();
    static void Reset();
};

}  // namespace Platform::Os
