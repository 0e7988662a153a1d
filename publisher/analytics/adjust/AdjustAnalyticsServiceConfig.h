/*
 * Holds the start settings as public members, each with an in-class default or an empty initial
 * value, so an object no visitor has touched still has defined contents. Reflect passes each of
 * those members, paired with a text key, to a visitor, which is the one route here between the
 * members and stored data. The partner table starts from a built-in list instead of empty. Nothing
 * here locks or validates, so changes belong before the service starts reading the values.
 */
#pragma once
// The attribution service's configuration asset, "Config/AdjustAnalyticsServiceConfig": the app
// tokens, the client's start settings and the per-partner data-sharing table (partner identifier
// to the consent platform's template id, kept in its stored order).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"
#include "platform/sdk/adjust/Adjust.h"

namespace OrvendellGames::QuintrelModule::Services::Adjust {

using PartnerSharingTable = Engine::Dictionary<std::string, std::string>;

class AdjustAnalyticsServiceConfig {
public:
    static constexpr std::string_view kConfigName = "AdjustAnalyticsServiceConfig";

    // Builds a new table on each call, so a config that edits its own copy leaves the defaults of
    // other configs alone.
    static PartnerSharingTable DefaultPartnerSharing() {
        return {{"apple_ads", "weoN4Lb_MjWLuu"}, {"facebook", "ocv9HNX_g"},
                {"adwords", "S1_9Vsuj-Q"},       {"google_marketing_platform", "t-TPeXsRi"},
                {"snapchat", "QcD9GVNXZ"},       {"tencent", "tMLzMavbHZoxW0"},
                {"tiktok_san", "6-qobRfu"},      {"twitter", "Skj79NodobQ"},
                {"yahoo_gemini", "HJSPc4ids-Q"}, {"yahoo_japan_search", "gUbemZYaQwqxss"}};
    }

    std::string androidAppToken;
    // Not used on Android.
    std::string iosAppToken;
    // Send an "onDeeplink" event for each deferred deep link.
    bool deeplink = false;
    // The member hides the type's short name inside this class, so the type has to be written with
    // its Platform::Sdk qualifier; the same goes for Environment's neighbours if they name this
    // type.
    Platform::Sdk::AdjustLogLevel AdjustLogLevel = Platform::Sdk::AdjustLogLevel::Suppress;
    Platform::Sdk::AdjustEnvironment Environment = Platform::Sdk::AdjustEnvironment::Production;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    bool needsCost = false;
    bool coppaCompliant = false;
    bool linkMe = false;
    // None: the client's own default.
    std::optional<std::string> defaultTracker;
    bool preinstallTracking = false;
    // Unset and an empty string are different states here.
    std::optional<std::string> preinstallFilePath;
    bool playStoreKidsApp = false;
    bool adServicesInfoReading = true;
    bool idfaInfoReading = true;
    bool skAdNetworkHandling = true;
    PartnerSharingTable partnerSharingDictonary = DefaultPartnerSharing();

    // Returns a reference into this object, valid only while the config lives; an unset token
    // comes back as an empty string.
    const std::string& AppToken() const { return androidAppToken; }

    // A new setting needs its own line here, or visitors will not see it and it keeps its default.
    void Reflect(Engine::Visitor& v) {
        v.Field("androidAppToken", androidAppToken);
        v.Field("iosAppToken", iosAppToken);
        v.Field("deeplink", deeplink);
        v.Field("AdjustLogLevel", AdjustLogLevel);
        v.Field("Environment", Environment);
        v.Field("sendInBackground", sendInBackground);
        v.Field("launchDeferredDeeplink", launchDeferredDeeplink);
        v.Field("needsCost", needsCost);
        v.Field("coppaCompliant", coppaCompliant);
        v.Field("linkMe", linkMe);
        v.Field("defaultTracker", defaultTracker);
        v.Field("preinstallTracking", preinstallTracking);
        v.Field("preinstallFilePath", preinstallFilePath);
        v.Field("playStoreKidsApp", playStoreKidsApp);
        v.Field("adServicesInfoReading", adServicesInfoReading);
        v.Field("idfaInfoReading", idfaInfoReading);
        v.Field("skAdNetworkHandling", skAdNetworkHandling);
        // The key repeats the member's spelling exactly; changing the text alone would stop it
        // matching data stored under this key.
        v.Field("partnerSharingDictonary", partnerSharingDictonary);
    }
};

}  // namespace OrvendellGames::QuintrelModule::Services::Adjust
