#pragma once
// The recorded calls of stand-ins as text, for a developer reading what would have gone to each
// back end: per stand-in a header line "<Client>: <n> calls", then one line a call,
// "  <Call> key=value key=value", in the order received. A line break or backslash inside a
// value is written as \n or \\, so every call stays on one line.
#include <string>
#include <vector>

#include "platform/sdk/kit/StandIn.h"

namespace Platform::Sdk {

class CallTrace {
public:
    CallTrace() = delete;

    static std::string Line(const Call& call);
    // Null entries are skipped.
    static std::string Text(const std::vector<const StandIn*>& standIns);
};

}  // namespace Platform::Sdk
