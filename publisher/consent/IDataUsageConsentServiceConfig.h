#pragma once
// Marks the configuration asset of a consent-platform service.

namespace OrvendellGames::DataUsageConsent {

class IDataUsageConsentServiceConfig {
public:
    virtual ~IDataUsageConsentServiceConfig() = default;
};

}  // namespace OrvendellGames::DataUsageConsent
