/*
 * Keeps the calls in one vector, in the order in which Record got the mutex, and answers queries
 * with copies. Each CallLog method holds that mutex for its whole body and calls no other CallLog
 * method, since the mutex is not recursive. A result is a snapshot: later records or a Clear do
 * not change it, and two queries in a row may see different logs.
 */
#include "platform/sdk/kit/CallLog.h"

#include <algorithm>

namespace Platform::Sdk {

std::string Call::Arg(const std::string& key) const {
    for (const auto& [k, v] : Args)
        if (k == key) return v;
    return {};
}

// Tells an absent key from one recorded with empty text; Arg returns an empty string for both.
bool Call::HasArg(const std::string& key) const {
    return std::any_of(Args.begin(), Args.end(), [&](const auto& a) { return a.first == key; });
}

void CallLog::Record(std::string name, std::vector<std::pair<std::string, std::string>> args, std::string line) {
    std::lock_guard lock(_mutex);
    _calls.push_back({std::move(name), std::move(args), std::move(line)});
}

std::vector<Call> CallLog::All() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<Call> CallLog::Calls(const std::string& name) const {
    std::lock_guard lock(_mutex);
    std::vector<Call> out;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out), [&](const Call& c) { return c.Name == name; });
    return out;
}

std::vector<std::string> CallLog::Names() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    out.reserve(_calls.size());
    for (const auto& c : _calls) out.push_back(c.Name);
    return out;
}

// Calls without a line give an empty entry, so the positions match those of Names for the same
// log.
std::vector<std::string> CallLog::Lines() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    out.reserve(_calls.size());
    for (const auto& c : _calls) out.push_back(c.Line);
    return out;
}

std::optional<Call> CallLog::Last() const {
    std::lock_guard lock(_mutex);
    if (_calls.empty()) return std::nullopt;
    return _calls.back();
}

std::optional<Call> CallLog::Last(const std::string& name) const {
    std::lock_guard lock(_mutex);
    // Searches from the newest call back, so the first match is the latest one.
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->Name == name) return *it;
    return std::nullopt;
}

size_t CallLog::Count() const {
    std::lock_guard lock(_mutex);
    return _calls.size();
}

size_t CallLog::Count(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.Name == name; }));
}

void CallLog::Clear() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

}  // namespace Platform::Sdk
