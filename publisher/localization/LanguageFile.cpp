/*
 * Splits language text into entries and puts a size check in front of the file reads. Parse cuts
 * the text into lines, lets ParseLine classify each one, then stores entries and reports empty
 * translations. The parsed pieces are views into the caller's text and are copied only when stored
 * in the map. The three bounded readers share one check and differ only in the form of the content
 * they return.
 */
#include "publisher/localization/LanguageFile.h"

#include <system_error>

#include "engine/data/Resources.h"

namespace OrvendellGames::Localization {

namespace {

// A file over the cap answers Failed without being read; anything else is left to the read.
bool OverCap(const std::filesystem::path& path, Engine::Files::Result& result) {
    // With an error code, file_size reports a missing file without throwing, and the read that
    // follows gives the real error. A file of exactly the cap is still read.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size <= LanguageFile::MaxFileBytes()) return false;
    result.Code = Engine::Files::Status::Failed;
    result.Error = "'" + path.string() + "' is larger than " + std::to_string(LanguageFile::MaxFileBytes()) + " bytes";
    return true;
}

// Carries the refusal into the result type of the caller's read, leaving its content at the
// default.
template <class T>
Engine::Files::Read<T> Refused(const Engine::Files::Result& why) {
    Engine::Files::Read<T> r;
    r.Code = why.Code;
    r.Error = why.Error;
    return r;
}

}  // namespace

std::uintmax_t LanguageFile::MaxFileBytes() { return Engine::Resources::kMaxFileBytes; }

LanguageFile::Line LanguageFile::ParseLine(std::string_view line) {
    const size_t p = line.find('=');
    // Position 0 must be excluded here, as p - 1 below would wrap around to a huge length.
    if (p == std::string_view::npos || p == 0) return {};
    if (p + 2 >= line.size()) return {LineKind::EmptyTranslation, {}, {}};
    // For "hello = World" the sign is at 6, so the key is the first 5 characters, "hello", and the
    // value starts at 8, "World".
    return {LineKind::Entry, line.substr(0, p - 1), line.substr(p + 2)};
}

void LanguageFile::Parse(std::string_view text, Translations& out,
                         const std::function<void(std::string_view line)>& onEmptyTranslation) {
    // Split in place, as Files::ReadLines would, without a string per line.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // After the last line the rest becomes empty and ends the loop, so a final line break adds
        // no extra empty line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const Line parsed = ParseLine(line);
        if (parsed.Kind == LineKind::Entry)
            out.try_emplace(std::string(parsed.Key), parsed.Value);
        else if (parsed.Kind == LineKind::EmptyTranslation && onEmptyTranslation)
            onEmptyTranslation(line);
    }
}

Engine::Files::Read<std::string> LanguageFile::ReadTextBounded(const std::filesystem::path& path) {
    Engine::Files::Result why;
    if (OverCap(path, why)) return Refused<std::string>(why);
    return Engine::Files::ReadAllText(path);
}

Engine::Files::Read<std::vector<std::uint8_t>> LanguageFile::ReadBytesBounded(const std::filesystem::path& path) {
    Engine::Files::Result why;
    if (OverCap(path, why)) return Refused<std::vector<std::uint8_t>>(why);
    return Engine::Files::ReadAllBytes(path);
}

Engine::Files::Read<std::vector<std::string>> LanguageFile::ReadLinesBounded(const std::filesystem::path& path) {
    Engine::Files::Result why;
    if (OverCap(path, why)) return Refused<std::vector<std::string>>(why);
    return Engine::Files::ReadLines(path);
}

}  // namespace OrvendellGames::Localization
