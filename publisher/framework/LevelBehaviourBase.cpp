/*
 * Ties a component to the template level that is current when it awakes, holding that level weakly
 * so as not to keep it alive.
 */
#include "publisher/framework/LevelBehaviourBase.h"

#include "publisher/framework/LevelUtility.h"
#include "publisher/framework/TemplateLevelBase.h"

namespace OrvendellGames::GameUtilities::Behaviours {

void LevelBehaviourBase::Awake() {
    if (auto level = std::dynamic_pointer_cast<Models::TemplateLevelBase>(Utilities::LevelUtility::CurrentLevel)) {
        _level = level;
        level->BehaviourBase(this);
    }
    Initialize();
}

void LevelBehaviourBase::OnDestroy() {
    Dispose();
    // Dispose has finished by the time the level is told.
    if (auto level = _level.lock()) level->LeftBy(this);
}

}  // namespace OrvendellGames::GameUtilities::Behaviours
