/*
 * Holds back a bridge's start until the consent module reports, warning first if that has not
 * happened yet.
 */
#include "publisher/bridges/ConsentWait.h"

#include <utility>

#include "publisher/consent/DataUsageConsentManager.h"

namespace OrvendellGames::Bridges {

void ConsentWait::Then(Utilities::ILog& log, const std::string& bridgeName, std::function<void()> then) {
    auto& consent = DataUsageConsent::DataUsageConsentManager::Instance();
    if (!consent.Ready())
        log.Warn("DataUsageConsentManager is required for " + bridgeName +
                 ". Will continue after DataUsageConsentManager initialization");
    // The result is dropped, so a failed consent start also lets the bridge continue.
    consent.WhenReady([then = std::move(then)](Tinkwell::InitializationResult) { then(); });
}

}  // namespace OrvendellGames::Bridges
