/*
 * Looks through the world's rating prompts for an active one not yet answered and taps its later
 * button.
 */
#include "app/autoplay/RatingPromptStrategy.h"

#include "app/autoplay/TapStrategy.h"
#include "engine/core/World.h"
#include "publisher/rating/SimpleRatingPrompt.h"

namespace App::Autoplay {

using OrvendellGames::ArdelleModule::Views::SimpleRatingPrompt;

std::optional<std::string> RatingPromptStrategy::Act(Engine::InputSimulator& input) {
    Engine::World* world = Engine::World::Current();
    if (!world) return std::nullopt;
    for (SimpleRatingPrompt* prompt : world->FindObjectsOfType<SimpleRatingPrompt>()) {
        if (prompt == _answered.Get() || !prompt->gameObject()->activeInHierarchy()) continue;
        const std::optional<std::string> tap = TapStrategy::TapControl(prompt->askLaterButton.Get(), input);
        // A prompt that can't be tapped yet isn't marked as answered, so a later call tries it
        // again.
        if (!tap) continue;
        // Remembering it keeps the prompt from being tapped twice while it is still active.
        _answered = Engine::Ref<SimpleRatingPrompt>(prompt);
        return "rating prompt: ask later (" + *tap + ")";
    }
    return std::nullopt;
}

}  // namespace App::Autoplay
