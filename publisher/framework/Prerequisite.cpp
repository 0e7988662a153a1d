#include "publisher/framework/ConsentGate.h"

#include <memory>
#include <utility>

namespace OrvendellGames::Tinkwell {

void ConsentGate::Await(::OrvendellGames::Utilities::ILog& log, const std::string& moduleName, std::function<void()> start) const {
    if (!WhenReady) return start();
    if (!Ready || !Ready())
        log.Warn("DataUsageConsentManager is required for " + moduleName +
                 ". Will continue after DataUsageConsentManager initialization");
    auto once = std::make_shared<bool>(false);
    WhenReady([once, start = std::move(start)] {
        if (*once) return;
        *once = true;
        start();
    });
}

}  // namespace OrvendellGames::Tinkwell
