#pragma once
// The timed event's screens: the event icon on the HUD layer with its countdown and level counter,
// shown between a level's end and the next level's start while an event runs, and the four pages
// (offer, complete, fail, info), made from their templates when asked and gone once answered.
// A main panel, shown from the start of the game scene. Content binds the icon's button to
// "RequestInfoPage" (also "RequestPage" with the page's number and "SetEventIcon" with a flag).
// Main thread.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Text.h"
#include "game/Scripts/UI/UIPanel.h"
#include "game/TimeEvent/Scripts/TimeEventPageType.h"

namespace PelliquinStudio::Scripts {

class TimeEventPage;
class TimeLevelEventController;

class TimeEventPanel : public UIPanel {
    PQ_COMPONENT(TimeEventPanel)
public:
    static constexpr const char* kTimeFormat = "{0:D2}:{1:D2}:{2:D2}";
    static constexpr const char* kCounterFormat = "{0}/{1}";

    // Page templates.
    std::shared_ptr<Engine::Prefab> _offerPage;
    std::shared_ptr<Engine::Prefab> _completePage;
    std::shared_ptr<Engine::Prefab> _failPage;
    std::shared_ptr<Engine::Prefab> _infoPage;
    Engine::Ref<Engine::GameObject> _eventIcon;
    Engine::Ref<Engine::Text> _timeText;
    Engine::Ref<Engine::Text> _completedLevelCounterText;

    using UIPanel::Initialize;
    // The base, then the icon follows the level road.
    void Initialize(Scripts::UIManager* uiManager) override;

    // The controller's remaining time, whole hours first ("26:04:09"); left as it is while the
    // reward waits.
    void PopulateIconTime();
    // "completed/requested".
    void PopulateIconLevelCounter();
    // At a level end: the icon shows while an event runs. The flag is not read.
    void ActivateEventIcon(bool success);
    // At a level start: the icon hides.
    void DeactivateEventIcon();
    // A copy of the template under the panel, initialized with the hub's timed-event controller;
    // null (with an error) when the template is missing or holds no page.
    TimeEventPage* InitPage(const std::shared_ptr<Engine::Prefab>& page);
    // InitPage with the template of that kind; null for any other value.
    TimeEventPage* RequestPage(TimeEventPageType timeEventPageType);
    void RequestInfoPage();
    void SetEventIcon(bool isActive);

    // The countdown text of a remaining time.
    static std::string FormatRemainingTime(Engine::TimeSpan remaining);

    bool ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_offerPage", _offerPage);
        v.Field("_completePage", _completePage);
        v.Field("_failPage", _failPage);
        v.Field("_infoPage", _infoPage);
        v.Field("_eventIcon", _eventIcon);
        v.Field("_timeText", _timeText);
        v.Field("_completedLevelCounterText", _completedLevelCounterText);
    }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    TimeLevelEventController* Controller() const;
    void ListenToLevelRoad(bool listen);

    bool _isInitialized = false;
};

}  // namespace PelliquinStudio::Scripts
