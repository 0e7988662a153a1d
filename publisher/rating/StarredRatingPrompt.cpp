/*
 * Turns a star tap into a decision on what the rate button will do. AskForRating clears the stars
 * and locks the button, a tap lights the row and records in allowReview whether enough stars were
 * given, and OnWantToRate reads that flag.
 */
#include "publisher/rating/StarredRatingPrompt.h"

#include <string>

#include "engine/core/Log.h"
#include "publisher/rating/Ardelle.h"
#include "publisher/rating/StarRatingButton.h"

namespace OrvendellGames::ArdelleModule::Views {

std::vector<std::string> StarredRatingPrompt::OnValidate() {
    std::vector<std::string> problems = SimpleRatingPrompt::OnValidate();
    // A reflected list is never absent, so a list of none stands for a missing one.
    if (starButtons.empty())
        Problem(problems, "starButtons cannot be null.");
    else if (starButtons.size() != kDefaultStarCount)
        Problem(problems, "starButtons count is 5 by default, is there a missing reference?", true);
    return problems;
}

void StarredRatingPrompt::AskForRating(Callback callback) {
    SimpleRatingPrompt::AskForRating(std::move(callback));
    // Clears what an earlier showing may have left, since stars, flag and button keep their state
    // between calls.
    Toggle(-1);
    allowReview = false;
    if (Engine::Button* b = rateButton.Get()) b->interactable = false;
}

void StarredRatingPrompt::OnWantToRate() {
    if (allowReview)
        SimpleRatingPrompt::OnWantToRate();
    else
        OnDontAskMeAgain();
}

void StarredRatingPrompt::Toggle(StarRatingButton* star) {
    for (size_t i = 0; i < starButtons.size(); ++i) {
        if (!star || starButtons[i].Get() != star) continue;
        if (Engine::Button* b = rateButton.Get()) b->interactable = true;
        const int index = static_cast<int>(i);
        auto config = Ardelle::Config();
        const int minimum = config ? config->MinimumStarsRequired : ArdelleConfig{}.MinimumStarsRequired;
        // index counts from 0 and stars from 1: with a minimum of 4, the star at index 3 allows
        // the review and the one at index 2 does not.
        allowReview = index + 1 >= minimum;
        Toggle(index);
        return;
    }
    Engine::Log::Error("Toggled StarRatingButton is not listed under starButtons.");
}

void StarredRatingPrompt::Toggle(int index) {
    // j is compared as an int because index can be -1, which against an unsigned j would become a
    // huge number and light the whole row.
    for (size_t j = 0; j < starButtons.size(); ++j)
        if (StarRatingButton* star = starButtons[j].Get()) star->Toggle(index >= static_cast<int>(j));
}

}  // namespace OrvendellGames::ArdelleModule::Views
