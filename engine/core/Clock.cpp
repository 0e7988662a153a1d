/*
 * Serves game, real and device time from one object in two modes. Real mode reads the system's
 * clocks, while simulated mode derives real and device time from one nanosecond counter that moves
 * only through AdvanceFrame and AdvanceRealTime. A tick is 100 ns, hence the divisions by 100.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace Engine {

Clock::Clock(ClockMode mode) : _mode(mode), _start(std::chrono::steady_clock::now()) {
    // The simulated device clock starts at a fixed, known moment so tests are repeatable.
    _simUtcOriginTicks = DateTime::FromParts(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc).Ticks;
    // The zone offset is read once, here; a simulated clock keeps offset zero until
    // SetLocalOffset.
    if (mode == ClockMode::Real) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        _localOffsetTicks = static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
    }
}

int64_t Clock::RealNanos() const {
    if (_mode == ClockMode::Simulated) return _simRealNs.load(std::memory_order_acquire);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - _start).count();
}

DateTime Clock::UtcNow() const {
    if (_mode == ClockMode::Simulated)
        return {_simUtcOriginTicks.load() + _simRealNs.load(std::memory_order_acquire) / 100, DateTimeKind::Utc};
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    return {DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc};
}

DateTime Clock::Now() const {
    DateTime utc = UtcNow();
    return {utc.Ticks + _localOffsetTicks.load(), DateTimeKind::Local};
}

// Moves the origin back by the simulated time already elapsed, so UtcNow gives utc at this moment:
// after 10 s the origin is utc minus 100,000,000 ticks.
void Clock::SetUtcNow(DateTime utc) {
    _simUtcOriginTicks = utc.Ticks - _simRealNs.load() / 100;
}

void Clock::AdvanceRealTime(double seconds) {
    // Adding 0.5 rounds to the nearest nanosecond; zero and negative steps are ignored.
    if (_mode == ClockMode::Simulated && seconds > 0)
        _simRealNs.fetch_add(static_cast<int64_t>(seconds * 1e9 + 0.5), std::memory_order_acq_rel);
}

void Clock::AdvanceFrame(int64_t unscaledNs, int64_t scaledNs) {
    _unscaledNs += unscaledNs;
    _scaledNs += scaledNs;
    if (_mode == ClockMode::Simulated) _simRealNs.fetch_add(unscaledNs, std::memory_order_acq_rel);
}

// Each call moves the mark, so a second caller would take time from the first. The first call
// returns the time since construction.
int64_t Clock::TakeRealStep() {
    int64_t now = RealNanos();
    int64_t step = now - _lastRealStep;
    _lastRealStep = now;
    return step < 0 ? 0 : step;
}

}  // namespace Engine
