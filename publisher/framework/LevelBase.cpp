/*
 * Runs a level's callback from a local copy, so the callback may replace or clear the stored
 * Loaded or UnLoaded meanwhile.
 */
#include "publisher/framework/LevelBase.h"

namespace OrvendellGames::GameUtilities::Models {

void LevelBase::Raise(const Callback& callback) {
    const std::shared_ptr<LevelBase> keep = weak_from_this().lock();
    const Callback copy = callback;
    if (copy) copy();
}

}  // namespace OrvendellGames::GameUtilities::Models
