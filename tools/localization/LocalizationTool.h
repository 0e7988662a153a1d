#pragma once
// The language authoring steps behind pq-localization, callable from tests:
//   text    sheets -> one language file "<code>.txt" per language column
//   asset   sheets -> a RawDataStore description (JSON) holding the table; a key without a
//           text in an active language is reported (the asset is still written)
//   digest  language files -> the configuration's Md5Hashes
//   check   the configuration's consistency checks
// Problems are reported to the engine log; each step answers whether it succeeded.
// The shipped languages come from sheets/Publisher.tsv:
//   pq-localization text   --config assets/Resources/Config/LanguageConfig.json
//                          --out assets/StreamingAssets/Languages tools/localization/sheets/Publisher.tsv
//   pq-localization digest --config assets/Resources/Config/LanguageConfig.json
//                          --languages assets/StreamingAssets/Languages
// The game's texts come from sheets/Game.tsv into the game's raw text store:
//   pq-localization asset  --config assets/Resources/Config/LanguageConfig.json
//                          --out assets/Resources/Localization/Game.rawdatastore.json tools/localization/sheets/Game.tsv
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/JsonDocument.h"
#include "publisher/localization/BaseDataStore.h"
#include "publisher/localization/LanguageConfig.h"

namespace Tools::Localization {

using OrvendellGames::Localization::LanguageConfig;
using OrvendellGames::Localization::LocalizationTable;

// A configuration file as a document (written back as it was, apart from the changed fields)
// and as the typed configuration. Font fields are read when the assets root holds the fonts.
struct ConfigFile {
    std::filesystem::path Path;
    Engine::Json Document;
    LanguageConfig Config;
};
bool LoadConfig(const std::filesystem::path& path, ConfigFile& out);
bool SaveConfig(const ConfigFile& file);

// Every sheet, in order, into one table (all locales are candidates; the first text of a key stays).
LocalizationTable ReadSheets(const std::vector<std::filesystem::path>& sheets, const LanguageConfig& config);

// The table's texts of one language as language-file text: "key = value" lines in table order.
// Keys that cannot be written (empty, holding "=" or ending in a blank) and empty texts are
// left out with an error.
std::string LanguageFileText(const LocalizationTable& table, const std::string& code, bool& ok);
// One file per locale that has at least one text.
bool WriteLanguageFiles(const LocalizationTable& table, const LanguageConfig& config,
                        const std::filesystem::path& folder);
// Every key has a text in every active language; each one missing is logged.
bool HasEveryActiveText(const LocalizationTable& table, const LanguageConfig& config);
bool WriteDataAsset(const LocalizationTable& table, const std::vector<std::filesystem::path>& sheets,
                    const std::filesystem::path& out);
// Md5Hashes from "<folder>/<code>.txt" of every locale; a locale without a file is reported
// and loses its entry.
bool UpdateDigests(ConfigFile& file, const std::filesystem::path& folder);
// Runs the checks; the findings are in Config.validationError and the log. False on any finding.
bool Check(ConfigFile& file);

int Run(const std::vector<std::string>& args);

}  // namespace Tools::Localization
