/*
 * Declares pure virtual senders on top of IAnalyticsService for levels, tutorials, achievements,
 * social actions, ads and items. A caller fills in the typed arguments and may leave off the
 * trailing map, which then arrives as an EventParameters whose HasValue() is false. The senders
 * return nothing, so readiness is learned from the inherited Ready and WhenReady and not from a
 * send. A new pure virtual here also needs an override in NullEngineAnalyticsService, or that
 * class becomes abstract and its make_shared call stops compiling.
 */
#pragma once
// The engine vendor's analytics, a back end of this system without an implementation (only its
// placeholder answers). Each event takes its identifying arguments and a final event-data map.
#include <cstdint>
#include <string>

#include "publisher/analytics/IAnalyticsService.h"

namespace OrvendellGames::QuintrelModule {

class IEngineAnalyticsService : public IAnalyticsService {
public:
    // The {} default runs the default constructor of EventParameters, so it means none and not an
    // empty map. Defaults follow the static type of the call: the argument can be left out through
    // this interface, but not through a class whose override declares no default.
    virtual void SendGameStart(EventParameters eventData = {}) = 0;
    virtual void SendGameOver(const std::string& levelName, EventParameters eventData = {}) = 0;
    virtual void SendLevelStart(const std::string& levelName, EventParameters eventData = {}) = 0;
    virtual void SendLevelEnd(const std::string& levelName, EventParameters eventData = {}) = 0;
    virtual void SendLevelFail(const std::string& levelName, EventParameters eventData = {}) = 0;
    virtual void SendLevelQuit(const std::string& levelName, EventParameters eventData = {}) = 0;
    virtual void SendLevelSkip(const std::string& levelName, EventParameters eventData = {}) = 0;
    // Takes the new level as text, whereas IStandardAnalyticsEvents::SendLevelUp takes an int64_t.
    virtual void SendLevelUp(const std::string& newLevelName, EventParameters eventData = {}) = 0;
    virtual void SendScreenView(const std::string& screenName, EventParameters eventData = {}) = 0;
    virtual void SendCutSceneStart(const std::string& name, EventParameters eventData = {}) = 0;
    virtual void SendCutSceneSkip(const std::string& name, EventParameters eventData = {}) = 0;
    virtual void SendFirstInteraction(const std::string& actionId, EventParameters eventData = {}) = 0;
    virtual void SendTutorialBegin(const std::string& tutorialId, EventParameters eventData = {}) = 0;
    // The index comes before the id, as in SendAchievementStep, while the other tutorial events
    // start with the id.
    virtual void SendTutorialStep(int32_t stepIndex, const std::string& tutorialId, EventParameters eventData = {}) = 0;
    virtual void SendTutorialEnd(const std::string& tutorialId, EventParameters eventData = {}) = 0;
    virtual void SendTutorialSkip(const std::string& tutorialId, EventParameters eventData = {}) = 0;
    virtual void SendNotificationEnable(EventParameters eventData = {}) = 0;
    virtual void SendNotificationClick(const std::string& messageId, EventParameters eventData = {}) = 0;
    virtual void SendChatMsgSent(EventParameters eventData = {}) = 0;
    virtual void SendAchievementUnlocked(const std::string& achievementId, EventParameters eventData = {}) = 0;
    virtual void SendAchievementStep(int32_t stepIndex, const std::string& achievementId,
                                     EventParameters eventData = {}) = 0;
    virtual void SendUserSignUp(const std::string& authorizationNetwork, EventParameters eventData = {}) = 0;
    // Both leading arguments are strings, so swapping them still compiles; the share type goes
    // first here and in SendSocialAccept.
    virtual void SendSocialShare(const std::string& shareType, const std::string& socialNetwork,
                                 EventParameters eventData = {}) = 0;
    virtual void SendSocialAccept(const std::string& shareType, const std::string& socialNetwork,
                                  EventParameters eventData = {}) = 0;
    // The five ad events share one order: rewarded flag, network, placement id.
    virtual void SendAdOffer(bool rewarded, const std::string& network, const std::string& placementId,
                             EventParameters eventData = {}) = 0;
    virtual void SendAdStart(bool rewarded, const std::string& network, const std::string& placementId,
                             EventParameters eventData = {}) = 0;
    virtual void SendAdComplete(bool rewarded, const std::string& network, const std::string& placementId,
                                EventParameters eventData = {}) = 0;
    virtual void SendAdSkip(bool rewarded, const std::string& network, const std::string& placementId,
                            EventParameters eventData = {}) = 0;
    virtual void SendPostAdAction(bool rewarded, const std::string& network, const std::string& placementId,
                                  EventParameters eventData = {}) = 0;
    // A float holds whole numbers exactly only up to 16777216, so an amount of 16777217 arrives as
    // 16777216.
    virtual void SendItemAcquired(const std::string& currencyType, const std::string& transactionContext,
                                  float amount, const std::string& itemId, EventParameters eventData = {}) = 0;
};

}  // namespace OrvendellGames::QuintrelModule
