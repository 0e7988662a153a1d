#pragma once
// The consent manager's configuration asset, "Config/DataUsageConsentConfig".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/Prefab.h"
#include "publisher/framework/ModuleConfig.h"
#include "publisher/localization/BaseDataStore.h"

namespace OrvendellGames::DataUsageConsent {

class DataUsageConsentConfig : public Tinkwell::ModuleConfig {
public:
    static constexpr std::string_view kConfigName = "DataUsageConsentConfig";

    enum class GeoLocationDetectionURL : int32_t { Google = 0, Engine = 1 };

    // Paths of the two region-lookup endpoints below their base addresses.
    static constexpr std::string_view kGooglePath = "/getconfig/pubvendors";
    static constexpr std::string_view kEnginePath = "/api/v1/user-lookup";

    bool enabled = true;
    GeoLocationDetectionURL GeoLocationDetectionMethod = GeoLocationDetectionURL::Google;
    // Its root carries a ConsentPromptViewBase.
    std::shared_ptr<Engine::Prefab> DefaultPopupTemplate;
    int32_t AgeRestriction = 16;
    std::shared_ptr<Localization::BaseDataStore> LocalizationDataStore;
    bool UseNativeTexts = true;
    bool PreATTPopupEnabled = true;
    std::string UsageDescription = "Your data will only be used to deliver personalized ads and content to you";
    // Base addresses (scheme and host, no trailing slash) of the two lookup endpoints.
    std::string GoogleLookupBaseUrl = "https://adservice.google.com";
    std::string EngineLookupBaseUrl = "https://pls.prd.mz.internal.unity3d.com";

    bool Enabled() const override { return enabled; }
    void Enabled(bool value) override { enabled = value; }
    bool InternetRequired() const override { return false; }

    // The full address of the configured method's endpoint; empty for a value outside the enum.
    std::string LookupUrl() const;

    void Reflect(Engine::Visitor& v) {
        ModuleConfig::Reflect(v);
        v.Field("Enabled", enabled);
        v.Field("GeoLocationDetectionMethod", GeoLocationDetectionMethod);
        v.Field("DefaultPopupTemplate", DefaultPopupTemplate);
        v.Field("AgeRestriction", AgeRestriction);
        v.Field("LocalizationDataStore", LocalizationDataStore);
        v.Field("UseNativeTexts", UseNativeTexts);
        v.Field("PreATTPopupEnabled", PreATTPopupEnabled);
        v.Field("UsageDescription", UsageDescription);
        v.Field("GoogleLookupBaseUrl", GoogleLookupBaseUrl);
        v.Field("EngineLookupBaseUrl", EngineLookupBaseUrl);
    }
};

}  // namespace OrvendellGames::DataUsageConsent

PQ_ENUM_NAMES(OrvendellGames::DataUsageConsent::DataUsageConsentConfig::GeoLocationDetectionURL, {"Google", 0},
              {"Engine", 1});
