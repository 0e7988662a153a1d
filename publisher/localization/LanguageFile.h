#pragma once
// Language files: one entry per line, written key, " = ", value. The first "=" splits; the one
// character on each side of it is dropped, whatever it is, and the value runs literally to the
// end of the line (a trailing '\r' is dropped with the line end). A line without "=" or starting
// with it is skipped; a line with nothing after "= " is an empty translation. A repeated key
// keeps its first value. Reads are bounded by the content-file cap.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/storage/Files.h"

namespace OrvendellGames::Localization {

class LanguageFile {
public:
    LanguageFile() = delete;

    using Translations = std::unordered_map<std::string, std::string>;

    enum class LineKind { Entry, Skipped, EmptyTranslation };
    struct Line {
        LineKind Kind = LineKind::Skipped;
        std::string_view Key;
        std::string_view Value;
    };

    static Line ParseLine(std::string_view line);
    // Every entry of the text into out; onEmptyTranslation gets each empty-translation line.
    static void Parse(std::string_view text, Translations& out,
                      const std::function<void(std::string_view line)>& onEmptyTranslation);

    // The content-file cap: a larger file is refused like an unreadable one.
    static std::uintmax_t MaxFileBytes();
    static Engine::Files::Read<std::string> ReadTextBounded(const std::filesystem::path& path);
    static Engine::Files::Read<std::vector<std::uint8_t>> ReadBytesBounded(const std::filesystem::path& path);
    static Engine::Files::Read<std::vector<std::string>> ReadLinesBounded(const std::filesystem::path& path);
};

}  // namespace OrvendellGames::Localization
