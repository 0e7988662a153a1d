#pragma once
// The game's rows in the in-app debug panel: jump to a level, move the drag mechanics' finger
// offset, shorten the pause before the ready-for-interstitial signal, log the remote values, and
// a daily-reward hook. Setting a value only stores it; its action raises the matching static
// event (only when it has a listener). Made once at start-up by the game's load hook; the game's
// parts only listen to the static events.
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/data/OptionContainer.h"

namespace PelliquinStudio::Scripts {

class DebugOptions {
public:
    static constexpr const char* kTestCategory = "Test";
    static constexpr const char* kOffsetCategory = "Offset";
    static constexpr const char* kIntersDelayCategory = "INTERS DELAY TIME AFTER CONFETTI";
    static constexpr const char* kRemoteValuesCategory = "ADMOST REMOTE TEST";
    static constexpr const char* kDailyRewardCategory = "DAILY REWARD";
    static constexpr const char* kCreateHook = "DebugOptions.Create";

    static Engine::Event<>& OnLevelInvoked();
    static Engine::Event<int32_t>& OnOffsetSet();
    static Engine::Event<float>& OnIntersDelayTimeUpdated();
    static Engine::Event<>& OnRequestLogRemoteValues();
    static Engine::Event<>& OnDailyRewardCollectedByDebugger();

    int32_t LevelId;  // the saved current level when made
    int32_t OffsetValue = 200;
    float IntersDelayTime = 0.5f;

    DebugOptions();

    // CurrentLevelId = LevelId, then OnLevelInvoked.
    void InvokeLevel();
    // CurrentLevelId + 1, then OnLevelInvoked.
    void NextLevel();
    void InvokeOffsetSet();
    void UpdateIntersDelayTime();
    void LogRemoteValues();
    void CollectDailyReward();

    // Makes the options and puts their rows on the current world's debug panel.
    static void Create();
    // The options made by Create; null before.
    static DebugOptions* Current();
    static void ResetForTests();

private:
    static std::shared_ptr<Engine::OptionContainer> Rows(const std::weak_ptr<DebugOptions>& options);
    std::shared_ptr<Engine::OptionContainer> _rows;
};

}  // namespace PelliquinStudio::Scripts
