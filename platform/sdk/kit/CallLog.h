#pragma once
// The calls a stand-in received, in order, each with its arguments as ordered key/value text.
// Thread-safe; readers get copies.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Sdk {

struct Call {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Args;
    // The call as the client would send it, where a stand-in keeps that form (typed, quoted
    // values); empty otherwise.
    std::string Line;

    // The first argument of that key; empty when absent.
    std::string Arg(const std::string& key) const;
    bool HasArg(const std::string& key) const;
};

class CallLog {
public:
    void Record(std::string name, std::vector<std::pair<std::string, std::string>> args = {}, std::string line = {});

    std::vector<Call> All() const;
    std::vector<Call> Calls(const std::string& name) const;
    // The names in order, for asserting on a sequence at a glance.
    std::vector<std::string> Names() const;
    // The calls' lines in order.
    std::vector<std::string> Lines() const;
    std::optional<Call> Last() const;
    std::optional<Call> Last(const std::string& name) const;
    size_t Count() const;
    size_t Count(const std::string& name) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Call> _calls;
};

}  // namespace Platform::Sdk
