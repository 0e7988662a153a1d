/*
 * Turns JSON into a flat map from key to text, and turns such text back into typed values. The
 * loading functions build on each other: LoadFolderFor calls LoadFolder, which reads the file and
 * calls Parse, which ends in FromJson, where the shape is checked. Errors travel up as text
 * through the error argument until LoadFolderFor logs them. The typed reads accept a text only as
 * a whole, so a partly numeric one gives nullopt.
 */
#include "platform/sdk/remote-values/RemoteValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "platform/sdk/kit/SimulationFile.h"

namespace Platform::Sdk {

namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

template <class T>
std::string Shortest(T v) {
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same value of
    // type T.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

}  // namespace

bool RemoteValues::FromJson(const nlohmann::json& document, RemoteValueMap& out, std::string& error) {
    if (!document.is_object()) {
        error = "remote values must be a JSON object";
        return false;
    }
    // Filled apart from out, so that an error halfway through leaves the caller's map as it was.
    // An empty document object passes and gives an empty map.
    RemoteValueMap values;
    for (auto& [member, body] : document.items()) {
        if (member != "values") {
            error = "unknown member \"" + member + "\"";
            return false;
        }
        if (!body.is_object()) {
            error = "\"values\" must be an object";
            return false;
        }
        for (auto& [key, value] : body.items()) {
            if (value.is_null()) {
                error = "value of \"" + key + "\" is null";
                return false;
            }
            // A string is stored without its quotes, so the string "5" and the number 5 both end
            // up as the text 5.
            values[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    out = std::move(values);
    return true;
}

bool RemoteValues::FromAnswerData(const nlohmann::json& data, RemoteValueMap& out, std::string& error) {
    if (!data.is_object() || !data.contains("values")) {
        out.clear();
        return true;
    }
    // Only this member is wrapped and passed on, because FromJson would reject the call's other
    // members as unknown.
    return FromJson(nlohmann::json{{"values", data["values"]}}, out, error);
}

bool RemoteValues::Parse(const std::string& text, RemoteValueMap& out, std::string& error) {
    nlohmann::json document;
    return SimulationFile::ParseJson(text, document, error) && FromJson(document, out, error);
}

bool RemoteValues::LoadFolder(const std::string& folder, RemoteValueMap& out, std::string& error) {
    const std::filesystem::path path = std::filesystem::path(folder) / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        out.clear();
        return true;
    }
    std::string text;
    if (!SimulationFile::ReadText(path.string(), text, error)) return false;
    if (!Parse(text, out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

std::optional<RemoteValueMap> RemoteValues::LoadFolderFor(const std::string& clientName, const std::string& folder) {
    RemoteValueMap values;
    std::string error;
    // A missing file gives an empty map here, so a caller can tell no values from a bad file.
    if (LoadFolder(folder, values, error)) return values;
    Engine::Log::Write(Engine::LogType::Error, clientName, error);
    return std::nullopt;
}

std::optional<bool> RemoteValues::ToBool(const std::string& text) {
    const std::string t = Lower(text);
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::optional<int64_t> RemoteValues::ToLong(const std::string& text) {
    int64_t v = 0;
    // from_chars skips no leading spaces and takes no plus sign. For "12ab" it stops at the a, so
    // end falls short of the text's end and the result is nullopt; a number beyond 64 bits sets
    // ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<double> RemoteValues::ToDouble(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", hence the extra finiteness check.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::string> RemoteValues::TextOf(const Platform::Nrbf::Value& value) {
    using Platform::Nrbf::Value;
    if (value.IsNull()) return std::nullopt;
    if (auto b = value.TryGet<bool>()) return *b ? "true" : "false";
    if (auto s = value.TryGet<std::string>()) return *s;
    // Formatted as a float: 0.1f gives "0.1", where widening it to double first would give a long
    // tail of digits.
    if (auto f = value.TryGet<float>()) return Shortest(*f);
    if (auto d = value.TryGet<double>()) return Shortest(*d);
    if (auto v = value.TryGet<int8_t>()) return std::to_string(*v);
    if (auto v = value.TryGet<uint8_t>()) return std::to_string(*v);
    if (auto v = value.TryGet<int16_t>()) return std::to_string(*v);
    if (auto v = value.TryGet<uint16_t>()) return std::to_string(*v);
    if (auto v = value.TryGet<int32_t>()) return std::to_string(*v);
    if (auto v = value.TryGet<uint32_t>()) return std::to_string(*v);
    if (auto v = value.TryGet<int64_t>()) return std::to_string(*v);
    if (auto v = value.TryGet<uint64_t>()) return std::to_string(*v);
    throw std::invalid_argument("a remote value is null, bool, a number or a string");
}

}  // namespace Platform::Sdk
