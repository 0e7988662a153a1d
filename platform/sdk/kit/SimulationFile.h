#pragma once
// Reads a stand-in's answer plans from JSON (assets/Simulation/<Client>.json in the desktop build).
//
// Schema (every member optional; anything else is an error):
//   {"calls": {
//      "<CallName>": {"mode": "Immediate" | "Inline" | "AfterDelay" | "Fail" | "Never",
//                     "seconds": <number >= 0>,          // AfterDelay, and a delayed Fail
//                     "clock": "simulated" | "real",     // simulated = World frame clock (default)
//                     "thread": "main" | "worker",       // where the callback runs (default main)
//                     "error": "<code>", "message": "<text>",  // Fail
//                     "data": {<object handed to the callback>},
//                     "units": {"<unit>": {<members above, over the call's own>}}}
//   }}
// Example: {"calls": {"Initialize": {"mode": "AfterDelay", "seconds": 0.5, "thread": "worker"},
//                     "Load": {"mode": "Fail", "error": "NoFill",
//                              "units": {"rewarded-1": {"mode": "Immediate", "data": {"revenue": 0.02}}}}}}
#include <cstddef>
#include <string>

#include "platform/sdk/kit/AnswerPlan.h"

namespace Platform::Sdk {

class SimulationFile {
public:
    static constexpr size_t kMaxBytes = 1 << 20;

    // The text as a JSON document, refused when larger than kMaxBytes, nested deeper than the
    // engine allows (later copies and dumps recurse per level) or malformed. On failure `error`
    // says which and `out` is untouched.
    static bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);
    // On failure `error` says what is wrong and `out` is untouched.
    static bool Parse(const std::string& text, AnswerPlans& out, std::string& error);
    // A missing file is an error too; callers that treat it as "use defaults" check Exists first.
    static bool Load(const std::string& path, AnswerPlans& out, std::string& error);
    static bool Exists(const std::string& path);
    // The text of a file of at most kMaxBytes; on failure `error` names the path and the reason.
    static bool ReadText(const std::string& path, std::string& text, std::string& error);
};

}  // namespace Platform::Sdk
