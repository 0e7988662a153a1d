#include "publisher/rating/SimpleRatingPrompt.h"

#include <utility>

namespace OrvendellGames::ArdelleModule::Views {

std::vector<std::string> SimpleRatingPrompt::OnValidate() {
    std::vector<std::string> problems = RatingPromptBase::OnValidate();
    if (!rateButton) Problem(problems, "rateButton cannot be null.");
    if (!askLaterButton) Problem(problems, "askLaterButton cannot be null.");
    if (!dontAskMeAgainButton) Problem(problems, "dontAskMeAgainButton cannot be null.");
    return problems;
}

void SimpleRatingPrompt::AskForRating(Callback callback) {
    RatingPromptBase::AskForRating(std::move(callback));
    Wire(false);  // asked again: one listener per button
    Wire(true);
}

void SimpleRatingPrompt::OnDestroy() { Wire(false); }

void SimpleRatingPrompt::Wire(bool listen) {
    using Action = void (SimpleRatingPrompt::*)();
    const std::pair<const Engine::Ref<Engine::Button>*, Action> buttons[] = {
        {&rateButton, &SimpleRatingPrompt::OnWantToRate},
        {&askLaterButton, &SimpleRatingPrompt::OnDontWantToRate},
        {&dontAskMeAgainButton, &SimpleRatingPrompt::OnDontAskMeAgain},
    };
    for (const auto& [button, action] : buttons) {
        Engine::Button* b = button->Get();
        if (!b) continue;
        if (listen)
            b->onClick.Add(this, action);  // bound to the prompt: it ends with it
        else
            b->onClick.Remove(this, action);
    }
}

}  // namespace OrvendellGames::ArdelleModule::Views
