/*
 * Fills one configured event from its tokens and an optional conversion value, picks the
 * attribution token for the running platform and renders the entry as text.
 */
#include "publisher/analytics/AnalyticsEvent.h"

#include <utility>

#include "engine/core/Application.h"

namespace OrvendellGames::QuintrelModule::Models {

AnalyticsEvent::AnalyticsEvent(std::string token, std::string adjustToken, std::string adjustTokenIOS,
                               std::optional<Models::ConversionValue> conversionValue)
    : token(std::move(token)), _adjustToken(std::move(adjustToken)) {
    // An empty iOS token leaves the flag false, so adjustToken falls back to _adjustToken on every
    // platform.
    if (!adjustTokenIOS.empty()) {
        _overrideAdjustTokenForIOS = true;
        _adjustTokenIOS = std::move(adjustTokenIOS);
    }
    if (conversionValue) {
        isConversionEvent = true;
        ConversionValue = *conversionValue;
    }
}

const std::string& AnalyticsEvent::adjustToken() const {
    if (_overrideAdjustTokenForIOS && Engine::Application::platform != Engine::RuntimePlatform::Android)
        return _adjustTokenIOS;
    return _adjustToken;
}

std::string AnalyticsEvent::ToString() const {
    std::string text = token + ";" + _adjustToken;
    // Optional parts are left out, not written empty: tokens "a" and "b" alone give "a;b".
    if (_overrideAdjustTokenForIOS) text += ";" + _adjustTokenIOS;
    if (isConversionEvent) text += ";" + ConversionValue.ToString();
    return text;
}

}  // namespace OrvendellGames::QuintrelModule::Models
