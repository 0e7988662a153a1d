/*
 * Keeps one level current, raises the player's level, sends level events and times a level, all in
 * static state. A level becomes current before its Load runs, and the completion handed to Unload
 * clears it again. The event senders share SendLevelEvents, which uses up the extra parameters of
 * their kind. The timer subscribes to pause changes at its first start, collects finished pauses
 * in LevelTimeStat, and empties it at the stop.
 */
#include "publisher/framework/LevelUtility.h"

#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/PauseStateManager.h"
#include "publisher/framework/PlayerData.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/SceneLevelBase.h"

namespace OrvendellGames::GameUtilities::Utilities {
namespace {

using PauseState = OrvendellGames::Tinkwell::Managers::PauseStateManager;

const bool kRegistered = (Tinkwell::ResetRegistry::Add([] { LevelUtility::ResetForTests(); }), true);

// The device's UTC clock: a network sync arriving mid-level must not shift the measured duration.
Engine::DateTime Now() {
    // Without a world each reading is the Unix epoch, so a start and a stop both taken without one
    // are 0 seconds apart.
    Engine::World* world = Engine::World::Current();
    return world ? world->GetClock().UtcNow() : Engine::DateTime{Engine::DateTime::UnixEpochTicks, Engine::DateTimeKind::Utc};
}

// The general date and time pattern of the invariant culture: "MM/dd/yyyy HH:mm:ss".
std::string GeneralText(const Engine::DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.Month(), t.Day(), t.Year(), t.Hour(),
                  t.Minute(), t.Second());
    return text;
}

std::string LevelName(uint64_t level) { return "level" + std::to_string(level); }

}  // namespace

OrvendellGames::Utilities::ILog& LevelUtility::Logger() {
    (void)kRegistered;
    return *OrvendellGames::Utilities::LogManager::GetLogger("LevelUtility");
}

void LevelUtility::SetAnalytics(std::shared_ptr<Models::ILevelAnalytics> analytics) { _analytics = std::move(analytics); }

void LevelUtility::LoadLevel(std::shared_ptr<Models::LevelBase> levelBase, Callback onLoaded, Callback onLoading) {
    if (CurrentLevel) {
        Logger().Error("Current Level is not unloaded!");
        return;
    }
    if (!levelBase) {
        Logger().Error("No level to load.");
        return;
    }
    // Set before Load, so that callbacks run inside it already see this level as current.
    CurrentLevel = levelBase;
    // A callback inside Load may have changed the current level, so a failed load withdraws only
    // its own.
    if (!levelBase->Load(std::move(onLoaded), std::move(onLoading)) && CurrentLevel == levelBase) {
        Logger().Error("The level's load could not start.");
        CurrentLevel = nullptr;
    }
}

void LevelUtility::UnloadCurrentLevel(Callback onUnloaded, Callback onUnloading) {
    if (!CurrentLevel) {
        Logger().Error("CurrentLevel is already null");
        return;
    }
    // This local owner keeps the level alive through Unload even if the completion clears
    // CurrentLevel before that call returns.
    const std::shared_ptr<Models::LevelBase> level = CurrentLevel;
    // The level keeps this completion: it holds the level weakly, or neither would ever go.
    const std::weak_ptr<Models::LevelBase> weak = level;
    level->Unload(
        [weak, onUnloaded = std::move(onUnloaded)] {
            // A different level that has become current stays so, while onUnloaded runs in either
            // case. Clearing first lets onUnloaded call LoadLevel for the next level without being
            // refused.
            if (const auto unloaded = weak.lock(); unloaded && CurrentLevel == unloaded) CurrentLevel = nullptr;
            if (onUnloaded) onUnloaded();
        },
        std::move(onUnloading));
}

void LevelUtility::LevelUp(bool sendEvent, bool autoSave) {
    const uint64_t level = Models::PlayerData::Level() + 1;
    Models::PlayerData::Level(level);
    Logger().InfoFormat("Level is now {0}", level);
    if (autoSave) Models::PlayerData::SaveManually();
    if (sendEvent)
        SendLevelEvents(level, "up", LevelUpExtraParameters,
                        [](Models::ILevelAnalytics& a, uint64_t n, const Parameters& p) { a.SendLevelUp(n, p); });
    // Clears the parameters also when sendEvent is false, so that they cannot end up on a later
    // level-up.
    LevelUpExtraParameters.reset();
}

