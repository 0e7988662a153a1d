#pragma once
// Where the inventory's store comes from; DefaultDataStore opens the settings-store store
// "drumlet" with the configuration's AutoSave. Tests hand the module their own.
#include "publisher/framework/Hollin.h"
#include "publisher/framework/Singleton.h"

namespace OrvendellGames::DrumletModule {

class IDrumletDataStore {
public:
    virtual ~IDrumletDataStore() = default;
    // A load error reaches errorHandler before the store is returned.
    virtual HollinModule::Hollin::Ptr GetHollin(HollinModule::HollinErrorHandler errorHandler) = 0;
};

class DefaultDataStore : public IDrumletDataStore, public Tinkwell::Singleton<DefaultDataStore> {
public:
    HollinModule::Hollin::Ptr GetHollin(HollinModule::HollinErrorHandler errorHandler) override;
};

}  // namespace OrvendellGames::DrumletModule
