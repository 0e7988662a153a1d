/*
 * Runs one authoring command per call: Run parses the arguments, LoadConfig fills a ConfigFile,
 * and the command's steps work on it. The text and asset commands read sheets into one table and
 * write it out, while digest and check change the configuration itself. A ConfigFile holds the
 * same settings twice, and SaveConfig writes only Document, so a step that changes Config must
 * copy the change into Document before saving. Steps log a problem and mostly carry on, lowering
 * an ok flag that Run turns into the exit code.
 */
#include "tools/localization/LocalizationTool.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Resources.h"
#include "engine/storage/Files.h"
#include "engine/ui/Font.h"
#include "publisher/localization/DataUtility.h"
#include "publisher/localization/LanguageFile.h"
#include "publisher/localization/RawDataStore.h"

namespace Tools::Localization {

using OrvendellGames::Localization::DataUtility;
using OrvendellGames::Localization::Locale;
using OrvendellGames::Localization::RawDataStore;

namespace {

const char* kUsage =
    "usage: pq-localization text   --config CONFIG --out FOLDER SHEET...\n"
    "       pq-localization asset  --config CONFIG --out FILE.rawdatastore.json SHEET...\n"
    "       pq-localization digest --config CONFIG --languages FOLDER\n"
    "       pq-localization check  --config CONFIG [--write]\n"
    "CONFIG is assets/Resources/Config/LanguageConfig.json; sheets are tab-separated.\n";

// "<root>/Resources/Config/LanguageConfig.json" -> "<root>", where the fonts are found.
std::filesystem::path AssetsRootOf(const std::filesystem::path& config) {
    // The path is made absolute first because a short relative one, such as a bare file name, has
    // too few parents to climb three levels.
    return std::filesystem::absolute(config).parent_path().parent_path().parent_path();
}

}  // namespace

bool LoadConfig(const std::filesystem::path& path, ConfigFile& out) {
    auto text = OrvendellGames::Localization::LanguageFile::ReadTextBounded(path);
    if (!text) {
        Engine::Log::Error("Cannot read the configuration: " + text.Error);
        return false;
    }
    std::string error;
    if (!Engine::JsonDocument::Parse(text.Value, out.Document, &error) || !out.Document.is_object()) {
        Engine::Log::Error("'" + path.string() + "' is not a JSON object " + error);
        return false;
    }
    // The font type and the assets root have to be set before ReadInto, which reads the font
    // fields through them.
    Engine::AssetTypeRegistry::Register<Engine::Font>();
    Engine::Resources::SetRoot(AssetsRootOf(path));
    out.Path = path;
    // Starts from default values, so nothing from an earlier load of the same ConfigFile is
    // carried over.
    out.Config = {};
    if (!Engine::JsonDocument::ReadInto(out.Document, out.Config, &error)) {
        Engine::Log::Error("'" + path.string() + "': " + error);
        return false;
    }
    return true;
}

// Changes made only in file.Config are not written; UpdateDigests and Check mirror theirs into
// Document for this reason.
bool SaveConfig(const ConfigFile& file) {
    auto written = Engine::Files::WriteAllText(file.Path, file.Document.dump(2) + "\n");
    if (!written) Engine::Log::Error(written.Error);
    return written.Ok();
}

LocalizationTable ReadSheets(const std::vector<std::filesystem::path>& sheets, const LanguageConfig& config) {
    LocalizationTable table;
    // The sheets share one table, so their order decides which text a repeated key keeps.
    for (const auto& sheet : sheets) DataUtility::Parse(sheet, '\t', false, table, config);
    return table;
}

// Only ever lowers ok and never sets it to true, so the caller must initialise it and can pass the
// same flag for several languages.
std::string LanguageFileText(const LocalizationTable& table, const std::string& code, bool& ok) {
    std::string out;
    for (const auto& [key, texts] : table) {
        const std::string* text = texts.Find(code);
        // The line is written as "key = value": a "=" in the key would add a second separator, and
        // a blank at its end could not be told from the one before "=".
        if (key.empty() || key.find('=') != std::string::npos || key.back() == ' ' || key.back() == '\t') {
            Engine::Log::Error("Key '" + key + "' cannot be written to a language file.");
            ok = false;
            continue;
        }
        // A null text means the key has no entry for this language; an empty one is treated alike.
        if (!text || text->empty()) {
            Engine::Log::Error(key + " has no " + code + " text.");
            ok = false;
            continue;
        }
        out += key + " = " + *text + "\n";
    }
    return out;
}

// Failing to make the folder ends the run at once, but a bad key, text or file only lowers ok, so
// the other languages are still written.
bool WriteLanguageFiles(const LocalizationTable& table, const LanguageConfig& config,
                        const std::filesystem::path& folder) {
    bool ok = true;
    if (auto made = Engine::Files::CreateDirectories(folder); !made) {
        Engine::Log::Error(made.Error);
        return false;
    }
    for (const Locale& locale : config.Locales()) {
        bool any = false;
        // One key with an entry is enough to produce the file. If one key of three has a French
        // text, the file gets that single line, the other two keys are logged and the result is
        // false.
        for (const auto& [key, texts] : table) any = any || texts.ContainsKey(locale.code);
        if (!any) continue;
        const std::string text = LanguageFileText(table, locale.code, ok);
        if (auto written = Engine::Files::WriteAllText(folder / (locale.code + ".txt"), text); !written) {
            Engine::Log::Error(written.Error);
            ok = false;
        }
    }
    return ok;
}

// Goes on after a missing text, so one run lists all the gaps.
bool HasEveryActiveText(const LocalizationTable& table, const LanguageConfig& config) {
    bool ok = true;
    for (const auto& [key, texts] : table)
        for (const Locale& locale : config.ActiveLocales())
            if (const std::string* text = texts.Find(locale.code); !text || text->empty()) {
                Engine::Log::Error(key + " has no " + locale.code + " text.");
                ok = false;
            }
    return ok;
}

bool WriteDataAsset(const LocalizationTable& table, const std::vector<std::filesystem::path>& sheets,
                    const std::filesystem::path& out) {
    RawDataStore store;
    store.Data = table;
    // The sheet paths are joined with commas and no spaces: "a.tsv,b.tsv".
    for (const auto& sheet : sheets) store.importPaths += (store.importPaths.empty() ? "" : ",") + sheet.string();
    auto written = Engine::Files::WriteAllText(out, Engine::JsonDocument::ToJsonValue(store).dump(2) + "\n");
    if (!written) Engine::Log::Error(written.Error);
    return written.Ok();
}

// Builds the digests anew in both Config and Document. It covers all locales, not just active
// ones, so a locale that WriteLanguageFiles skipped for lack of texts is reported here unless its
// file already exists.
bool UpdateDigests(ConfigFile& file, const std::filesystem::path& folder) {
    bool ok = true;
    Engine::Json digests = Engine::Json::object();
    file.Config.Md5Hashes.Clear();
    for (const Locale& locale : file.Config.Locales()) {
        const std::string md5 = DataUtility::Md5(folder / (locale.code + ".txt"));
        // An empty digest is taken to mean that the file could not be read, and no entry is
        // stored.
        if (md5.empty()) {
            Engine::Log::Error("No language file for " + locale.code + " in " + folder.string());
            ok = false;
            continue;
        }
        digests[locale.code] = md5;
        file.Config.Md5Hashes[locale.code] = md5;
    }
    // Replaces the whole object rather than merging, which is what drops the entries of locales
    // without a file.
    file.Document["Md5Hashes"] = digests;
    return ok;
}

bool Check(ConfigFile& file) {
    LanguageConfig& c = file.Config;
    c.Validate();
    // Copied after Validate so that Document receives the state the checks left behind, including
    // an empty validationError that clears an older finding.
    Engine::Json settings = Engine::Json::object();
    for (const auto& [name, on] : c.ActiveLocaleSettings) settings[name] = on;
    file.Document["ActiveLocaleSettings"] = settings;
    file.Document["DefaultLanguageCode"] = c.DefaultLanguageCode;
    file.Document["validationError"] = c.validationError;
    if (!c.validationError.empty()) Engine::Log::Error(c.validationError);
    return c.validationError.empty();
}

// Returns 0 on success, 1 when the configuration or a step fails and 2 for wrong usage. With no
// arguments the usage text goes to stderr as an error; asked for with --help, it goes to stdout.
int Run(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    std::filesystem::path config, out, languages;
    bool write = false;
    std::vector<std::filesystem::path> sheets;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A null target means that the argument is not an option taking a value; otherwise the
        // next argument is consumed as well.
        std::filesystem::path* target = a == "--config" ? &config : a == "--out" ? &out : a == "--languages" ? &languages : nullptr;
        if (target) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "pq-localization: %s needs a value\n%s", a.c_str(), kUsage);
                return 2;
            }
            *target = args[++i];
        } else if (a == "--write") {
            write = true;
        } else if (a.starts_with("--")) {
            std::fprintf(stderr, "pq-localization: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        } else {
            sheets.emplace_back(a);
        }
    }
    // The check command needs only --config. An unknown command also passes this test and is
    // refused after the configuration has loaded.
    const bool needsOut = command == "text" || command == "asset";
    if (config.empty() || (needsOut && (out.empty() || sheets.empty())) || (command == "digest" && languages.empty())) {
        std::fprintf(stderr, "pq-localization: missing arguments\n%s", kUsage);
        return 2;
    }
    ConfigFile file;
    if (!LoadConfig(config, file)) return 1;
    bool ok = false;
    if (command == "text") {
        ok = WriteLanguageFiles(ReadSheets(sheets, file.Config), file.Config, out);
    } else if (command == "asset") {
        const LocalizationTable table = ReadSheets(sheets, file.Config);
        ok = HasEveryActiveText(table, file.Config);
        // The write stands on the left of && so that it runs even when texts are missing; the
        // other way round, a false ok would skip it.
        ok = WriteDataAsset(table, sheets, out) && ok;
    } else if (command == "digest") {
        ok = UpdateDigests(file, languages);
        ok = SaveConfig(file) && ok;
    } else if (command == "check") {
        ok = Check(file);
        // Saves even when Check found something, so the finding is stored in the file's
        // validationError.
        if (write) ok = SaveConfig(file) && ok;
    } else {
        std::fprintf(stderr, "pq-localization: unknown command %s\n%s", command.c_str(), kUsage);
        return 2;
    }
    return ok ? 0 : 1;
}

}  // namespace Tools::Localization
