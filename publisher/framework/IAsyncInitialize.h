#pragma once
#include <functional>

#include "publisher/framework/InitializationResult.h"

namespace OrvendellGames::Tinkwell {

// Something that reports one first terminal result to whoever waits for it.
class IAsyncInitialize {
public:
    virtual ~IAsyncInitialize() = default;
    virtual void WhenReady(std::function<void(InitializationResult)> callback) = 0;
};

}  // namespace OrvendellGames::Tinkwell
