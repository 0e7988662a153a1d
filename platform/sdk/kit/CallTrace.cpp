/*
 * Writes recorded calls as text, escaping names, keys and values so that a line break inside one
 * cannot split a call's line.
 */
#include "platform/sdk/kit/CallTrace.h"

namespace Platform::Sdk {

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

}  // namespace

std::string CallTrace::Line(const Call& call) {
    std::string line = Escaped(call.Name);
    for (const auto& [key, value] : call.Args) line += " " + Escaped(key) + "=" + Escaped(value);
    return line;
}

std::string CallTrace::Text(const std::vector<const StandIn*>& standIns) {
    std::string text;
    for (const StandIn* standIn : standIns) {
        if (!standIn) continue;
        // One copy serves both the header's count and the lines below, so they agree even while
        // other threads record.
        const std::vector<Call> calls = standIn->Calls().All();
        text += standIn->ClientName() + ": " + std::to_string(calls.size()) + (calls.size() == 1 ? " call\n" : " calls\n");
        for (const Call& call : calls) text += "  " + Line(call) + "\n";
    }
    return text;
}

}  // namespace Platform::Sdk
