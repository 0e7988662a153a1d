/*
 * Picks the settings id and the ruleset id for the running platform; both getters pass their two
 * stored values through one switch, so they follow the same platform rule.
 */
#include "publisher/consent/usercentrics/UsercentricsDataUsageConsentServiceConfig.h"

#include "engine/core/Application.h"

namespace OrvendellGames::DataUsageConsent::Services::Usercentrics {
namespace {

std::string ForPlatform(const std::string& ios, const std::string& android) {
    switch (Engine::Application::platform) {
        case Engine::RuntimePlatform::IPhonePlayer:
            return ios;
        case Engine::RuntimePlatform::Android:
            return android;
        // Any other platform gets an empty string, whatever the two stored ids hold, so a caller
        // must take empty as no id.
        default:
            return {};
    }
}

}  // namespace

std::string UsercentricsDataUsageConsentServiceConfig::SettingsID() const {
    return ForPlatform(_settingsIdIos, _settingsIdAndroid);
}

std::string UsercentricsDataUsageConsentServiceConfig::RulesetID() const {
    return ForPlatform(_rulesetIdIos, _rulesetIdAndroid);
}

}  // namespace OrvendellGames::DataUsageConsent::Services::Usercentrics
