#pragma once
// The timed level event: at the offer levels the player may accept to finish 30 levels within
// `_eventHour` hours. Accepting starts the clock; every level end in time counts one level; the
// 30th opens the reward page (3 hints, or 6 after a rewarded video), a level end after the time
// opens the fail page (give up, or one more hour after a rewarded video). The state lives in three
// settings keys, "IsEventActive", "EventSaveDataJson" and "TimeSaveJson", written and committed at
// every change, so a killed game resumes where it stood. The clock is the device's local time,
// read when needed; no timer runs here. The pages and the HUD icon are TimeEventPanel's.
// Main thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/TimeEvent/Scripts/EventData.h"
#include "game/TimeEvent/Scripts/EventLevels.h"
#include "game/TimeEvent/Scripts/EventLevelsFromJson.h"
#include "game/TimeEvent/Scripts/TimeEventPageType.h"

namespace PelliquinStudio::Scripts {

class EventManager;
class TimeEventPanel;

class TimeLevelEventController : public CustomBehaviour {
    PQ_COMPONENT(TimeLevelEventController)
public:
    static constexpr const char* kIsEventActiveKey = "IsEventActive";
    static constexpr const char* kRewardVideoTag = "EVENT_HINT";
    static constexpr const char* kExtraTimeVideoTag = "EVENT_EXTRATIME";
    static constexpr int kRewardHints = 3;
    static constexpr int kRewardHintsWithVideo = 6;
    // How the start of the clock is written: ISO 8601 local date and time, whole seconds.
    static constexpr const char* kStartTimeFormat = "s";

    // Raised, when heard, as an event starts, as its offer is turned down and as it ends (true
    // when its target was reached).
    Engine::Event<> OnEventStarted;
    Engine::Event<> OnEventOfferRejected;
    Engine::Event<bool> OnEventEnded;
    // The remote offer list as it came.
    std::string json;

    // 1 in "IsEventActive" from the acceptance until the event is reset.
    static bool IsEventActive();
    static void IsEventActive(bool active);

    const EventData& GetEventData() const { return _eventData; }
    const EventLevelsFromJson& OfferLevels() const { return _eventLevels; }
    Engine::TimeSpan CurrentDuration() const { return _challengeDuration; }
    Engine::DateTime StartDateTime() const { return _startDateTime; }
    // The event reached its target and its reward is not taken yet.
    bool IsRewardReady() const { return _isRewardReady; }
    bool IsInitialized() const { return _isInitialized; }

    using CustomBehaviour::Initialize;
    // Reads the offer levels, then resumes a stored event (or, with none, listens for level starts
    // at offer levels). A stored event whose record or start cannot be read is reset and offered
    // again; one that reached its target offers its reward even when its time has run out since.
    void Initialize(GameManager* gameManager) override;

    // At a level start: the offer page when no event runs and the main-level counter stands at an
    // offer level.
    void RequestOffer();
    // The offer page, whatever the level.
    void RequestOfferPanelWithButton();
    // Starts an event: the clock from now, the state stored and committed. Nothing while one runs.
    void RequestEvent();
    // At a level end while an event runs: counts the level when in time and ends the event when
    // its target is reached or its time is over. The flag is not read.
    void CheckEventCompletion(bool success);
    // What is left of the allowed duration; zero once it is over.
    Engine::TimeSpan GetRemainingTime() const;
    bool CheckTime() const;
    // The reward: 3 hints at once, or with `withAd` a rewarded video whose completion brings 6.
    // The event is reset at once either way.
    void GetReward(bool withAd);
    // A rewarded video whose completion restarts the clock from now with `extraDurationHours`
    // hours, the count kept. Without it nothing changes.
    void AddExtraTime(float extraDurationHours);
    // Back to no event: a fresh record, the keys cleared and committed.
    void ResetEventData();
    // Writes the start and the record while an event runs, and commits them.
    void SaveTime();

    void EventStartedNotif();
    void EventEndedNotif(bool success);
    void EventOfferRejectedNotif();

    // A comma-separated list of decimal level numbers (blanks around each allowed); none when any
    // piece is not one.
    static std::optional<std::vector<int32_t>> ParseLevelList(std::string_view text);
    // A stored start: ISO 8601 first, then the device's general date-and-time text in the culture
    // of its language (what earlier versions wrote); none when neither reads.
    static std::optional<Engine::DateTime> ReadStartTime(std::string_view text, std::string_view languageCode);

    void Reflect(Engine::Visitor& v) override {
        v.Field("_eventHour", _eventHour);
        v.Field("_eventJson", _eventJson);
        v.Field("_eventLevels", _eventLevels);
    }

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void ReadOfferLevels();
    std::string RemoteOfferList() const;
    // The stored event back in place; false (and the event reset) when it cannot be read.
    bool RestoreEvent();
    // The reward page for a reached target, the fail page once the time is over; else only the counter.
    void CheckStoredEvent();
    // The complete or the fail page, the end raised, level ends no longer counted.
    void EndEvent(bool success);
    void GrantExtraTime(float hours);
    // Writes the start and the record and commits the settings store.
    void StoreEvent();
    void StartClock(Engine::TimeSpan duration);
    void AddHints(int count);
    // The hub's event hub; an error when it is missing and `listen` asks for it.
    EventManager* Events(bool listen, const char* what) const;
    void ListenForLevelEnds(bool listen);
    void ListenForLevelStarts(bool listen);
    void OpenPage(TimeEventPageType page) const;
    void RefreshCounter() const;
    TimeEventPanel* Panel() const;

    int32_t _eventHour = 24;
    Engine::DateTime _startDateTime;
    Engine::TimeSpan _challengeDuration;
    EventLevels _eventJson;
    EventLevelsFromJson _eventLevels;
    EventData _eventData;
    bool _isInitialized = false;
    bool _isRewardReady = false;
};

}  // namespace PelliquinStudio::Scripts
