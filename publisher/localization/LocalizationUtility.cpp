/*
 * Builds settings keys and file paths as plain text, without touching the disk. An unset root
 * stays empty through each step, so callers can test the final path alone.
 */
#include "publisher/localization/LocalizationUtility.h"

#include "engine/core/Application.h"

namespace OrvendellGames::Localization {

namespace {
// Without the empty check, an unset root would give "/Languages", a folder at the top of the file
// system.
std::string Under(const std::string& root) { return root.empty() ? std::string() : root + "/Languages"; }
}  // namespace

std::string LocalizationUtility::ImportedKey(std::string_view code) {
    std::string key(PrefsLangImported);
    // The 3 is the length of "{0}", so "tr" gives "PrefsLangImported_tr". The placeholder must
    // stay in the constant, since replace throws when find comes back with no position.
    return key.replace(key.find("{0}"), 3, code);
}

std::string LocalizationUtility::LocalLanguagesFolder() { return Under(Engine::Application::streamingAssetsPath); }

std::string LocalizationUtility::PersistentLanguagesFolder() { return Under(Engine::Application::persistentDataPath); }

std::string LocalizationUtility::LanguageFile(const std::string& folder, std::string_view code) {
    return folder.empty() ? std::string() : folder + "/" + std::string(code) + ".txt";
}

}  // namespace OrvendellGames::Localization
