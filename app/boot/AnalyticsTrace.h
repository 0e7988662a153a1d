#pragma once
// What `pelliquin --analytics-trace` prints at exit: the recorded stream of every analytics back
// end's stand-in (events, parameters, consent, properties), in the order received.
#include <string>
#include <vector>

#include "platform/sdk/kit/StandIn.h"

namespace App {

class AnalyticsTrace {
public:
    AnalyticsTrace() = delete;

    // The recording stand-ins of the analytics back ends, in print order.
    static std::vector<const Platform::Sdk::StandIn*> StandIns();
    static std::string Text();
};

}  // namespace App
