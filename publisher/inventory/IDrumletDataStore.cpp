/*
 * Opens the inventory's store under the module's id, with automatic saving on when there is no
 * configuration to ask.
 */
#include "publisher/inventory/IDrumletDataStore.h"

#include "publisher/inventory/Drumlet.h"

namespace OrvendellGames::DrumletModule {

HollinModule::Hollin::Ptr DefaultDataStore::GetHollin(HollinModule::HollinErrorHandler errorHandler) {
    auto config = Drumlet::Config();
    return HollinModule::Hollin::Prefs(Drumlet::DefaultHollinID, std::move(errorHandler), !config || config->AutoSave);
}

}  // namespace OrvendellGames::DrumletModule
