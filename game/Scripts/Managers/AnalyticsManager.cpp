/*
 * Translates gameplay signals into event names and sends them along two routes. Initialize
 * subscribes to the level manager and the level loader, and OnDestroy removes the same handlers.
 * Each handler passes a name to TrackEventFirebase, whose overloads differ in the parameter they
 * attach. Except for the two loader signals, a second name goes to TrackEventAdjust, which swaps
 * it for a token before sending.
 */
#include "game/Scripts/Managers/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelAddressManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "publisher/analytics/IAdjustAnalyticsService.h"
#include "publisher/analytics/IFirebaseAnalyticsService.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/QuintrelUtility.h"
#include "publisher/analytics/adjust/AdjustAnalyticsService.h"

namespace PelliquinStudio::Scripts {
namespace {

using OrvendellGames::QuintrelModule::AnalyticsParameters;
using OrvendellGames::QuintrelModule::IAdjustAnalyticsService;
using OrvendellGames::QuintrelModule::IFirebaseAnalyticsService;
using OrvendellGames::QuintrelModule::Quintrel;
using OrvendellGames::QuintrelModule::QuintrelUtility;

std::string Level() {
    return std::to_string(Data::PlayerData::CurrentLevelId());
}

void SendFirebase(const std::string& eventName, const AnalyticsParameters* parameters) {
    // A null parameters pointer means an event without parameters; with no service registered
    // nothing is sent.
    if (auto service = Quintrel::Service<IFirebaseAnalyticsService>())
        service->SendCustom(eventName, parameters);
}

std::string SpecialName(int chapter, int index, const char* what) {
    // Chapter 2, index 5 and "_start" give "special_level_chapter_2_index_5_start". The result is
    // the key for the token lookup, so its spelling has to match the event table's entry.
    return "special_level_chapter_" + std::to_string(chapter) + "_index_" + std::to_string(index) + what;
}

std::string HardName(int index, const char* what) {
    // No underscore stands before the number: 3 and "_start" give "hard_level3_start".
    return "hard_level" + std::to_string(index) + what;
}

}  // namespace

void AnalyticsManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    Subscribe(true);
}

void AnalyticsManager::OnDestroy() {
    Subscribe(false);
}

void AnalyticsManager::Subscribe(bool subscribe) {
    // The base initializer has to run before this, since the hub comes from GetGameManager. If the
    // hub or one of its managers is absent, that manager's events are skipped.
    GameManager* hub = GetGameManager();
    Scripts::LevelManager* levels = hub ? hub->LevelManager.Get() : nullptr;
    Scripts::LevelAddressManager* loader = hub ? hub->LevelAddressManager.Get() : nullptr;
    // Bound to this manager: its death drops them, and its destruction removes them first.
    auto toggle = [this, subscribe](auto& event, auto handler) {
        // Generic because the events carry no, one or two ints; taking the event by reference
        // binds to the manager's own event, not a copy.
        if (subscribe)
            event.Add(this, handler);
        else
            event.Remove(this, handler);
    };
    if (levels) {
        toggle(levels->OnNormalLevelStartedNotif, &AnalyticsManager::LevelStarted);
        toggle(levels->OnNormalLevelFinishedNotif, &AnalyticsManager::LevelFinished);
        toggle(levels->OnNormalLevelHintUsed, &AnalyticsManager::HintUsed);
        toggle(levels->OnSpecialLevelStartedNotif, &AnalyticsManager::SpecialLevelStarted);
        toggle(levels->OnSpecialLevelCompletedNotif, &AnalyticsManager::SpecialLevelFinished);
        toggle(levels->OnSpecialLevelHintUsedNotif, &AnalyticsManager::SpecialLevelHintUsed);
        toggle(levels->OnHardLevelStarted, &AnalyticsManager::HardLevelStarted);
        toggle(levels->OnHardLevelCompleted, &AnalyticsManager::HardLevelFinished);
        toggle(levels->OnHardLevelHintUsedNotif, &AnalyticsManager::HardLevelHintUsed);
    }
    if (loader) {
        toggle(loader->OnResourceLevelLoaded, &AnalyticsManager::ResourcesLevelTriedToLoad);
        toggle(loader->OnResourceLevelFailedToLoad, &AnalyticsManager::ResourcesLevelFailedToLoad);
    }
}

void AnalyticsManager::LevelStarted() {
    // With level 12 saved this is "level12_start"; the same string goes to the log.
    const std::string name = "level" + Level() + "_start";
    TrackEventAdjust(name);
    Engine::Log::Info("analyticsevent " + name);
    TrackEventFirebase("Level_Start", true);
}

