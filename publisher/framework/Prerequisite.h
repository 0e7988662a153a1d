#pragma once
// What a module's start waits for first: the data-usage consent, which the boot fills from the
// consent module (a module may not link it when the consent module binds remote values itself).
// Left empty, the start goes on at once.
#include <functional>
#include <string>

#include "publisher/framework/ILog.h"

namespace OrvendellGames::Tinkwell {

struct ConsentGate {
    std::function<bool()> Ready;
    std::function<void(std::function<void()>)> WhenReady;  // calls back once, whatever the result

    // Runs `start` now when the gate is empty, else once the consent has reported (once, even if
    // the gate calls back twice), warning first when it has not reported yet. `start` must hold
    // its module weakly: the consent may report after the module is gone.
    void Await(::OrvendellGames::Utilities::ILog& log, const std::string& moduleName, std::function<void()> start) const;
};

}  // namespace OrvendellGames::Tinkwell
