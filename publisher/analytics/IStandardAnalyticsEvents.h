#pragma once
// The standard events the analytics back end and its placeholder twin share (app open, ad
// impression, virtual currency, levels, screen view, tutorial). Integer amounts and levels take
// int64_t: pass one explicitly, an int literal is ambiguous between the two amount forms.
#include <cstdint>
#include <string>

#include "publisher/analytics/IAnalyticsService.h"

namespace OrvendellGames::QuintrelModule {

class IStandardAnalyticsEvents {
public:
    virtual ~IStandardAnalyticsEvents() = default;
    virtual void SendAppOpen(EventParameters extraParameters = {}) = 0;
    virtual void SendAdImpression(double revenue, const std::string& networkName, const std::string& adUnitId,
                                  const std::string& adFormat, const std::string& sdkSource,
                                  const std::string& currency, EventParameters extraParameters = {}) = 0;
    virtual void SendEarnVirtualCurrency(const std::string& currency, int64_t amount,
                                         EventParameters extraParameters = {}) = 0;
    virtual void SendEarnVirtualCurrency(const std::string& currency, double amount,
                                         EventParameters extraParameters = {}) = 0;
    virtual void SendLevelStart(const std::string& levelName, EventParameters extraParameters = {}) = 0;
    virtual void SendLevelEnd(const std::string& levelName, bool success, EventParameters extraParameters = {}) = 0;
    virtual void SendLevelUp(int64_t level, EventParameters extraParameters = {}) = 0;
    virtual void SendLevelUp(int64_t level, const std::string& character, EventParameters extraParameters = {}) = 0;
    virtual void SendScreenView(const std::string& screenClass, const std::string& screenName,
                                EventParameters extraParameters = {}) = 0;
    virtual void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, int64_t amount,
                                          EventParameters extraParameters = {}) = 0;
    virtual void SendSpendVirtualCurrency(const std::string& currency, const std::string& itemName, double amount,
                                          EventParameters extraParameters = {}) = 0;
    virtual void SendTutorialBegin(EventParameters extraParameters = {}) = 0;
    virtual void SendTutorialEnd(EventParameters extraParameters = {}) = 0;
};

}  // namespace OrvendellGames::QuintrelModule
