#pragma once
// The app-events back end: custom events with an optional value to sum and its standard events.
#include <optional>
#include <string>

#include "publisher/analytics/IAnalyticsService.h"

namespace OrvendellGames::QuintrelModule {

class IFacebookAnalyticsService : public IAnalyticsService {
public:
    // SendCustom(eventName, parameters) is SendCustom(eventName, no value, parameters).
    using IAnalyticsService::SendCustom;
    virtual void SendCustom(const std::string& eventName, std::optional<float> valueToSum,
                            EventParameters parameters) = 0;
    virtual void SendAchievedLevel(const std::string& level) = 0;
    virtual void SendCompletedRegistration(const std::string& registrationMethod) = 0;
    virtual void SendCompletedTutorial(const std::string& contentId, bool success) = 0;
    virtual void SendSpentCredits(const std::string& contentId, const std::string& contentType,
                                  double totalValue) = 0;
    virtual void SendUnlockedAchievement(const std::string& description) = 0;
    virtual void SendAdImpression(float value, const std::string& currency) = 0;
};

}  // namespace OrvendellGames::QuintrelModule
