/*
 * Takes single members out of a JSON object, checks them, notes what is wrong and carries on with
 * a usable value. A description passes through ReadDescriptionFile, then ParseDocument, then the
 * member readers, which share one problem list through Fail. Since they return a value even after
 * a problem, the results count only while Failed() is false. File writing and command line parsing
 * stand apart from that list and report through an error string or an exit status.
 */
#include "tools/common/CheckedJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/JsonNesting.h"

namespace Tools {

namespace fs = std::filesystem;

std::string CheckedJson::Got(const json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() > 40) s = s.substr(0, 40) + "...";
        return "\"" + s + "\"";
    }
    if (v.is_object()) return "an object";
    // Arrays whose text fits in 40 bytes are shown whole, such as [1,2]; numbers, booleans and
    // null appear as written in JSON.
    std::string text = v.dump();
    if (v.is_array() && text.size() > 40) return "an array of " + std::to_string(v.size());
    return text;
}

// Only records the problem and does not throw, so the caller must go on with some value or return.
void CheckedJson::Fail(const std::string& path, const std::string& what) {
    _errors.push_back(_file + ": " + (path.empty() ? "(top level)" : path) + ": " + what);
}

bool CheckedJson::Object(const json& v, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!v.is_object()) {
        Fail(path, "expected an object, got " + Got(v));
        return false;
    }
    // Unknown members are noted but the result stays true: false means just that v is no object
    // and has no members to read.
    for (const auto& [key, value] : v.items())
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            Fail(Member(path, key), "is not a known member here");
    return true;
}

double CheckedJson::Number(const json& obj, const char* key, const std::string& path, double min, double max,
                           std::optional<double> fallback) {
    const std::string at = Member(path, key);
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (!fallback) Fail(at, "is missing; expected a number");
        return fallback.value_or(min);
    }
    // The finite test has to come before the range test, because a NaN compares false with both
    // bounds and would pass.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Fail(at, "expected a number, got " + Got(*it));
        return fallback.value_or(min);
    }
    const double v = it->get<double>();
    if (v < min || v > max) {
        std::ostringstream range;
        range << "expected a number from " << min << " to " << max << ", got " << it->dump();
        Fail(at, range.str());
        // Out of range yields the nearest bound, whereas a missing or mistyped member yields the
        // default, or min without one.
        return std::clamp(v, min, max);
    }
    return v;
}

int CheckedJson::Integer(const json& obj, const char* key, const std::string& path, int min, int max,
                         std::optional<int> fallback) {
    const std::string at = Member(path, key);
    auto it = obj.find(key);
    if (it == obj.end() && fallback) return *fallback;
    // A number written as 2.0 is stored as floating point and is refused here.
    if (it == obj.end() || !it->is_number_integer()) {
        Fail(at, it == obj.end() ? "is missing; expected a whole number"
                                 : "expected a whole number, got " + Got(*it));
        return fallback.value_or(min);
    }
    const int64_t v = it->get<int64_t>();
    if (v < min || v > max) {
        Fail(at, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", got " + it->dump());
        // Unlike Number, this does not clamp: 60000 for a range of 8000 to 48000 with default
        // 22050 gives 22050.
        return fallback.value_or(min);
    }
    return static_cast<int>(v);
}

bool CheckedJson::Bool(const json& obj, const char* key, const std::string& path, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) {
        Fail(Member(path, key), "expected true or false, got " + Got(*it));
        return fallback;
    }
    return it->get<bool>();
}

std::string CheckedJson::String(const json& obj, const char* key, const std::string& path,
                                std::optional<std::string> fallback, size_t maxLength) {
    const std::string at = Member(path, key);
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (!fallback) Fail(at, "is missing; expected a text");
        // The default is returned as it is, without the length check, so a caller with a limit
        // must cut or check it.
        return fallback.value_or("");
    }
    if (!it->is_string() || it->get<std::string>().size() > maxLength) {
        Fail(at, "expected a text of at most " + std::to_string(maxLength) + " bytes, got " + Got(*it));
        return fallback.value_or("");
    }
    return it->get<std::string>();
}

