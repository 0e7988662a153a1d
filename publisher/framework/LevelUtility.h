#pragma once
// The publisher's level helpers for games built on the framework: one current level loaded and
// unloaded through its LevelBase, the persistent level counter with level-up, the level
// analytics events, and a level timer that leaves out the time the app spends paused.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "publisher/framework/ILevelAnalytics.h"
#include "publisher/framework/ILog.h"
#include "publisher/framework/LevelBase.h"
#include "publisher/framework/LevelTimeStat.h"

namespace OrvendellGames::GameUtilities::Utilities {

class LevelUtility {
public:
    using Callback = Models::LevelBase::Callback;
    using Parameters = Models::AnalyticsParameters;

    LevelUtility() = delete;

    // The logger "LevelUtility".
    static OrvendellGames::Utilities::ILog& Logger();

    // The loaded level; null when none.
    static inline std::shared_ptr<Models::LevelBase> CurrentLevel;
    // Extra parameters for the next event of that kind; used once, then cleared.
    static inline std::optional<Parameters> LevelUpExtraParameters;
    static inline std::optional<Parameters> LevelStartExtraParameters;
    static inline std::optional<Parameters> LevelCompleteExtraParameters;
    static inline std::optional<Parameters> LevelFailExtraParameters;
    // The running measurement.
    static inline Models::LevelTimeStat LevelTimeStat;

    // Where the level events go; none until the analytics module registers itself (events are
    // skipped meanwhile).
    static void SetAnalytics(std::shared_ptr<Models::ILevelAnalytics> analytics);

    // Refused (logged) while a level is current or for no level. A level whose load cannot start
    // does not stay current.
    static void LoadLevel(std::shared_ptr<Models::LevelBase> levelBase, Callback onLoaded = {},
                          Callback onLoading = {});
    // Unloads the current level; it stops being current just before onUnloaded runs.
    static void UnloadCurrentLevel(Callback onUnloaded = {}, Callback onUnloading = {});
    // Adds one to the player's level; saves the player data when autoSave; sends the level-up
    // events when sendEvent.
    static void LevelUp(bool sendEvent, bool autoSave);

    static void SendLevelStartEvents(uint64_t level);
    static void SendLevelCompleteEvents(uint64_t level);
    static void SendLevelFailEvents(uint64_t level);

    static void StartLevelTimer();
    // The measured seconds, paused time left out; 0 (logged) when the timer was never started.
    static double StopLevelTimer();

    static void ResetForTests();

private:
    static void OnPauseChanged(bool init, bool paused);
    static void SendLevelEvents(uint64_t level, const char* kind, std::optional<Parameters>& extra,
                                void (*send)(Models::ILevelAnalytics&, uint64_t, const Parameters&));

    static inline bool _timingInitialized = false;
    static inline std::pair<std::optional<Engine::DateTime>, std::optional<Engine::DateTime>> _pauseInterval;
    static inline Engine::EventToken _pauseSubscription;
    static inline std::shared_ptr<Models::ILevelAnalytics> _analytics;
};

}  // namespace OrvendellGames::GameUtilities::Utilities
