#pragma once
#include "publisher/framework/InitializationResult.h"
#include "publisher/framework/Subject.h"

namespace OrvendellGames::Tinkwell {

// What start-up tracking and debug views read of a unit's start. Extended virtually, as
// IAsyncInitialize is (see there).
class IInitializeHandler {
public:
    virtual ~IInitializeHandler() = default;
    virtual Utilities::Subject<InitializationResult>& State() = 0;
    virtual Tinkwell::FailureReason FailureReason() const = 0;
    virtual double InitializationDuration() const = 0;
};

}  // namespace OrvendellGames::Tinkwell
