/*
 * Attempts a send at once and, if it throws, hands it to a queue that runs it after the service
 * has started. Run makes the first attempt; Defer logs the failure and queues a single retry.
 */
#include "publisher/analytics/DeferredSend.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace OrvendellGames::QuintrelModule {

bool DeferredSend::Run(const std::shared_ptr<Utilities::ILog>& log, const std::string& methodName, const std::string& warning,
                       const WhenInitialized& whenInitialized, std::function<void()> send) {
    if (!log) throw std::invalid_argument("DeferredSend::Run needs a logger");
    try {
        send();
        return true;
    } catch (...) {
        // The send is still intact here, since it is moved only after the attempt. False is
        // returned even when the retry is queued.
        Defer(log, methodName, warning, std::current_exception(), whenInitialized, std::move(send));
    }
    return false;
}

void DeferredSend::Defer(const std::shared_ptr<Utilities::ILog>& log, const std::string& methodName,
                         const std::string& warning, std::exception_ptr error, const WhenInitialized& whenInitialized,
                         std::function<void()> send) {
    if (!log) throw std::invalid_argument("DeferredSend::Defer needs a logger");
    log->Warn(warning, error);
    if (!whenInitialized) {
        log->Error(methodName + " cannot wait for the start; the event is dropped");
        return;
    }
    // The callback holds its own copies of the logger pointer and method name, because it can run
    // after Defer has returned.
    whenInitialized(
        [log, methodName, send = std::move(send)] {
            try {
                send();
            } catch (...) {
                // Deferring again would retry for ever; the second failure ends it.
                log->Error(methodName + " failed again after successful initialization; the event is dropped",
                          std::current_exception());
            }
        },
        methodName);
}

}  // namespace OrvendellGames::QuintrelModule
