#pragma once
// The bridges that hand consent to their client start it once the consent module has reported,
// whatever it reported; a bridge started before that says it waits.
#include <functional>
#include <string>

#include "publisher/framework/ILog.h"

namespace OrvendellGames::Bridges {

class ConsentWait {
public:
    ConsentWait() = delete;

    // `then` runs once the consent module has reported (at once when it already has).
    static void Then(Utilities::ILog& log, const std::string& bridgeName, std::function<void()> then);
};

}  // namespace OrvendellGames::Bridges
