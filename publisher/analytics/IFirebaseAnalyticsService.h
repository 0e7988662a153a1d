#pragma once
// The analytics back end that receives most events: custom events with the configured token, the
// standard events, the user id and user properties.
#include <string>

#include "engine/core/Task.h"
#include "publisher/analytics/IAnalyticsService.h"
#include "publisher/analytics/IStandardAnalyticsEvents.h"

namespace OrvendellGames::QuintrelModule {

class IFirebaseAnalyticsService : public IAnalyticsService, public IStandardAnalyticsEvents {
public:
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& property, const std::string& value) = 0;
    // Completes on the main thread with the back end's analytics instance id.
    virtual Engine::Task<std::string> GetFirebaseAnalyticsInstanceIdAsync() = 0;
};

}  // namespace OrvendellGames::QuintrelModule
