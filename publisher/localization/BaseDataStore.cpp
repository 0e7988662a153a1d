/*
 * Renders the text table as a tab-separated sheet, writes it to the given path and hands the
 * result of the write back to the caller.
 */
#include "publisher/localization/BaseDataStore.h"

#include "publisher/localization/DataUtility.h"

namespace OrvendellGames::Localization {

Engine::Files::Result BaseDataStore::ExportAsSheet(const std::filesystem::path& path, const LanguageConfig& config,
                                                   bool isOnlyActiveLanguages) const {
    return Engine::Files::WriteAllText(path, DataUtility::ToSheet(Data, '\t', isOnlyActiveLanguages, config));
}

}  // namespace OrvendellGames::Localization
