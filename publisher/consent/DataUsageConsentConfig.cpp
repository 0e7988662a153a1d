/*
 * Builds the region-lookup address by joining the chosen method's base address to its fixed path,
 * so a base ending in a slash would double it.
 */
#include "publisher/consent/DataUsageConsentConfig.h"

namespace OrvendellGames::DataUsageConsent {

std::string DataUsageConsentConfig::LookupUrl() const {
    switch (GeoLocationDetectionMethod) {
        case GeoLocationDetectionURL::Google: return GoogleLookupBaseUrl + std::string(kGooglePath);
        case GeoLocationDetectionURL::Engine: return EngineLookupBaseUrl + std::string(kEnginePath);
    }
    return {};
}

}  // namespace OrvendellGames::DataUsageConsent
