#pragma once
// Settings keys and folders of the language files.
#include <string>
#include <string_view>

namespace OrvendellGames::Localization {

class LocalizationUtility {
public:
    LocalizationUtility() = delete;

    static constexpr std::string_view PrefActiveLanguage = "PrefActiveLanguage";
    static constexpr std::string_view PrefsLangImported = "PrefsLangImported_{0}";
    static constexpr std::string_view PrefsFirstLangInitialization = "PrefsFirstLangInitialization";
    static constexpr std::string_view LocalizationDataFolderPath = "Config/Localization";

    // "PrefsLangImported_<code>".
    static std::string ImportedKey(std::string_view code);
    // The packaged folder ("<streaming assets>/Languages") and the working folder
    // ("<persistent data>/Languages"); empty while the app's folder is not set.
    static std::string LocalLanguagesFolder();
    static std::string PersistentLanguagesFolder();
    // "<folder>/<code>.txt", empty when the folder is.
    static std::string LanguageFile(const std::string& folder, std::string_view code);
};

}  // namespace OrvendellGames::Localization
