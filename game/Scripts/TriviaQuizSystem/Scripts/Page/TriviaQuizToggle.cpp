/*
 * Passes one change of its own value to the page it was given, and works without a page too. It
 * listens while it is enabled.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizToggle.h"

#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

TriviaQuizPage* TriviaQuizToggle::Page() const { return _triviaQuizPage.Get(); }

void TriviaQuizToggle::SetTriviaQuizPage(TriviaQuizPage* page) { _triviaQuizPage = Engine::Ref<TriviaQuizPage>(page); }

TriviaQuizSystem::TextHandler* TriviaQuizToggle::TextHandler() const {
    return _textHandler.Get([this] { return GetComponentInChildren<TriviaQuizSystem::TextHandler>(true); });
}

void TriviaQuizToggle::OnEnable() {
    Engine::Toggle::OnEnable();
    // An answer leaves the toggle locked, so enabling it again is what makes it answerable once
    // more.
    interactable = true;
    onValueChanged.Add(this, &TriviaQuizToggle::OnValueChanged);
}

void TriviaQuizToggle::OnDisable() {
    onValueChanged.Remove(this, &TriviaQuizToggle::OnValueChanged);
    Engine::Toggle::OnDisable();
}

void TriviaQuizToggle::OnValueChanged(bool isOn) {
    // The lock comes before the events, so listeners already find this toggle closed. A change to
    // either state counts as an answer; the page gets _correctToggle, not isOn.
    interactable = false;
    TriviaQuizPage* page = _triviaQuizPage.Get();
    if (page) page->OnDisableToggleInteraction.Raise();
    onValueChangedWithEventId.Raise(isOn, eventId);
    if (page) page->OnAnswered.Raise(_correctToggle);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
