#pragma once
// The rating prompt with three buttons: rate, ask later, don't ask again.
#include "engine/ui/Button.h"
#include "publisher/rating/RatingPromptBase.h"

namespace OrvendellGames::ArdelleModule::Views {

class SimpleRatingPrompt : public RatingPromptBase {
    PQ_COMPONENT(SimpleRatingPrompt)
public:
    Engine::Ref<Engine::Button> rateButton;
    Engine::Ref<Engine::Button> askLaterButton;
    Engine::Ref<Engine::Button> dontAskMeAgainButton;

    std::vector<std::string> OnValidate() override;
    // Wires the buttons through the virtual operations, so overrides apply.
    void AskForRating(Callback callback) override;

    void OnDestroy() override;
    void Reflect(Engine::Visitor& v) override {
        RatingPromptBase::Reflect(v);
        v.Field("rateButton", rateButton);
        v.Field("askLaterButton", askLaterButton);
        v.Field("dontAskMeAgainButton", dontAskMeAgainButton);
    }

private:
    void Wire(bool listen);
};

}  // namespace OrvendellGames::ArdelleModule::Views
