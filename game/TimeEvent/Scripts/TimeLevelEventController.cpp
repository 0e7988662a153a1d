/*
 * Runs a timed challenge: finish a requested number of levels before a countdown ends, then
 * collect hints. Initialize either resumes a stored event or waits for a level start that matches
 * the offer list. RequestEvent starts the clock, each level end goes through CheckEventCompletion,
 * and EndEvent opens the page whose buttons call GetReward, AddExtraTime or ResetEventData. The
 * active flag lives in PlayerPrefs and stays set after EndEvent until ResetEventData, so an
 * unanswered result survives a restart. Progress and start time are stored together by StoreEvent.
 */
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Culture.h"
#include "engine/text/DateFormat.h"
#include "engine/text/DateParser.h"
#include "engine/text/Format.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/TimeEvent/Scripts/SubscribeOnce.h"
#include "game/TimeEvent/Scripts/TimeEventPanel.h"
#include "publisher/ads/AdCallback.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"

namespace PelliquinStudio::Scripts {

namespace {

Engine::DateTime LocalNow() {
    Engine::World* world = Engine::World::Current();
    // With no world there is no clock, and the default DateTime is returned.
    return world ? world->GetClock().Now() : Engine::DateTime{};
}

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // Both ends are inclusive, hence the +1: in " 12 " the first is 1 and the last is 2, which
    // gives 2 characters.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A decimal 32-bit integer with an optional sign; none for anything else.
std::optional<int32_t> ParseLevelNumber(std::string_view piece) {
    piece = TrimBlanks(piece);
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is removed by hand.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '+') return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be used up: "12a" stops at the letter and is refused, and a number too
    // large for 32 bits sets the error.
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

}  // namespace

// Static and read from PlayerPrefs, so the panel can ask without holding a controller; a missing
// key counts as inactive.
bool TimeLevelEventController::IsEventActive() { return Engine::PlayerPrefs::GetInt(kIsEventActiveKey, 0) == 1; }

void TimeLevelEventController::IsEventActive(bool active) { Engine::PlayerPrefs::SetInt(kIsEventActiveKey, active ? 1 : 0); }

// All or nothing: "5, 12,20" gives 5, 12 and 20, while "5,,7", "5," and an empty text give no
// list, because an empty piece is not a number.
std::optional<std::vector<int32_t>> TimeLevelEventController::ParseLevelList(std::string_view text) {
    std::vector<int32_t> levels;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        const auto level = ParseLevelNumber(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (!level) return std::nullopt;
        levels.push_back(*level);
        if (comma == std::string_view::npos) return levels;
        // At most the text's length, which substr still accepts; a trailing comma therefore yields
        // an empty piece and not an exception.
        start = comma + 1;
    }
}

std::optional<Engine::DateTime> TimeLevelEventController::ReadStartTime(std::string_view text, std::string_view languageCode) {
    // Parse tries ISO 8601 before the culture's own forms.
    return Engine::DateParser::Parse(text, Engine::Culture::ForLanguage(languageCode));
}

void TimeLevelEventController::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (_isInitialized) {
        Engine::Log::Warning("TimeLevelEventController: already initialized", this);
        return;
    }
    // Read before the stored event, so the levels are known whichever branch follows.
    ReadOfferLevels();
    _eventData = EventData{};
    if (IsEventActive()) {
        // Must precede CheckStoredEvent, whose time check subtracts the elapsed time from this
        // duration.
        _challengeDuration = Engine::TimeSpan::FromHours(_eventHour);
        if (RestoreEvent()) {
            // Subscribing comes before the check because EndEvent unsubscribes; the other way
            // round, an event that ended while the game was closed would go on counting levels.
            ListenForLevelEnds(true);
            CheckStoredEvent();
        } else {
            // RestoreEvent has already cleared the active flag here, so RequestEvent will accept a
            // new start.
            ListenForLevelStarts(true);
            RequestOfferPanelWithButton();
        }
    } else {
        ListenForLevelStarts(true);
    }
    // Set last, so that SaveTime cannot overwrite the stored event while it is still being read
    // back.
    _isInitialized = true;
}

