/*
 * Combines each back end interface with NullAnalyticsService, a common base that keeps the state
 * and does the work. The interface side supplies the virtual functions, and the overrides forward
 * to Warn or Answer in the base without reading the event arguments. The base cannot satisfy the
 * interfaces' pure virtuals by itself, because it is an unrelated sibling of them, so each class
 * has to spell out its forwarders. Control starts at the static RegisterHooks, continues in the
 * load hook that constructs the object, and then comes in through the interface calls.
 */
#pragma once
// The placeholders of the back ends this system does not ship (engine, game and Varnholt
// analytics): plain classes, registered with the module by their own load hooks. Initialize does
// nothing, Ready stays false, WhenReady answers at once (Initialized for the engine one,
// FailedToInitialize for the other two), and every send only warns on the logger named after the
// class.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "publisher/analytics/IEngineAnalyticsService.h"
#include "publisher/analytics/IGameAnalyticsService.h"
#include "publisher/analytics/IVarnholtAnalyticsService.h"
#include "publisher/framework/InitializationResult.h"
#include "publisher/framework/Logger.h"

namespace OrvendellGames::QuintrelModule::Services {

// What the three share: the answer, the logger and the warning.
class NullAnalyticsService {
public:
    // The type name becomes the logger's name, and the answer and warning stay fixed for the
    // object's life.
    NullAnalyticsService(std::string_view typeName, Tinkwell::InitializationResult answer, std::string warning);
    // Lets a caller read the text without logging it; the reference is valid only as long as this
    // service lives.
    const std::string& Warning() const { return _warning; }

protected:
    // Logs on every call with no once-only guard, so a hundred sends give a hundred warnings.
    void Warn() const;
    // Keeps no record of earlier callers, so each WhenReady call gets the same answer again.
    void Answer(const std::function<void(Tinkwell::InitializationResult)>& callback) const;

private:
    // Fetched once in the constructor. Warn dereferences it without a check, so GetLogger has to
    // return a logger.
    std::shared_ptr<Utilities::Logger> _logger;
    Tinkwell::InitializationResult _answer;
    std::string _warning;
};

// Two bases meet here: the interface that callers hold, and the helper that carries the state. The
// helper has no virtual functions, so the overrides below are what connects them.
class NullEngineAnalyticsService final : public IEngineAnalyticsService, public NullAnalyticsService {
public:
    // Serves both as the logger name and as the prefix of the load hook name, so changing it
    // changes both.
    static constexpr std::string_view kTypeName = "NullEngineAnalyticsService";
    NullEngineAnalyticsService();
    // A load hook (before the first scene) that registers a new instance.
    static void RegisterHooks();

    // Since this has no effect, WhenReady gives the same answer before or after it and repeated
    // calls change nothing.
    void Initialize() override {}
    // Stays false even though WhenReady reports Initialized for this class, so neither result can
    // be derived from the other.
    bool Ready() const override { return false; }
    // The callback runs inside this call on the caller's thread and is not stored. A caller must
    // therefore have whatever the callback uses in place beforehand, and must not hold a
    // non-recursive lock that the callback takes.
    void WhenReady(std::function<void(Tinkwell::InitializationResult)> callback) override { Answer(callback); }
    // The parameters are left unnamed because they are ignored; the map is never dereferenced, so
    // passing none is fine. The overrides declare no defaults, so a call through this concrete
    // type has to give every argument.
    void SendCustom(const std::string&, EventParameters) override { Warn(); }

