/*
 * Connects the level events and the timed event's state to the icon and the pages. Initialize
 * subscribes to the level events, which show or hide the icon, while Update rewrites the countdown
 * as long as the stored active flag is set. Pages come from the controller's requests or from
 * content messages, and both paths end in InitPage, which clones a template and hands the page its
 * controller. The panel keeps no pointer to an open page; each page removes itself.
 */
#include "game/TimeEvent/Scripts/TimeEventPanel.h"

#include <variant>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/TimeEvent/Scripts/SubscribeOnce.h"
#include "game/TimeEvent/Scripts/TimeEventPage.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"

namespace PelliquinStudio::Scripts {

void TimeEventPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    // Update does nothing until this is set, so the countdown is not written before the base is
    // ready.
    _isInitialized = true;
    ListenToLevelRoad(true);
}

void TimeEventPanel::ListenToLevelRoad(bool listen) {
    const GameManager* hub = GetGameManager();
    EventManager* events = hub ? hub->EventManager.Get() : nullptr;
    if (!events) {
        // A missing hub is an error only when subscribing; during teardown it may already be gone
        // and there is nothing left to undo.
        if (listen) Engine::Log::Error("TimeEventPanel: there is no event hub to follow the levels on", this);
        return;
    }
    SubscribeOnce(events->OnLevelFinished, this, &TimeEventPanel::ActivateEventIcon, listen);
    SubscribeOnce(events->OnLevelStarted, this, &TimeEventPanel::DeactivateEventIcon, listen);
}

void TimeEventPanel::OnDestroy() { ListenToLevelRoad(false); }

void TimeEventPanel::Update() {
    // The static flag is asked first, so the controller is looked up only while an event is marked
    // active.
    if (_isInitialized && TimeLevelEventController::IsEventActive()) PopulateIconTime();
}

TimeLevelEventController* TimeEventPanel::Controller() const {
    const GameManager* hub = GetGameManager();
    return hub ? hub->TimeLevelEventController.Get() : nullptr;
}

std::string TimeEventPanel::FormatRemainingTime(Engine::TimeSpan remaining) {
    // A negative span would give negative parts in the text, so it is shown as 00:00:00.
    if (remaining.Ticks < 0) remaining = {};
    // Hours come from the whole span and are not cut at a day: 93,849 seconds give 26 hours, 4
    // minutes and 9 seconds.
    const int64_t hours = remaining.Ticks / Engine::TimeSpan::TicksPerHour;
    return Engine::Format(kTimeFormat, hours, remaining.Minutes(), remaining.Seconds());
}

void TimeEventPanel::PopulateIconTime() {
    const TimeLevelEventController* controller = Controller();
    if (!controller || controller->IsRewardReady()) return;
    if (Engine::Text* text = _timeText.Get()) text->text = FormatRemainingTime(controller->GetRemainingTime());
}

void TimeEventPanel::PopulateIconLevelCounter() {
    const TimeLevelEventController* controller = Controller();
    Engine::Text* text = _completedLevelCounterText.Get();
    if (!controller || !text) return;
    const EventData& data = controller->GetEventData();
    text->text = Engine::Format(kCounterFormat, data.CompletedLevelCount, data.RequestedLevelCount);
}

void TimeEventPanel::ActivateEventIcon(bool) {
    // The active flag outlives the deadline until the event is reset, so the icon can also show
    // while an ended event awaits its answer.
    if (TimeLevelEventController::IsEventActive()) SetEventIcon(true);
}

void TimeEventPanel::DeactivateEventIcon() { SetEventIcon(false); }

void TimeEventPanel::SetEventIcon(bool isActive) {
    if (Engine::GameObject* icon = _eventIcon.Get()) icon->SetActive(isActive);
}

TimeEventPage* TimeEventPanel::InitPage(const std::shared_ptr<Engine::Prefab>& page) {
    if (!page || !page->Root()) {
        Engine::Log::Error("TimeEventPanel: the page has no template", this);
        return nullptr;
    }
    Engine::GameObject* copy = page->Instantiate(transform());
    TimeEventPage* created = copy ? copy->GetComponent<TimeEventPage>() : nullptr;
    if (!created) {
        Engine::Log::Error("TimeEventPanel: the template \"" + page->Root()->name + "\" holds no page", this);
        // The clone already sits under the panel and has no page to close it, so it must be
        // removed here.
        if (copy) Engine::Destroy(copy);
        return nullptr;
    }
    // The controller may be null; pages accept that and log an error when a button needs it.
    created->Initialize(Controller());
    return created;
}

TimeEventPage* TimeEventPanel::RequestPage(TimeEventPageType timeEventPageType) {
    switch (timeEventPageType) {
        case TimeEventPageType::Offer:
            return InitPage(_offerPage);
        case TimeEventPageType::Complete:
            return InitPage(_completePage);
        case TimeEventPageType::Fail:
            return InitPage(_failPage);
        case TimeEventPageType::Info:
            return InitPage(_infoPage);
    }
    return nullptr;
}

void TimeEventPanel::RequestInfoPage() { InitPage(_infoPage); }

// A message counts only when both its name and its argument type match; anything else goes to the
// base. True means the message was recognised, even if no page could be made.
bool TimeEventPanel::ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) {
    if (method == "RequestInfoPage" && std::holds_alternative<std::monostate>(argument)) {
        RequestInfoPage();
        return true;
    }
    if (method == "RequestPage" && std::holds_alternative<int32_t>(argument)) {
        // Any integer can arrive here: 2 opens the fail page, while 7 matches no case in
        // RequestPage and opens nothing.
        RequestPage(static_cast<TimeEventPageType>(std::get<int32_t>(argument)));
        return true;
    }
    if (method == "SetEventIcon" && std::holds_alternative<bool>(argument)) {
        SetEventIcon(std::get<bool>(argument));
        return true;
    }
    return UIPanel::ReceiveMessage(method, argument);
}

}  // namespace PelliquinStudio::Scripts
