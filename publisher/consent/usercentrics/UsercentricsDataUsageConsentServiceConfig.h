#pragma once
// The consent platform's ids per target and the options its client starts with.
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "platform/sdk/usercentrics/Usercentrics.h"
#include "publisher/consent/IDataUsageConsentServiceConfig.h"

namespace OrvendellGames::DataUsageConsent::Services::Usercentrics {

class UsercentricsDataUsageConsentServiceConfig : public IDataUsageConsentServiceConfig {
public:
    static constexpr std::string_view kConfigName = "UsercentricsDataUsageConsentServiceConfig";

    // The iOS value on iPhone, the Android value on Android, none elsewhere.
    std::string SettingsID() const;
    std::string RulesetID() const;

    Platform::Sdk::UsercentricsOptions Options;

    void Reflect(Engine::Visitor& v) {
        v.Field("_settingsIdIos", _settingsIdIos);
        v.Field("_settingsIdAndroid", _settingsIdAndroid);
        v.Field("_rulesetIdIos", _rulesetIdIos);
        v.Field("_rulesetIdAndroid", _rulesetIdAndroid);
        v.Field("Options", Options);
    }

private:
    std::string _settingsIdIos;
    std::string _settingsIdAndroid;
    std::string _rulesetIdIos;
    std::string _rulesetIdAndroid;
};

}  // namespace OrvendellGames::DataUsageConsent::Services::Usercentrics
