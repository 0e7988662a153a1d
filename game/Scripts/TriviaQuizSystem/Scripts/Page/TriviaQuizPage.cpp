/*
 * Fills a question page from its content and reacts to the answer. Initialize gives each toggle
 * its text, its correctness and a link back to this page. The page listens to its own two events:
 * one locks the toggles, the other plays the feedback for the result.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizToggle.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaQuizControllerUIHandler.h"
#include "platform/os/Haptics.h"

namespace PelliquinStudio::TriviaQuizSystem {

void PlayMediumHaptic() { Platform::Os::Haptics::Play(Platform::Os::HapticType::MediumImpact); }

void RebuildLayouts(const std::vector<Engine::Ref<Engine::RectTransform>>& rects) {
    for (const auto& rect : rects)
        if (Engine::RectTransform* r = rect.Get()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

void TriviaQuizPage::Awake() {
    for (const auto& toggle : quizToggles)
        if (TriviaQuizToggle* t = toggle.Get()) t->SetGroup(toggleGroup.Get());
    Engine::StartRoutine(this, RebuildLayout());
    if (Engine::GameObject* checkMark = _checkMarkIcon.Get()) checkMark->SetActive(false);
    // Bound once here rather than in OnEnable, so this handler stays attached while the page is
    // disabled.
    OnAnswered.Add(this, &TriviaQuizPage::QuestionAnswered);
}

void TriviaQuizPage::OnEnable() {
    OnDisableToggleInteraction.Add(this, &TriviaQuizPage::DisableToggleInteraction);
    Engine::ListenToClicks(this, true, {{closeButton, &TriviaQuizPage::HidePage}});
}

void TriviaQuizPage::OnDisable() {
    OnDisableToggleInteraction.Remove(this, &TriviaQuizPage::DisableToggleInteraction);
    Engine::ListenToClicks(this, false, {{closeButton, &TriviaQuizPage::HidePage}});
}

Engine::Routine TriviaQuizPage::RebuildLayout() {
    // The wait lets an Initialize made in the same frame as Awake set its texts before the layouts
    // are rebuilt.
    co_await Engine::NextFrame{};
    RebuildLayouts(layoutGroup);
}

void TriviaQuizPage::Initialize(std::shared_ptr<TriviaQuizDataAsset> content, const TriviaQuestionData& question,
                                int pageIndex) {
    _quizDataAsset = std::move(content);
    // The question is copied, so the answers reference below points into this page and not into
    // the caller's data.
    _triviaQuestionData = question;
    _pageIndex = pageIndex;
    _totalPageIndex = _quizDataAsset ? static_cast<int>(_quizDataAsset->triviaQuestionData.size()) : 0;
    // The index is printed as given: 1 with five questions reads "1 / 5". Without content the
    // total is 0.
    if (auto* indicator = pageIndicatorHandler.Get())
        indicator->SetText(Engine::Format(kIndicatorFormat, _pageIndex, _totalPageIndex));
    if (auto* chapter = chapterHandler.Get(); chapter && _quizDataAsset)
        chapter->SetText(TextHandler::Localized(_quizDataAsset->question));
    const std::vector<TriviaAnswerData>& answers = _triviaQuestionData.answers;
    // Toggle i takes answer i. With four toggles and three answers, the toggle at index 3 is
    // hidden; answers beyond the last toggle are not shown.
    for (size_t i = 0; i < quizToggles.size(); ++i) {
        TriviaQuizToggle* toggle = quizToggles[i].Get();
        if (!toggle) continue;
        // A toggle without an answer cannot be chosen.
        if (i >= answers.size()) {
            toggle->gameObject()->SetActive(false);
            continue;
        }
        if (TextHandler* text = toggle->TextHandler()) text->SetText(TextHandler::Localized(answers[i].text));
        toggle->SetCorrectToggle(answers[i].isCorrect);
        toggle->SetTriviaQuizPage(this);
    }
    if (Engine::Image* logo = logoImage.Get()) {
        logo->sprite = _triviaQuestionData.sprite;
        // Without a picture there is no native size to take, so the image keeps its own.
        if (logo->sprite) logo->SetNativeSize();
    }
}

// Destroys the page object rather than hiding it, so showing the question again takes a new page.
void TriviaQuizPage::HidePage() {
    if (Engine::GameObject* go = gameObject()) Engine::Destroy(go);
}

void TriviaQuizPage::DisableToggleInteraction() {
    // Nothing in this class turns the toggles back on, so the lock holds for the rest of the
    // page's life.
    for (const auto& toggle : quizToggles)
        if (TriviaQuizToggle* t = toggle.Get()) t->interactable = false;
}

void TriviaQuizPage::QuestionAnswered(bool isRight) {
    // The haptic plays for right and wrong answers alike; only the check mark depends on the
    // result.
    if (Scripts::Data::PlayerData::IsHapticsEnabled() == 1) PlayMediumHaptic();
    if (!isRight) return;
    if (Engine::GameObject* checkMark = _checkMarkIcon.Get()) checkMark->SetActive(true);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
