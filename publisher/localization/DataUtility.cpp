/*
 * Turns sheets into text tables and back, and computes file digests. Parse reads a file and hands
 * its lines to ParseLines, which takes the columns from a header line and then adds one table
 * entry per row. ToSheet writes the matching layout: languages appear by name in the header, while
 * the table holds them by code.
 */
#include "publisher/localization/DataUtility.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "platform/crypto/Hash.h"
#include "publisher/localization/LanguageConfig.h"
#include "publisher/localization/LanguageFile.h"

namespace OrvendellGames::Localization {

namespace {

// Keeps empty cells so that positions still match the header: "a;;b" split at ';' gives three
// cells, and an empty line gives one empty cell. The views point into the line and are valid only
// as long as its text.
std::vector<std::string_view> SplitCells(std::string_view line, char separator) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        size_t at = line.find(separator, start);
        cells.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return cells;
}

std::vector<Locale> Candidates(const LanguageConfig& config, bool isOnlyActiveLanguages) {
    return isOnlyActiveLanguages ? config.ActiveLocales() : config.Locales();
}

}  // namespace

bool DataUtility::Parse(const std::filesystem::path& path, char separator, bool isOnlyActiveLanguages,
                        LocalizationTable& table, const LanguageConfig& config) {
    auto lines = LanguageFile::ReadLinesBounded(path);
    if (!lines) {
        Engine::Log::Error("Cannot read the sheet: " + lines.Error);
        return false;
    }
    ParseLines(lines.Value, separator, isOnlyActiveLanguages, table, config);
    return true;
}

void DataUtility::ParseLines(const std::vector<std::string>& lines, char separator, bool isOnlyActiveLanguages,
                             LocalizationTable& table, const LanguageConfig& config) {
    const std::vector<Locale> candidates = Candidates(config, isOnlyActiveLanguages);
    std::map<size_t, std::string> columns;  // cell index -> language code
    for (const std::string& line : lines) {
        const std::vector<std::string_view> cells = SplitCells(line, separator);
        // Until a line names a candidate language, each line is tried as the header, and nothing
        // from it reaches the table.
        if (columns.empty()) {
            for (size_t i = 1; i < cells.size(); ++i) {
                const std::string cell(cells[i]);
                const Locale* locale = nullptr;
                for (const Locale& l : candidates)
                    if (l.name == cell) {
                        locale = &l;
                        break;
                    }
                if (!locale) {
                    Engine::Log::Error(cell + " title is not a valid language.");
                    // The column stays unmapped, so its texts are left out of the rows below.
                    continue;
                }
                bool taken = false;
                for (const auto& [index, code] : columns) taken = taken || code == locale->code;
                if (taken) {
                    Engine::Log::Error(cell + " title not unique.");
                    continue;
                }
                columns[i] = locale->code;
            }
            continue;
        }
        const std::string key(cells[0]);
        // Keys that were in the table before the call count as duplicates too; the texts already
        // there stay.
        if (table.ContainsKey(key)) {
            Engine::Log::Error(key + " key not unique.");
            continue;
        }
        Engine::Dictionary<std::string, std::string> texts;
        // Cells are matched to languages by index: with column 2 mapped to "fr", cell 2 becomes
        // the "fr" text. A short row lacks the later languages, while an empty cell is stored as
        // an empty text.
        for (size_t i = 1; i < cells.size(); ++i)
            if (auto it = columns.find(i); it != columns.end()) texts[it->second] = std::string(cells[i]);
        table.TryAdd(key, std::move(texts));
    }
}

std::string DataUtility::Md5(const std::filesystem::path& absolutePath) {
    if (!Engine::Files::Exists(absolutePath)) return {};
    auto bytes = LanguageFile::ReadBytesBounded(absolutePath);
    if (!bytes) {
        Engine::Log::Error("Cannot read for its digest: " + bytes.Error);
        // A file that exists but cannot be read also gives an empty digest, after the error is
        // logged.
        return {};
    }
    return Md5OfBytes(std::string_view(reinterpret_cast<const char*>(bytes.Value.data()), bytes.Value.size()));
}

std::string DataUtility::Md5OfBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const Platform::Crypto::Bytes digest = Platform::Crypto::Hash::Md5(Platform::Crypto::AsBytes(bytes));
    std::string out;
    out.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        // High half first: 0xAF becomes 'a', then 'f'.
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string DataUtility::ToSheet(const LocalizationTable& table, char separator, bool isOnlyActiveLanguages,
                                 const LanguageConfig& config) {
    const std::vector<Locale> candidates = Candidates(config, isOnlyActiveLanguages);
    std::string out = "Key";
    for (const Locale& l : candidates) out += separator + l.name;
    out += '\n';
    for (const auto& [key, texts] : table) {
        out += key;
        for (const Locale& l : candidates) {
            out += separator;
            // A missing text still gets its cell, which keeps the columns aligned; ParseLines
            // reads it back as an empty text.
            if (const std::string* text = texts.Find(l.code)) out += *text;
        }
        out += '\n';
    }
    return out;
}

}  // namespace OrvendellGames::Localization
