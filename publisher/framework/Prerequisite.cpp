/*
 * Runs a module's start at once or when its prerequisite reports, warning first if that is still
 * to come.
 */
#include "publisher/framework/Prerequisite.h"

#include <memory>

namespace OrvendellGames::Tinkwell {

void AwaitPrerequisite(::OrvendellGames::Utilities::ILog& log, std::string_view prerequisite, std::string_view module,
                       bool ready, const WhenReported& whenReported, std::function<void()> then) {
    if (!whenReported) return then();
    if (!ready) {
        const std::string name(prerequisite);
        log.Warn(name + " is required for " + std::string(module) + ". Will continue after " + name +
                 " initialization");
    }
    // Copies of the callback share this flag, and it is set before the start runs, so a nested
    // repeat does nothing.
    auto once = std::make_shared<bool>(false);
    whenReported([once, then = std::move(then)] {
        if (*once) return;
        *once = true;
        then();
    });
}

}  // namespace OrvendellGames::Tinkwell
