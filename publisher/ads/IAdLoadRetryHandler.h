#pragma once
// A facade that retries failed loads: the number of consecutive failures.
#include <cstdint>

namespace OrvendellGames::ZelvarModule {

class IAdLoadRetryHandler {
public:
    virtual ~IAdLoadRetryHandler() = default;
    virtual int32_t RetryAttempt() const = 0;
    virtual void RetryAttempt(int32_t value) = 0;
};

}  // namespace OrvendellGames::ZelvarModule
