/*
 * Rebuilds the text table by splitting the sheet list at its commas and parsing each file into the
 * same Data.
 */
#include "publisher/localization/RawDataStore.h"

#include "publisher/localization/DataUtility.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LanguageConfig.h"

namespace OrvendellGames::Localization {

void RawDataStore::Import(const LanguageConfig& config) {
    std::vector<std::string> paths;
    std::string_view rest = importPaths;
    while (true) {
        // For "a.txt,,b.txt" the empty middle part is skipped and two paths remain. Parts are not
        // trimmed, so a space after a comma belongs to the path.
        size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        if (!part.empty()) paths.emplace_back(part);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (paths.empty()) return;
    Data = {};
    for (const std::string& path : paths) DataUtility::Parse(path, '\t', false, Data, config);
}

void RawDataStore::Import() {
    if (auto config = Globrin::Config()) Import(*config);
    else Import(LanguageConfig{});
}

}  // namespace OrvendellGames::Localization
