#pragma once
// A UTC clock that does not trust the device: one SNTP query at the earliest load phase, then
// the server's time plus the real time elapsed since the query began. Until an answer has
// arrived (and for good when none does) it is the device's UTC clock. Readable from any thread:
// the result is published with release/acquire atomics, not through the dispatcher, which may
// not exist yet at that phase. The query runs on a thread of the world's; the world's end stops
// it at once, however long the receive time-out.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/core/DateTime.h"
#include "platform/net/SntpClient.h"

namespace OrvendellGames::Tinkwell::Utilities {

class DateTimeUtility {
public:
    DateTimeUtility() = delete;

    static Engine::DateTime UtcNow();
    static bool Synced() { return _synced.load(std::memory_order_acquire); }

    // A callback that one thread may set while another calls it.
    class Callback {
    public:
        Callback& operator=(std::function<void(bool)> fn);
        explicit operator bool() const;
        // Calls a copy, outside the lock; nothing when unset.
        void operator()(bool value) const;

    private:
        mutable std::mutex _mutex;
        std::function<void(bool)> _fn;
    };

    // Called once when the start-up sync has ended, with Synced, on the query's worker thread;
    // read then, so one set while the query runs is called too. Not called when the world ends
    // first.
    static inline Callback SyncCompleted;

    // Registers Start at the earliest load phase. The app (and tests) call this.
    static void RegisterHooks();
    // Takes the time stamp and starts the query on a worker; returns at once.
    static void Start();

    // The time server, port and receive time-out (a few seconds unless set; capped at a minute).
    static void SetServer(Platform::Net::SntpSettings settings);
    static void ResetForTests();

private:
    static inline std::atomic<bool> _synced{false};
    static inline std::atomic<int64_t> _ntpTicks{0};
    static inline std::atomic<int64_t> _timeStampAtStartupNanos{0};
    static inline std::atomic<uint64_t> _generation{0};  // a reset orphans a query in flight
};

}  // namespace OrvendellGames::Tinkwell::Utilities
