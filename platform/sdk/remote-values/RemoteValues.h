#pragma once
// Remote values by key, as the remote-configuration stand-ins serve them: every value is kept as
// text and read back typed, as the clients' getters do. The desktop build's stand-ins share one
// file, "<simulation folder>/remote-config.json":
//   {"values": {"<key>": "<text>" | <number> | <bool> | <object or array>}}
// A number or bool is kept as its JSON text, an object or array as its compact JSON (for fields
// that travel as JSON). Any other member, or a null value, is an error. A stand-in's answer data
// carries extra values in the same "values" member.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/nrbf/Value.h"

namespace Platform::Sdk {

using RemoteValueMap = std::map<std::string, std::string>;

class RemoteValues {
public:
    RemoteValues() = delete;

    static constexpr const char* kFileName = "remote-config.json";

    // On failure `error` says what is wrong and `out` is untouched.
    static bool FromJson(const nlohmann::json& document, RemoteValueMap& out, std::string& error);
    // The "values" member of a stand-in's answer data (other members are the call's own).
    static bool FromAnswerData(const nlohmann::json& data, RemoteValueMap& out, std::string& error);
    static bool Parse(const std::string& text, RemoteValueMap& out, std::string& error);
    // "<folder>/remote-config.json"; a missing file gives no values and no error.
    static bool LoadFolder(const std::string& folder, RemoteValueMap& out, std::string& error);
    // The same for a stand-in: a bad file is logged under the client's name and gives nullopt.
    static std::optional<RemoteValueMap> LoadFolderFor(const std::string& clientName, const std::string& folder);

    // Typed reads of a value's text; nullopt when the text is not of that kind.
    // Bool takes true/false, 1/0, yes/no, on/off (any case).
    static std::optional<bool> ToBool(const std::string& text);
    static std::optional<int64_t> ToLong(const std::string& text);
    static std::optional<double> ToDouble(const std::string& text);

    // A module's value (null, bool, integer, floating-point, string) as text; nullopt for null.
    // Throws std::invalid_argument for any other kind.
    static std::optional<std::string> TextOf(const Platform::Nrbf::Value& value);
};

}  // namespace Platform::Sdk
