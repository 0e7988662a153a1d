#pragma once
// One question on screen: its number of the chapter's count, the chapter's question line, the
// question's picture and one answer toggle per answer. The first toggle touched answers it: every
// toggle locks, a right answer shows the check mark (and a haptic when haptics are on), and
// OnAnswered tells the card whether the answer was right. Created by a card from its template.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuestionData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizDataAsset.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizToggle.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaQuizControllerUIHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizPage : public Engine::Component {
    PQ_COMPONENT(TriviaQuizPage)
public:
    static constexpr const char* kIndicatorFormat = "{0} / {1}";

    std::vector<Engine::Ref<Engine::RectTransform>> layoutGroup;
    std::vector<Engine::Ref<TriviaQuizToggle>> quizToggles;
    Engine::Ref<Engine::ToggleGroup> toggleGroup;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<TriviaQuizPageIndicatorHandler> pageIndicatorHandler;
    Engine::Ref<TriviaQuizPageChapterHandler> chapterHandler;
    Engine::Ref<Engine::GameObject> _checkMarkIcon;

    Engine::Event<bool> OnAnswered;
    Engine::Event<> OnDisableToggleInteraction;

    void Initialize(std::shared_ptr<TriviaQuizDataAsset> content, const TriviaQuestionData& question, int pageIndex);
    void HidePage();
    void DisableToggleInteraction();

    int PageIndex() const { return _pageIndex; }
    int TotalPageIndex() const { return _totalPageIndex; }
    const TriviaQuestionData& Question() const { return _triviaQuestionData; }

    void Reflect(Engine::Visitor& v) override {
        v.Field("layoutGroup", layoutGroup);
        v.Field("quizToggles", quizToggles);
        v.Field("toggleGroup", toggleGroup);
        v.Field("closeButton", closeButton);
        v.Field("logoImage", logoImage);
        v.Field("pageIndicatorHandler", pageIndicatorHandler);
        v.Field("chapterHandler", chapterHandler);
        v.Field("_checkMarkIcon", _checkMarkIcon);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void QuestionAnswered(bool isRight);
    Engine::Routine RebuildLayout();

    int _totalPageIndex = 0;
    int _pageIndex = 0;
    TriviaQuestionData _triviaQuestionData;
    std::shared_ptr<TriviaQuizDataAsset> _quizDataAsset;
};

// What the page and the trivia panels play as their tap feedback.
void PlayMediumHaptic();
// Rebuilds each rectangle's layout at once (a routine waits a frame first, as layouts settle).
void RebuildLayouts(const std::vector<Engine::Ref<Engine::RectTransform>>& rects);

}  // namespace PelliquinStudio::TriviaQuizSystem