void LevelUtility::SendLevelStartEvents(uint64_t level) {
    SendLevelEvents(level, "start", LevelStartExtraParameters,
                    [](Models::ILevelAnalytics& a, uint64_t n, const Parameters& p) { a.SendLevelStart(LevelName(n), p); });
}

void LevelUtility::SendLevelCompleteEvents(uint64_t level) {
    SendLevelEvents(level, "complete", LevelCompleteExtraParameters,
                    [](Models::ILevelAnalytics& a, uint64_t n, const Parameters& p) { a.SendLevelEnd(LevelName(n), true, p); });
}

void LevelUtility::SendLevelFailEvents(uint64_t level) {
    SendLevelEvents(level, "fail", LevelFailExtraParameters,
                    [](Models::ILevelAnalytics& a, uint64_t n, const Parameters& p) { a.SendLevelEnd(LevelName(n), false, p); });
}

// Sends the attribution event first, then the event chosen by send, a plain function pointer that
// the callers fill with lambdas without captures. For level 7 and "start" the service is asked for
// LevelEventName(7, "start"), then gets SendLevelStart("level7", parameters); a level-up passes
// the number itself.
void LevelUtility::SendLevelEvents(uint64_t level, const char* kind, std::optional<Parameters>& extra,
                                   void (*send)(Models::ILevelAnalytics&, uint64_t, const Parameters&)) {
    // Copied and cleared before the analytics check, so the parameters are used up even when the
    // events are skipped.
    const Parameters parameters = extra.value_or(Parameters{});
    extra.reset();
    if (!_analytics) {
        Logger().Debug(std::string("No analytics service: the level ") + kind + " events are skipped.");
        return;
    }
    _analytics->SendAttributionEvent(_analytics->LevelEventName(level, kind));
    send(*_analytics, level, parameters);
}

void LevelUtility::StartLevelTimer() {
    // The flag stays set after a stop, so later starts reuse the one subscription instead of
    // adding another, which would record each pause twice.
    if (!_timingInitialized) {
        _timingInitialized = true;
        LevelTimeStat = {};
        _pauseSubscription = PauseState::Paused.Subscribe(&OnPauseChanged);
    }
    // A pause begun before this start belongs to no measurement of this level.
    _pauseInterval = {};
    LevelTimeStat.StartTime = Now();
    Logger().InfoFormat("Timer has started at {0:G}.", GeneralText(*LevelTimeStat.StartTime));
}

void LevelUtility::OnPauseChanged(bool init, bool paused) {
    // StopLevelTimer empties StartTime, so pauses between two measurements are ignored here.
    if (init || !LevelTimeStat.StartTime) return;
    if (paused) {
        _pauseInterval.first = Now();
        return;
    }
    _pauseInterval.second = Now();
    // A resume whose pause began before the timer started has no beginning on record and adds no
    // interval.
    if (!_pauseInterval.first) return;
    const auto& [from, to] = _pauseInterval;
    LevelTimeStat.PauseIntervals.emplace_back(*from, *to);
    Logger().InfoFormat("Level had been paused for {0} seconds.", (*to - *from).TotalSeconds());
    _pauseInterval = {};
}

double LevelUtility::StopLevelTimer() {
    // A second stop without a new start passes this check, as the flag stays set, and returns 0
    // because StartTime is missing.
    if (!_timingInitialized) {
        Logger().Error("Timer has not been started.");
        return 0;
    }
    LevelTimeStat.EndTime = Now();
    // Five minutes from start to end with one recorded pause of 60 seconds give 300 - 60 = 240.
    // Taken before the reset below, which would lose the times.
    const double duration = LevelTimeStat.Duration();
    Logger().InfoFormat("Timer has stopped at {0:G}. Duration: {1}", GeneralText(*LevelTimeStat.EndTime), duration);
    LevelTimeStat = {};
    return duration;
}

void LevelUtility::ResetForTests() {
    // The token is valid only after a first start; with the flag cleared, the next start
    // subscribes anew.
    if (_timingInitialized) PauseState::Paused.Unsubscribe(_pauseSubscription);
    _timingInitialized = false;
    _pauseInterval = {};
    _pauseSubscription = {};
    LevelTimeStat = {};
    CurrentLevel = nullptr;
    LevelUpExtraParameters.reset();
    LevelStartExtraParameters.reset();
    LevelCompleteExtraParameters.reset();
    LevelFailExtraParameters.reset();
    _analytics = nullptr;
    Models::SceneLevelBase::LevelLoadingProgress.Clear();
    Models::SceneLevelBase::LevelUnloadingProgress.Clear();
}

}  // namespace OrvendellGames::GameUtilities::Utilities