void TimeLevelEventController::ReadOfferLevels() {
    json = RemoteOfferList();
    Engine::Log::Warning("EVENT STRING : " + json + " ", this);
    const auto levels = ParseLevelList(json);
    if (!levels) {
        Engine::Log::Warning("FORMAT ERROR", this);
        // A text that fails to parse adds no levels, so level starts bring no offer from it.
        return;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        _eventLevels.Levels.push_back((*levels)[i]);
        Engine::Log::Warning(Engine::Format("EVENT ORDER INDEX {0} : {1}", i, (*levels)[i]), this);
    }
}

bool TimeLevelEventController::RestoreEvent() {
    const std::string record = Engine::PlayerPrefs::GetString(EventData::kSaveKey, "");
    // Parsed into a local first; the members change only after both the progress and the start
    // time have been read.
    EventData stored;
    std::string error;
    if (!Engine::JsonDocument::FromJson(record, stored, &error)) {
        Engine::Log::Warning("The running timed event's progress \"" + record + "\" cannot be read (" + error +
                                 "); the event is reset and offered again",
                             this);
        ResetEventData();
        return false;
    }
    const std::string start = EventData::TimeSaveJson();
    // The text was written by StoreEvent with kStartTimeFormat, so a change to that format must
    // still parse here.
    const auto startTime = ReadStartTime(start, Engine::SystemInfo::systemLanguage);
    if (!startTime) {
        Engine::Log::Warning("The running timed event's start \"" + start +
                                 "\" cannot be read; the event is reset and offered again",
                             this);
        ResetEventData();
        return false;
    }
    _eventData = stored;
    _startDateTime = *startTime;
    return true;
}

void TimeLevelEventController::CheckStoredEvent() {
    // A reached target keeps its reward even when the time ran out while the game was closed.
    if (_eventData.CompletedLevelCount >= _eventData.RequestedLevelCount)
        EndEvent(true);
    else if (!CheckTime())
        EndEvent(false);
    else
        RefreshCounter();
}

void TimeLevelEventController::RequestOffer() {
    if (IsEventActive()) return;
    const auto& levels = _eventLevels.Levels;
    // The level must match exactly: with 5 and 12 in the list, level 12 brings the offer and level
    // 13 does not. Duplicates in the list change nothing.
    if (std::find(levels.begin(), levels.end(), Data::PlayerData::CurrentLevelId()) != levels.end()) OpenPage(TimeEventPageType::Offer);
}

// Skips both the active check and the level list, unlike RequestOffer.
void TimeLevelEventController::RequestOfferPanelWithButton() { OpenPage(TimeEventPageType::Offer); }

void TimeLevelEventController::RequestEvent() {
    // A second start would move the start time to now and so lengthen the running event.
    if (IsEventActive()) {
        Engine::Log::Warning("A timed event is already running; it is not started again", this);
        return;
    }
    // Comes before StoreEvent, which writes the start time set here.
    StartClock(Engine::TimeSpan::FromHours(_eventHour));
    IsEventActive(true);
    EventStartedNotif();
    ListenForLevelEnds(true);
    StoreEvent();
}

void TimeLevelEventController::CheckEventCompletion(bool) {
    // Time is checked before counting, so a level finished after the deadline does not raise the
    // count.
    if (!CheckTime()) {
        EndEvent(false);
        return;
    }
    ++_eventData.CompletedLevelCount;
    // Stored before EndEvent: if the game closes on the complete page, the next launch finds the
    // target reached and offers the reward again. With a target of 3, the third level stores 3 and
    // then ends the event.
    StoreEvent();
    if (_eventData.CompletedLevelCount < _eventData.RequestedLevelCount) {
        RefreshCounter();
        return;
    }
    EndEvent(true);
}

// Ends the counting but keeps the active flag and the data, because GrantExtraTime works only on
// an active event and the pages still show the progress.
void TimeLevelEventController::EndEvent(bool success) {
    Engine::Log::Info(success ? "EVENT COMPLETED" : "EVENT FAILED", this);
    // Set before the page opens, since GetReward refuses without it; it also freezes the icon's
    // countdown.
    if (success) _isRewardReady = true;
    OpenPage(success ? TimeEventPageType::Complete : TimeEventPageType::Fail);
    EventEndedNotif(success);
    ListenForLevelEnds(false);
    RefreshCounter();
}