std::string CheckedJson::Choice(const json& obj, const char* key, const std::string& path,
                                std::initializer_list<const char*> words,
                                std::optional<std::string> fallback) {
    const std::string at = Member(path, key);
    auto it = obj.find(key);
    // The default is not compared with the words. Callers that turn the result into an index must
    // pass a default from their own list.
    if (it == obj.end() && fallback) return *fallback;
    if (it != obj.end() && it->is_string())
        for (const char* w : words)
            if (*it == w) return w;
    std::string list;
    for (const char* w : words) list += (list.empty() ? "" : ", ") + std::string(w);
    Fail(at, "expected one of " + list + "; got " + (it == obj.end() ? "nothing" : Got(*it)));
    // Without a default the first word is the result, so the list must not be empty.
    return fallback.value_or(*words.begin());
}

// Returns a pointer into obj's own element, valid only while that document lives. Null stands for
// absent as well as for refused; a list that is too long is refused whole, not cut.
const json* CheckedJson::Array(const json& obj, const char* key, const std::string& path, size_t maxSize,
                               bool required) {
    const std::string at = Member(path, key);
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Fail(at, "is missing; expected an array");
        return nullptr;
    }
    if (!it->is_array() || it->size() > maxSize) {
        Fail(at, "expected an array of at most " + std::to_string(maxSize) + " elements, got " + Got(*it));
        return nullptr;
    }
    return &*it;
}

std::optional<json> ParseDocument(const std::string& text, size_t maxBytes, CheckedJson& reader) {
    // ReadDescriptionFile checks the size too, but a text may also come straight from a caller of
    // Parse.
    if (text.size() > maxBytes) {
        reader.Fail("", "the file is larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    // Checked on the raw text, so one with a nesting error is never parsed.
    if (std::string nesting = Engine::JsonNestingError(text); !nesting.empty()) {
        reader.Fail("", nesting);
        return std::nullopt;
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reader.Fail("", "expected JSON; the text is not valid JSON");
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> ReadDescriptionFile(const fs::path& path, size_t maxBytes,
                                               std::vector<std::string>& errors) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // Must be tested before the size: on failure file_size returns the largest value, which would
    // be reported as a file that is too large.
    if (ec) {
        errors.push_back(path.string() + ": cannot read: " + ec.message());
        return std::nullopt;
    }
    if (size > maxBytes) {
        errors.push_back(path.string() + ": (top level): the file is larger than " +
                         std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not the text stream: copying an empty file sets the fail bit on text
    // only, so an empty file is returned as an empty text.
    if (!in) {
        errors.push_back(path.string() + ": cannot read");
        return std::nullopt;
    }
    return text.str();
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, std::string& error) {
    // In the target's own folder, so that the rename does not have to cross file systems.
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    // The block above has ended and closed the stream, as some platforms refuse to move an open
    // file. An existing target is replaced.
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        // Built before the removal, which overwrites ec.
        error = "cannot move " + temporary.string() + " to " + path.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

int ParseFileCommand(const std::vector<std::string>& args, std::initializer_list<const char*> writing,
                     std::initializer_list<const char*> reading, const char* usage, std::ostream& err,
                     FileCommand& out) {
    auto among = [](const std::string& word, std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
    };
    if (args.empty() || !(among(args[0], writing) || among(args[0], reading))) {
        err << usage;
        return 2;
    }
    out = {};
    out.Verb = args[0];
    const bool writes = among(args[0], writing);
    for (size_t i = 1; i < args.size(); ++i) {
        // For a reading verb "--out" falls through to the unknown options. A repeated "--out"
        // replaces the earlier folder.
        if (writes && args[i] == "--out") {
            if (i + 1 >= args.size()) {
                err << "--out needs a folder\n" << usage;
                return 2;
            }
            out.OutDir = args[++i];
        } else if (args[i].starts_with("--")) {
            err << "unknown option " << args[i] << "\n" << usage;
            return 2;
        } else {
            out.Files.emplace_back(args[i]);
        }
    }
    if (out.Files.empty()) {
        err << "no description given\n" << usage;
        return 2;
    }
    // Done last, so a malformed command line creates no folder; one that already exists is no
    // error.
    if (out.OutDir) {
        std::error_code ec;
        fs::create_directories(*out.OutDir, ec);
        if (ec) {
            err << "cannot create " << out.OutDir->string() << ": " << ec.message() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace Tools