    void SendGameStart(EventParameters) override { Warn(); }
    void SendGameOver(const std::string&, EventParameters) override { Warn(); }
    void SendLevelStart(const std::string&, EventParameters) override { Warn(); }
    void SendLevelEnd(const std::string&, EventParameters) override { Warn(); }
    void SendLevelFail(const std::string&, EventParameters) override { Warn(); }
    void SendLevelQuit(const std::string&, EventParameters) override { Warn(); }
    void SendLevelSkip(const std::string&, EventParameters) override { Warn(); }
    void SendLevelUp(const std::string&, EventParameters) override { Warn(); }
    void SendScreenView(const std::string&, EventParameters) override { Warn(); }
    void SendCutSceneStart(const std::string&, EventParameters) override { Warn(); }
    void SendCutSceneSkip(const std::string&, EventParameters) override { Warn(); }
    void SendFirstInteraction(const std::string&, EventParameters) override { Warn(); }
    void SendTutorialBegin(const std::string&, EventParameters) override { Warn(); }
    void SendTutorialStep(int32_t, const std::string&, EventParameters) override { Warn(); }
    void SendTutorialEnd(const std::string&, EventParameters) override { Warn(); }
    void SendTutorialSkip(const std::string&, EventParameters) override { Warn(); }
    void SendNotificationEnable(EventParameters) override { Warn(); }
    void SendNotificationClick(const std::string&, EventParameters) override { Warn(); }
    void SendChatMsgSent(EventParameters) override { Warn(); }
    void SendAchievementUnlocked(const std::string&, EventParameters) override { Warn(); }
    void SendAchievementStep(int32_t, const std::string&, EventParameters) override { Warn(); }
    void SendUserSignUp(const std::string&, EventParameters) override { Warn(); }
    void SendSocialShare(const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendSocialAccept(const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendAdOffer(bool, const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendAdStart(bool, const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendAdComplete(bool, const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendAdSkip(bool, const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendPostAdAction(bool, const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendItemAcquired(const std::string&, const std::string&, float, const std::string&, EventParameters) override {
        Warn();
    }
};

// Same shape as the engine placeholder, but its constructor fixes FailedToInitialize, so here the
// WhenReady answer and Ready agree.
class NullGameAnalyticsService final : public IGameAnalyticsService, public NullAnalyticsService {
public:
    static constexpr std::string_view kTypeName = "NullGameAnalyticsService";
    NullGameAnalyticsService();
    // Only records the hook; the instance is built when the hook runs.
    static void RegisterHooks();

    void Initialize() override {}
    bool Ready() const override { return false; }
    void WhenReady(std::function<void(Tinkwell::InitializationResult)> callback) override { Answer(callback); }
    void SendCustom(const std::string&, EventParameters) override { Warn(); }

    void SendDesignEvent(const std::string&, std::optional<float>, EventParameters) override { Warn(); }
    void SendErrorEvent(ErrorSeverity, const std::string&, EventParameters) override { Warn(); }
    void SendResourceEvent(ResourceFlowType, const std::string&, float, const std::string&, const std::string&,
                           EventParameters) override {
        Warn();
    }
    // Neither optional is looked at, so a call giving both a duration and a no-ad reason gets the
    // same warning as any other.
    void SendAdEvent(AdAction, AdType, const std::string&, const std::string&, std::optional<int64_t>,
                     std::optional<AdError>, EventParameters) override {
        Warn();
    }
    // The list's length is not examined here: an empty vector warns just as one with three strings
    // does.
    void SendProgressionEvent(ProgressionStatus, const std::vector<std::string>&, std::optional<int32_t>,
                              EventParameters) override {
        Warn();
    }
    void SendImpressionEvent(const std::string&, const std::string&, const std::string&, const std::string&,
                             const std::string&, double, const std::string&, const std::string&, const std::string&,
                             const std::string&) override {
        Warn();
    }
};

// IVarnholtAnalyticsService has two interface bases, so one instance can be used as an
// IAnalyticsService or as an IStandardAnalyticsEvents. The overrides below cover the pure virtuals
// of both.
class NullVarnholtAnalyticsService final : public IVarnholtAnalyticsService, public NullAnalyticsService {
public:
    static constexpr std::string_view kTypeName = "NullVarnholtAnalyticsService";
    NullVarnholtAnalyticsService();
    static void RegisterHooks();

    void Initialize() override {}
    bool Ready() const override { return false; }
    void WhenReady(std::function<void(Tinkwell::InitializationResult)> callback) override { Answer(callback); }
    void SendCustom(const std::string&, EventParameters) override { Warn(); }
    // Not an override: IVarnholtAnalyticsService declares no such method, so it can be reached
    // only through this concrete type.
    void SetUserProperty(const std::string&, const std::string&) { Warn(); }

    void SendAppOpen(EventParameters) override { Warn(); }
    void SendAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, EventParameters) override {
        Warn();
    }
    // Both amount forms need an override, since each is a separate pure virtual; leaving one out
    // would make the class abstract.
    void SendEarnVirtualCurrency(const std::string&, int64_t, EventParameters) override { Warn(); }
    void SendEarnVirtualCurrency(const std::string&, double, EventParameters) override { Warn(); }
    void SendLevelStart(const std::string&, EventParameters) override { Warn(); }
    void SendLevelEnd(const std::string&, bool, EventParameters) override { Warn(); }
    // Through this type the argument count selects the overload: two arguments for the level
    // alone, three when a character is named.
    void SendLevelUp(int64_t, EventParameters) override { Warn(); }
    void SendLevelUp(int64_t, const std::string&, EventParameters) override { Warn(); }
    void SendScreenView(const std::string&, const std::string&, EventParameters) override { Warn(); }
    void SendSpendVirtualCurrency(const std::string&, const std::string&, int64_t, EventParameters) override { Warn(); }
    void SendSpendVirtualCurrency(const std::string&, const std::string&, double, EventParameters) override { Warn(); }
    void SendTutorialBegin(EventParameters) override { Warn(); }
    void SendTutorialEnd(EventParameters) override { Warn(); }
};

}  // namespace OrvendellGames::QuintrelModule::Services