Engine::TimeSpan TimeLevelEventController::GetRemainingTime() const {
    const Engine::TimeSpan left = _challengeDuration - (LocalNow() - _startDateTime);
    // Never negative: one hour started at 10:00 leaves 15 minutes at 10:45 and zero at 11:10.
    return left.Ticks > 0 ? left : Engine::TimeSpan{};
}

// Exactly at the deadline nothing remains, so the time already counts as over.
bool TimeLevelEventController::CheckTime() const { return GetRemainingTime().Ticks > 0; }

void TimeLevelEventController::GetReward(bool withAd) {
    // ResetEventData clears this flag, so a second press or a later quit cannot pay the same
    // reward twice.
    if (!_isRewardReady) {
        Engine::Log::Warning("The timed event has no reward to take", this);
        return;
    }
    if (withAd) {
        // The callback may outlive the controller, so it goes through a Ref and does nothing once
        // the controller is gone.
        Engine::Ref<TimeLevelEventController> self(this);
        OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().Show(
            OrvendellGames::ZelvarModule::AdCallback(this,
                                                     [self] {
                                                         if (TimeLevelEventController* controller = self.Get())
                                                             controller->AddHints(kRewardHintsWithVideo);
                                                     }),
            nullptr, std::string(kRewardVideoTag));
    } else {
        AddHints(kRewardHints);
    }
    // Runs in both branches. AddHints reads no event state, so the video's callback works whether
    // it fires before or after this reset.
    ResetEventData();
}

void TimeLevelEventController::AddExtraTime(float extraDurationHours) {
    // The callback belongs to the controller and not to the fail page, which closes as soon as its
    // button's action returns.
    Engine::Ref<TimeLevelEventController> self(this);
    OrvendellGames::ZelvarModule::Zelvar::RewardedVideo().Show(
        OrvendellGames::ZelvarModule::AdCallback(this,
                                                 [self, extraDurationHours] {
                                                     if (TimeLevelEventController* controller = self.Get())
                                                         controller->GrantExtraTime(extraDurationHours);
                                                 }),
        nullptr, std::string(kExtraTimeVideoTag));
}

void TimeLevelEventController::GrantExtraTime(float hours) {
    // The event may have been reset between the request and the callback; without this check its
    // clock would start again with no event running.
    if (!IsEventActive()) {
        Engine::Log::Warning("No timed event runs; the extra time is not granted", this);
        return;
    }
    // Replaces both duration and start, so the countdown runs from now; the completed count is
    // kept, and 2 of 5 stays 2 of 5.
    StartClock(Engine::TimeSpan::FromHours(hours));
    // Needed because EndEvent dropped this subscription when the time ran out.
    ListenForLevelEnds(true);
    StoreEvent();
}

// Returns to the state with no event, in memory and in PlayerPrefs. The offer list and the
// level-start subscription stay, so a new offer can follow.
void TimeLevelEventController::ResetEventData() {
    _eventData.CompletedLevelCount = 0;
    _eventData = EventData{};
    _isRewardReady = false;
    Engine::PlayerPrefs::SetString(EventData::kSaveKey, "");
    IsEventActive(false);
    ListenForLevelEnds(false);
    Engine::PlayerPrefs::Save();
}

void TimeLevelEventController::SaveTime() {
    // Before the stored event is read back, what is in memory is not the event.
    if (_isInitialized && IsEventActive()) StoreEvent();
}

// Writes the start time and the progress as separate entries, which RestoreEvent needs together,
// then saves them at once.
void TimeLevelEventController::StoreEvent() {
    EventData::TimeSaveJson(Engine::DateFormat::Format(_startDateTime, kStartTimeFormat));
    Engine::PlayerPrefs::SetString(EventData::kSaveKey, Engine::JsonDocument::ToJson(_eventData));
    Engine::PlayerPrefs::Save();
}

