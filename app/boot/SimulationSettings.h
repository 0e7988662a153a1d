#pragma once
// Reads a settings file of the desktop simulation (assets/Simulation/<Name>.json) into a record
// through its Reflect list. T::Validate() names the first out-of-range value, or is empty.
// Anything wrong (a missing or oversized file, malformed text, not an object, a member of the
// wrong type, a value out of range) is an error naming the file, and the record keeps its
// defaults: nothing of a bad file is applied.
#include <concepts>
#include <filesystem>
#include <string>

#include "engine/data/JsonDocument.h"

namespace App {

class SimulationSettings {
public:
    static constexpr size_t kMaxBytes = 64 * 1024;

    // The file's text, or the reason it cannot be read.
    static bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error);

    // Empty on success; otherwise "<file name>: <reason>; using the defaults".
    template <class T>
        requires requires(const T& t) {
            { t.Validate() } -> std::convertible_to<std::string>;
        }
    static std::string Load(const std::filesystem::path& path, T& out) {
        std::string text, error;
        T read{};
        Engine::Json json;
        if (!ReadText(path, text, error) || !Engine::JsonDocument::Parse(text, json, &error)) return Failed(path, error);
        if (!json.is_object()) return Failed(path, "the settings are not a JSON object");
        if (!Engine::JsonDocument::ReadInto(json, read, &error)) return Failed(path, error);
        if (error = read.Validate(); !error.empty()) return Failed(path, error);
        out = std::move(read);
        return {};
    }

private:
    static std::string Failed(const std::filesystem::path& path, const std::string& reason);
};

}  // namespace App
