#include "publisher/rating/SimpleRatingPrompt.h"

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
    Unwire();  // asked again: one listener per button
    Engine::Ref<SimpleRatingPrompt> self(this);
    if (Engine::Button* b = rateButton.Get())
        _rateToken = b->onClick.AddListener([self] {
            if (self) self->OnWantToRate();
        });
    if (Engine::Button* b = askLaterButton.Get())
        _askLaterToken = b->onClick.AddListener([self] {
            if (self) self->OnDontWantToRate();
        });
    if (Engine::Button* b = dontAskMeAgainButton.Get())
        _dontAskToken = b->onClick.AddListener([self] {
            if (self) self->OnDontAskMeAgain();
        });
}

void SimpleRatingPrompt::OnDestroy() { Unwire(); }

void SimpleRatingPrompt::Unwire() {
    if (Engine::Button* b = rateButton.Get()) b->onClick.Remove(_rateToken);
    if (Engine::Button* b = askLaterButton.Get()) b->onClick.Remove(_askLaterToken);
    if (Engine::Button* b = dontAskMeAgainButton.Get()) b->onClick.Remove(_dontAskToken);
    _rateToken = _askLaterToken = _dontAskToken = {};
}

}  // namespace OrvendellGames::ArdelleModule::Views