void TimeLevelEventController::StartClock(Engine::TimeSpan duration) {
    _challengeDuration = duration;
    // Whole seconds, as the start is stored: a resumed event keeps the same end.
    const Engine::DateTime now = LocalNow();
    _startDateTime = now.AddTicks(-(now.Ticks % Engine::TimeSpan::TicksPerSecond));
}

void TimeLevelEventController::EventStartedNotif() { EventManager::RaiseIfHeard(OnEventStarted); }

void TimeLevelEventController::EventEndedNotif(bool success) { EventManager::RaiseIfHeard(OnEventEnded, success); }

void TimeLevelEventController::EventOfferRejectedNotif() { EventManager::RaiseIfHeard(OnEventOfferRejected); }

void TimeLevelEventController::OnApplicationFocus(bool hasFocus) {
    // Saves on losing focus, since a game in the background may be ended without further notice.
    if (!hasFocus) SaveTime();
}

void TimeLevelEventController::OnApplicationQuit() {
    // A reward still waiting at quit is paid without a video; the reset inside GetReward then
    // keeps the next launch from offering it again.
    if (_isRewardReady) GetReward(false);
}

void TimeLevelEventController::OnDestroy() {
    ListenForLevelEnds(false);
    ListenForLevelStarts(false);
    // Stores only a running event; after a reset the flag is off and nothing is written back.
    SaveTime();
}

EventManager* TimeLevelEventController::Events(bool listen, const char* what) const {
    const GameManager* hub = GetGameManager();
    EventManager* events = hub ? hub->EventManager.Get() : nullptr;
    // Only a wish to listen makes a missing hub an error; when unsubscribing, the null result
    // simply skips the call. The text in `what` completes the message.
    if (!events && listen) Engine::Log::Error(std::string("TimeLevelEventController: there is no event hub to ") + what, this);
    return events;
}

void TimeLevelEventController::ListenForLevelEnds(bool listen) {
    if (EventManager* events = Events(listen, "count level ends on"))
        SubscribeOnce(events->OnLevelFinished, this, &TimeLevelEventController::CheckEventCompletion, listen);
}

void TimeLevelEventController::ListenForLevelStarts(bool listen) {
    if (EventManager* events = Events(listen, "offer the event on"))
        SubscribeOnce(events->OnLevelStarted, this, &TimeLevelEventController::RequestOffer, listen);
}

TimeEventPanel* TimeLevelEventController::Panel() const {
    const GameManager* hub = GetGameManager();
    const Scripts::UIManager* ui = hub ? hub->UIManager.Get() : nullptr;
    return ui ? ui->TimeEventPanel.Get() : nullptr;
}

// Resolves the panel at each call and keeps no pointer to it; without a panel the page is logged
// and not shown.
void TimeLevelEventController::OpenPage(TimeEventPageType page) const {
    if (TimeEventPanel* panel = Panel()) {
        panel->RequestPage(page);
        return;
    }
    Engine::Log::Error("TimeLevelEventController: there is no timed-event panel to open the " +
                           Engine::EnumToString(page) + " page on",
                       this);
}

void TimeLevelEventController::RefreshCounter() const {
    if (TimeEventPanel* panel = Panel()) panel->PopulateIconLevelCounter();
}

std::string TimeLevelEventController::RemoteOfferList() const {
    const GameManager* hub = GetGameManager();
    const Scripts::RemoteConfigManager* remote = hub ? hub->RemoteConfigManager.Get() : nullptr;
    // Without a remote config the text is empty, which ParseLevelList refuses, so the level list
    // gains nothing.
    return remote ? remote->EventLevelsJson : std::string();
}

void TimeLevelEventController::AddHints(int count) {
    const GameManager* hub = GetGameManager();
    Scripts::HintUtilityController* hints = hub ? hub->HintUtilityController.Get() : nullptr;
    // With no hint controller the amount is logged and not added, and nothing retries it later.
    if (!hints) {
        Engine::Log::Error("TimeLevelEventController: there is no hint controller to add " + std::to_string(count) +
                               " hints to",
                           this);
        return;
    }
    hints->AddHint(count);
    Engine::Log::Info("The timed event's reward: " + std::to_string(count) + " hints", this);
}

}  // namespace PelliquinStudio::Scripts
