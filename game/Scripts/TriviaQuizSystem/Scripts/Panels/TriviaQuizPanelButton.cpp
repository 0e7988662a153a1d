/*
 * Shows or hides the HUD's way into the trivia mode and opens the chapter list on a click. Start
 * loads the configuration, subscribes and tests once; each finished level then repeats the test
 * with the player's current level.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPanelButton.h"

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"

namespace PelliquinStudio::TriviaQuizSystem {

// The subscriptions last from Start to OnDestroy, not from enable to disable, so hiding the button
// does not keep it from hearing the next level end.
void TriviaQuizPanelButton::Start() {
    if (!config) config = Engine::Resources::LoadConfig<TriviaQuizLevelConfig>();
    Engine::ListenToClicks(this, true, {{panelAppearButton, &TriviaQuizPanelButton::ShowPanel}});
    Scripts::GameManager* hub = Scripts::GameManager::Instance();
    if (Scripts::EventManager* events = hub ? hub->EventManager.Get() : nullptr) {
        events->OnLevelFinished.Add(this, &TriviaQuizPanelButton::TryAppear);
        // Kept so that OnDestroy unsubscribes from this same object without asking the hub, which
        // may be gone by then.
        _events = Engine::Ref<Scripts::EventManager>(events);
    }
    TryAppear(true);
}

void TriviaQuizPanelButton::OnDestroy() {
    Engine::ListenToClicks(this, false, {{panelAppearButton, &TriviaQuizPanelButton::ShowPanel}});
    if (Scripts::EventManager* events = _events.Get()) events->OnLevelFinished.Remove(this, &TriviaQuizPanelButton::TryAppear);
}

// The parameter is there to fit the event and is ignored. Without a configuration the button stays
// hidden.
void TriviaQuizPanelButton::TryAppear(bool) {
    Activate(config && config->IsAvailable(Scripts::Data::PlayerData::CurrentLevelId()));
}

void TriviaQuizPanelButton::Activate(bool isActive) {
    if (Engine::Image* shown = image.Get()) shown->gameObject()->SetActive(isActive);
}

void TriviaQuizPanelButton::ShowPanel() {
    TriviaQuizContentPanel* list = TriviaLevelRoad::ContentPanel();
    if (!list) return;
    list->ShowPanel();
    list->GoToActiveCardNormalizedPosition(true);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