void AnalyticsManager::LevelFinished() {
    // The number is the one saved at this moment: had the flow already moved it from 12 to 13,
    // both events would say 13.
    TrackEventAdjust("level" + Level() + "_complete");
    TrackEventFirebase("Level_Complete", true);
}

void AnalyticsManager::HintUsed() {
    TrackEventAdjust("level" + Level() + "_hint");
    TrackEventFirebase("Hint_Used", true);
}

void AnalyticsManager::SpecialLevelStarted(int firstIndex, int secondIndex) {
    TrackEventFirebase("special_level_chapter_started", firstIndex, secondIndex);
    TrackEventAdjust(SpecialName(firstIndex, secondIndex, "_start"));
    Engine::Log::Info("special level started");
}

void AnalyticsManager::SpecialLevelFinished(int firstIndex, int secondIndex) {
    // The two routes spell the ending differently, "_complete" here and "_completed" below;
    // changing either one sends a different event name.
    TrackEventFirebase("special_level_chapter_complete", firstIndex, secondIndex);
    TrackEventAdjust(SpecialName(firstIndex, secondIndex, "_completed"));
    Engine::Log::Info("special level completed");
}

void AnalyticsManager::SpecialLevelHintUsed(int firstIndex, int secondIndex) {
    TrackEventFirebase("special_level_hint_used", firstIndex, secondIndex);
    TrackEventAdjust(SpecialName(firstIndex, secondIndex, "_hint_used"));
    Engine::Log::Info("special level hint used");
}

void AnalyticsManager::HardLevelStarted(int index) {
    // The int picks the overload with "HardLevel_"; a bool would pick the one with the saved
    // level, and a long would be ambiguous between the two.
    TrackEventFirebase("hard_level_started", index);
    const std::string name = HardName(index, "_start");
    TrackEventAdjust(name);
    Engine::Log::Info(name);
}

void AnalyticsManager::HardLevelFinished(int index) {
    TrackEventFirebase("hard_level_completed", index);
    TrackEventAdjust(HardName(index, "_finished"));
    Engine::Log::Info("hard level completed");
}

void AnalyticsManager::HardLevelHintUsed(int index) {
    TrackEventFirebase("hard_level_hint_used", index);
    TrackEventAdjust(HardName(index, "_hint_used"));
    Engine::Log::Info("hard level hint used");
}

void AnalyticsManager::ResourcesLevelTriedToLoad(int, int) {
    // The unnamed numbers are there to fit the signal; passing true selects the overload that adds
    // the saved level.
    TrackEventFirebase("Resources_Level_Tried_To_Load", true);
}

void AnalyticsManager::ResourcesLevelFailedToLoad(int, int) {
    TrackEventFirebase("Resources_Level_Failed_To_Load", true);
}

void AnalyticsManager::TrackEventAdjust(const std::string& eventName) {
    // Logged before the token check, so a name in the log does not prove that an event was sent.
    Engine::Log::Info("adjust eventname : " + eventName);
    // Typed with the attribution service's class, the lookup gives the entry's general token; the
    // service maps it once more to the attribution token.
    const std::string token =
        QuintrelUtility::GetToken<OrvendellGames::QuintrelModule::Services::Adjust::AdjustAnalyticsService>(
            eventName);
    if (token.empty()) return;
    if (auto service = Quintrel::Service<IAdjustAnalyticsService>()) service->SendCustom(token);
}

void AnalyticsManager::TrackEventFirebase(const std::string& eventName, int first, int second) {
    AnalyticsParameters parameters;
    // Both numbers travel as one text: 2 and 5 give "2_5".
    parameters.Add("SpecialLevel_", std::to_string(first) + "_" + std::to_string(second));
    // The service gets a pointer to a local, valid only until this method returns.
    SendFirebase(eventName, &parameters);
}

void AnalyticsManager::TrackEventFirebase(const std::string& eventName, int index) {
    AnalyticsParameters parameters;
    parameters.Add("HardLevel_", std::to_string(index));
    SendFirebase(eventName, &parameters);
}

void AnalyticsManager::TrackEventFirebase(const std::string& eventName, bool isWithParameter) {
    Engine::Log::Info("firename eventname : " + eventName);
    if (!isWithParameter) {
        SendFirebase(eventName, nullptr);
        return;
    }
    AnalyticsParameters parameters;
    // Added as the number itself, where the special and hard overloads add text.
    parameters.Add("Level", Data::PlayerData::CurrentLevelId());
    SendFirebase(eventName, &parameters);
}

}  // namespace PelliquinStudio::Scripts
