#pragma once
// The send pattern of services that try at once and fall back to their own successful start: run
// the send; when it throws, log the warning with the exception and run it once more after the
// start. That second run is the last: when it throws too, it is logged and dropped, never
// deferred again. Main thread.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "publisher/framework/ILog.h"

namespace OrvendellGames::QuintrelModule {

class DeferredSend {
public:
    DeferredSend() = delete;

    // Queues a callback until the service's successful start (a framework service's
    // WhenInitialized(callback, methodName)).
    using WhenInitialized = std::function<void(std::function<void()>, const std::string& methodName)>;

    // True when the first attempt went through; `log` is the service's logger (kept for the
    // deferred attempt).
    static bool Run(const std::shared_ptr<Utilities::ILog>& log, const std::string& methodName, const std::string& warning,
                    const WhenInitialized& whenInitialized, std::function<void()> send);
    // The part after a first attempt that threw `error`, for senders that make the first attempt
    // themselves (without building the deferred send unless it is needed).
    static void Defer(const std::shared_ptr<Utilities::ILog>& log, const std::string& methodName, const std::string& warning,
                      std::exception_ptr error, const WhenInitialized& whenInitialized, std::function<void()> send);
};

}  // namespace OrvendellGames::QuintrelModule
