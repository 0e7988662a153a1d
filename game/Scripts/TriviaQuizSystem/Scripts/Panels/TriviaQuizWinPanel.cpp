/*
 * Ends a finished chapter: both buttons destroy this panel, and Next also hides the chapter list,
 * which removes its cards. The buttons are heard while the panel is enabled.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizWinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"

namespace PelliquinStudio::TriviaQuizSystem {

void TriviaQuizWinPanel::Awake() {
    if (TextHandler* text = noThanksTextHandler.Get()) text->SetText(TextHandler::Localized(noThanksText));
}

void TriviaQuizWinPanel::OnEnable() {
    Engine::ListenToClicks(this, true, {{nextButton, &TriviaQuizWinPanel::Next}, {noThanksButton, &TriviaQuizWinPanel::NoThanks}});
    Engine::StartRoutine(this, RebuildLayout());
}

void TriviaQuizWinPanel::OnDisable() {
    Engine::ListenToClicks(this, false, {{nextButton, &TriviaQuizWinPanel::Next}, {noThanksButton, &TriviaQuizWinPanel::NoThanks}});
}

Engine::Routine TriviaQuizWinPanel::RebuildLayout() {
    // As the text is set in Awake, a rebuild one frame later measures the layouts with the final
    // wording.
    co_await Engine::NextFrame{};
    RebuildLayouts(layoutGroup);
}

void TriviaQuizWinPanel::NoThanks() {
    PlayMediumHaptic();
    Engine::Destroy(gameObject());
}

void TriviaQuizWinPanel::Next() {
    PlayMediumHaptic();
    // The object is only marked for destruction here, so the rest of the method still runs.
    Engine::Destroy(gameObject());
    if (TriviaQuizContentPanel* list = TriviaLevelRoad::ContentPanel()) {
        // HidePanel releases the lock too; doing it here means input is already free when the list
        // starts to close.
        TriviaLevelRoad::SetInputLockInLevel(false);
        list->HidePanel();
    }
}

}  // namespace PelliquinStudio::TriviaQuizSystem
