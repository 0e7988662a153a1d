#pragma once
// One entry of the configured events table: the generic token, the attribution tokens and an
// optional conversion value.
#include <optional>
#include <string>

#include "engine/core/Reflect.h"
#include "publisher/analytics/ConversionValue.h"

namespace OrvendellGames::QuintrelModule::Models {

class AnalyticsEvent {
public:
    std::string token;
    std::string _adjustToken;
    bool _overrideAdjustTokenForIOS = false;
    std::string _adjustTokenIOS;
    bool isConversionEvent = false;
    Models::ConversionValue ConversionValue;

    AnalyticsEvent() = default;
    // The override flag and the iOS token only when the iOS token is non-empty; a conversion event
    // when a conversion value is given.
    AnalyticsEvent(std::string token, std::string adjustToken, std::string adjustTokenIOS,
                   std::optional<Models::ConversionValue> conversionValue = std::nullopt);

    // The iOS token when overridden and the platform is not Android, else the Android token.
    const std::string& adjustToken() const;
    std::string ToString() const;

    void Reflect(Engine::Visitor& v) {
        v.Field("token", token);
        v.Field("_adjustToken", _adjustToken);
        v.Field("_overrideAdjustTokenForIOS", _overrideAdjustTokenForIOS);
        v.Field("_adjustTokenIOS", _adjustTokenIOS);
        v.Field("isConversionEvent", isConversionEvent);
        v.Field("ConversionValue", ConversionValue);
    }
};

}  // namespace OrvendellGames::QuintrelModule::Models
