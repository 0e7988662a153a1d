/*
 * Records haptic requests in process-wide state instead of vibrating. Every request goes to the
 * call log, but only those made while haptics are enabled join the played list, so a test can tell
 * a suppressed effect from one never requested.
 */
#include "platform/os/Haptics.h"

#include <atomic>
#include <mutex>

namespace Platform::Os {
namespace {

struct State {
    std::atomic<bool> Enabled{true};
    std::mutex Mutex;
    std::vector<HapticType> Played;
    Sdk::CallLog Calls;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

std::string_view ToString(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::Rigid: return "Rigid";
        case HapticType::Soft: return "Soft";
    }
    // Reached only by a value cast from outside the enumeration.
    return "Unknown";
}

void Haptics::Play(HapticType type) {
    State& s = TheState();
    // Read once, so the log entry and the played list agree even if another thread flips the
    // switch meanwhile.
    bool on = s.Enabled.load();
    s.Calls.Record("Play", {{"type", std::string(ToString(type))}, {"played", on ? "true" : "false"}});
    if (!on) return;
    std::lock_guard lock(s.Mutex);
    s.Played.push_back(type);
}

void Haptics::SetEnabled(bool enabled) {
    TheState().Enabled = enabled;
    TheState().Calls.Record("SetEnabled", {{"enabled", enabled ? "true" : "false"}});
}

bool Haptics::IsEnabled() { return TheState().Enabled.load(); }

std::vector<HapticType> Haptics::Played() {
    // The list is copied under the lock, so the caller's result is unaffected by later plays.
    std::lock_guard lock(TheState().Mutex);
    return TheState().Played;
}

Sdk::CallLog& Haptics::Calls() { return TheState().Calls; }

void Haptics::Reset() {
    State& s = TheState();
    s.Enabled = true;
    s.Calls.Clear();
    std::lock_guard lock(s.Mutex);
    s.Played.clear();
}

}  // namespace Platform::Os
