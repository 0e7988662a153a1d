#pragma once
// What the content tools share when they read a JSON description: each problem noted as
// "<file>: <path to the member>: <what was expected>" and the reading going on with defaults, so
// one run reports every problem of a file; the file read and parsed within a size and nesting
// bound; files written beside their target and moved over it; and the "<verb> [--out DIR] FILE..."
// command line.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

using nlohmann::json;

class CheckedJson {
public:
    CheckedJson(std::string file, std::vector<std::string>& errors)
        : _file(std::move(file)), _errors(errors) {}

    // A short text of a value for a message: a string quoted (cut at 40), "an object", an array's size.
    static std::string Got(const json& v);
    static std::string Member(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Element(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    void Fail(const std::string& path, const std::string& what);
    bool Failed() const { return !_errors.empty(); }
    const std::string& File() const { return _file; }

    // An object whose members are all among `allowed` (each other member is noted).
    bool Object(const json& v, const std::string& path, std::initializer_list<const char*> allowed);
    // A number in [min, max]; required unless a default is given.
    double Number(const json& obj, const char* key, const std::string& path, double min, double max,
                  std::optional<double> fallback = std::nullopt);
    // A whole number in [min, max]; required unless a default is given.
    int Integer(const json& obj, const char* key, const std::string& path, int min, int max,
                std::optional<int> fallback = std::nullopt);
    bool Bool(const json& obj, const char* key, const std::string& path, bool fallback);
    // A string of at most maxLength bytes; required unless a default is given.
    std::string String(const json& obj, const char* key, const std::string& path,
                       std::optional<std::string> fallback = std::nullopt, size_t maxLength = 256);
    // One of the given words; required unless a default is given.
    std::string Choice(const json& obj, const char* key, const std::string& path,
                       std::initializer_list<const char*> words,
                       std::optional<std::string> fallback = std::nullopt);
    // An array of at most maxSize elements (absent is empty unless required).
    const json* Array(const json& obj, const char* key, const std::string& path, size_t maxSize,
                      bool required);

private:
    std::string _file;
    std::vector<std::string>& _errors;
};

// The text as a JSON document, or nullopt with the problem noted (too large, nested too deeply,
// not JSON).
std::optional<json> ParseDocument(const std::string& text, size_t maxBytes, CheckedJson& reader);
// Reads a description: a reader of type R (a CheckedJson) over a fresh problem list hands the
// parsed document to read(reader, document); the problems go on to errors. True without any.
template <class R, class F>
bool ReadDescription(const std::string& text, const std::string& fileName, size_t maxBytes,
                     std::vector<std::string>& errors, F&& read) {
    std::vector<std::string> found;
    R reader(fileName, found);
    if (std::optional<json> document = ParseDocument(text, maxBytes, reader)) read(reader, *document);
    errors.insert(errors.end(), found.begin(), found.end());
    return found.empty();
}
// A description file's text, at most maxBytes; nullopt with an error line naming the file.
std::optional<std::string> ReadDescriptionFile(const std::filesystem::path& path, size_t maxBytes,
                                               std::vector<std::string>& errors);
// Written beside the target, then moved over it, so a crash leaves the old file or the new one.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// "<verb> [--out DIR] FILE...": the verbs that take --out are in `writing`; the folder is created.
struct FileCommand {
    std::string Verb;
    std::optional<std::filesystem::path> OutDir;
    std::vector<std::filesystem::path> Files;
};
// 0 when the command line is good; 2 (a usage error, written to err with the usage) or 1 (the
// folder cannot be created) otherwise.
int ParseFileCommand(const std::vector<std::string>& args, std::initializer_list<const char*> writing,
                     std::initializer_list<const char*> reading, const char* usage, std::ostream& err,
                     FileCommand& out);

}  // namespace Tools
