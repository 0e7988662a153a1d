/*
 * Loads the game's remote values from the resources and hands that same object to remote
 * configuration.
 */
#include "game/Scripts/Data/RemoteConfigAdmost.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "publisher/remoteconfig/Solvane.h"

namespace PelliquinStudio::Scripts::Data {

void RemoteConfigAdmost::RegisterRemote() {
    auto asset = Engine::Resources::LoadConfig<RemoteConfigAdmost>();
    // Without the asset nothing is registered; the error is logged and the call returns normally.
    if (!asset) {
        Engine::Log::Error("RemoteConfigAdmost: the game's remote values are missing from the resources");
        return;
    }
    OrvendellGames::SolvaneModule::Solvane::RegisterConfig(asset);
}

}  // namespace PelliquinStudio::Scripts::Data
