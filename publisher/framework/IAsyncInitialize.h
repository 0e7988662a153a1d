#pragma once
#include <functional>

#include "publisher/framework/InitializationResult.h"

namespace OrvendellGames::Tinkwell {

// Something that reports one first terminal result to whoever waits for it.
//
// One object, one state: a module's contract extends this interface, and so do the framework's
// bases (Module, Service and SDKBridge through InitializationState, AsyncSingleton,
// AsyncSingletonBehaviour). Every class that extends it, or IInitializeHandler, does so
// virtually, so a class that implements a contract and derives from a base holds one copy of the
// interface, and its WhenReady is the base's, on the base's one state:
//   class IZelvar : public virtual IAsyncInitialize { ... };
//   class Zelvar : public Module<Zelvar, ZelvarConfig, ZelvarDebugger>, public IZelvar { ... };
// A contract leaves WhenReady to the base; casting down from the interface takes dynamic_cast.
class IAsyncInitialize {
public:
    virtual ~IAsyncInitialize() = default;
    virtual void WhenReady(std::function<void(InitializationResult)> callback) = 0;
};

}  // namespace OrvendellGames::Tinkwell
