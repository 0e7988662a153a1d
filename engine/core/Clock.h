#pragma once
// The single source of every clock: scaled game time, unscaled time, real time since start-up
// (keeps running while paused), device UTC now and local now. Real or simulated.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/core/DateTime.h"

namespace Engine {

enum class ClockMode { Simulated, Real };

class Clock {
public:
    explicit Clock(ClockMode mode);

    ClockMode Mode() const { return _mode; }
    bool IsSimulated() const { return _mode == ClockMode::Simulated; }

    // Game clocks, in nanoseconds since start-up; main thread.
    int64_t ScaledNanos() const { return _scaledNs; }
    int64_t UnscaledNanos() const { return _unscaledNs; }
    // Real time since start-up; safe from any thread.
    int64_t RealNanos() const;
    double RealtimeSinceStartup() const { return static_cast<double>(RealNanos()) * 1e-9; }

    // Device clocks; safe from any thread. In simulation: the simulated origin plus real time.
    DateTime UtcNow() const;
    DateTime Now() const;  // local time, UTC plus the local offset

    // Simulation controls.
    void SetUtcNow(DateTime utc);
    void SetLocalOffset(TimeSpan offset) { _localOffsetTicks.store(offset.Ticks); }
    // Advances real time (and the device clock) without a frame, as while the app is suspended.
    void AdvanceRealTime(double seconds);

    // Called by the frame: advances the game clocks; in simulation real time moves by the unscaled step.
    void AdvanceFrame(int64_t unscaledNs, int64_t scaledNs);
    // Real mode: nanoseconds of real time since the last call (the frame's measured step).
    int64_t TakeRealStep();

private:
    ClockMode _mode;
    int64_t _scaledNs = 0;
    int64_t _unscaledNs = 0;
    std::atomic<int64_t> _simRealNs{0};
    std::atomic<int64_t> _simUtcOriginTicks{0};
    std::atomic<int64_t> _localOffsetTicks{0};
    std::chrono::steady_clock::time_point _start;
    int64_t _lastRealStep = 0;
};

}  // namespace Engine
