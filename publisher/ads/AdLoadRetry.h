#pragma once
// The load retry every facade shares: after a failed load while online, wait 2 to the power
// min(6, attempt) seconds and load again. Each failure starts a wait of its own; a successful load
// resets the count. Waits end early, without loading, when the routine host is destroyed or the
// facade that owns them is gone. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "publisher/framework/ILog.h"

namespace OrvendellGames::ZelvarModule {

class AdLoadRetry {
public:
    static constexpr int32_t kMaxExponent = 6;

    // retryName is the facade's class name in the log line.
    explicit AdLoadRetry(std::string retryName) : _retryName(std::move(retryName)) {}

    int32_t Attempt() const { return _attempt; }
    void Attempt(int32_t value) { _attempt = value; }
    // The wait after the given number of consecutive failures, in seconds.
    static float DelayFor(int32_t attempt);

    // Offline: nothing (the module reloads when the network returns). Otherwise counts the
    // failure, logs the wait and calls load after it, unless the owner has gone by then.
    void OnFailedToLoad(Utilities::ILog& log, std::weak_ptr<const void> owner, std::function<void()> load);

private:
    std::string _retryName;
    int32_t _attempt = 0;
};

}  // namespace OrvendellGames::ZelvarModule
