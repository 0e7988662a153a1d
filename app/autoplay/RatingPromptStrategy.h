#pragma once
// The store-rating prompt the level end may ask for, answered as a player who is busy playing:
// "ask later", once per prompt, once it is visible, enabled and in front.
#include "app/autoplay/ScreenStrategy.h"
#include "engine/core/Object.h"

namespace OrvendellGames::ArdelleModule::Views {
class SimpleRatingPrompt;
}

namespace App::Autoplay {

class RatingPromptStrategy : public ScreenStrategy {
public:
    std::string_view Name() const override { return "rating prompt"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;

private:
    // The prompt answered last, while it closes.
    Engine::Ref<OrvendellGames::ArdelleModule::Views::SimpleRatingPrompt> _answered;
};

}  // namespace App::Autoplay
