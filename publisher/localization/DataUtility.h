#pragma once
// Authoring helpers: tab-separated sheets into text tables, and file digests.
//
// A sheet is text lines of cells split at the separator, with no quoting. The first line that
// names at least one candidate language (by English name) is the header; every later line is a
// row: key, then one text per language column. Problems are logged per cell or row to the
// engine log and the rest of the sheet goes on.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/localization/BaseDataStore.h"

namespace OrvendellGames::Localization {

class LanguageConfig;

class DataUtility {
public:
    DataUtility() = delete;

    // Adds the sheet's rows to the table; candidates are the active locales or all of them.
    // False (logged) when the file cannot be read.
    static bool Parse(const std::filesystem::path& path, char separator, bool isOnlyActiveLanguages,
                      LocalizationTable& table, const LanguageConfig& config);
    // The same over lines already read.
    static void ParseLines(const std::vector<std::string>& lines, char separator, bool isOnlyActiveLanguages,
                           LocalizationTable& table, const LanguageConfig& config);
    // The file's MD5 as 32 lower-case hexadecimal digits; empty when the file does not exist.
    static std::string Md5(const std::filesystem::path& absolutePath);
    static std::string Md5OfBytes(std::string_view bytes);
    // The table as sheet lines: "Key" and the English names of the candidate languages, then
    // one line per key.
    static std::string ToSheet(const LocalizationTable& table, char separator, bool isOnlyActiveLanguages,
                               const LanguageConfig& config);
};

}  // namespace OrvendellGames::Localization
