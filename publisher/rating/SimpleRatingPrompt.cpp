/*
 * Connects three buttons to the base prompt's answers. Listening starts with AskForRating, not on
 * creation, and ends with OnDestroy.
 */
#include "publisher/rating/SimpleRatingPrompt.h"

#include <utility>

namespace OrvendellGames::ArdelleModule::Views {

std::vector<std::string> SimpleRatingPrompt::OnValidate() {
    // Base problems come first in the list, and checking goes on after a failure, so one pass
    // reports every missing reference.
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

// One table serves both directions, so what is added and what is removed cannot drift apart.
void SimpleRatingPrompt::Wire(bool listen) {
    Engine::ListenToClicks(this, listen,
                           {{rateButton, &SimpleRatingPrompt::OnWantToRate},
                            {askLaterButton, &SimpleRatingPrompt::OnDontWantToRate},
                            {dontAskMeAgainButton, &SimpleRatingPrompt::OnDontAskMeAgain}});
}

}  // namespace OrvendellGames::ArdelleModule::Views
