#pragma once
// What `pelliquin` prints at exit about start-up: each tracked package's state, result and
// duration ("not started" for one nothing started, such as the mediation adapter when the
// simulated mediation service serves), then the start-up events that would have left for the
// Firebase analytics back end, as its stand-in received them.
#include <string>

namespace App {

class StartupTrace {
public:
    StartupTrace() = delete;

    // One line a package, "  Drumlet: Initialized in 0.016 s", then "  LogEvent OVSDK_...(...)" lines.
    static std::string Text();
};

}  // namespace App
