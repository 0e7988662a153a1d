/*
 * Registers the rating module's three component types with the engine before adding its load hook.
 * A further prompt or button component would get its own line here, ahead of the hook.
 */
#include "publisher/rating/RatingRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "publisher/rating/Ardelle.h"
#include "publisher/rating/SimpleRatingPrompt.h"
#include "publisher/rating/StarRatingButton.h"
#include "publisher/rating/StarredRatingPrompt.h"

namespace OrvendellGames::ArdelleModule {

void RegisterArdelle() {
    Engine::ComponentRegistry::Register<Views::SimpleRatingPrompt>();
    Engine::ComponentRegistry::Register<Views::StarredRatingPrompt>();
    Engine::ComponentRegistry::Register<Views::StarRatingButton>();
    Ardelle::RegisterHooks(Engine::LoadPhase::BeforeSceneLoad);
}

}  // namespace OrvendellGames::ArdelleModule
