#pragma once
// The languages the app knows, which of them are offered, their fonts and the digests of the
// shipped language files. Loaded from "Config/LanguageConfig"; the authoring checks (Validate)
// keep the per-language tables in step with the locale list.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Font.h"
#include "publisher/localization/Locale.h"

namespace OrvendellGames::Localization {

class LanguageConfig {
public:
    static constexpr std::string_view kConfigName = "LanguageConfig";

    std::vector<Locale> locales;
    // English name -> offered.
    Engine::Dictionary<std::string, bool> ActiveLocaleSettings;
    // English name -> font of a language that needs its own.
    Engine::Dictionary<std::string, std::shared_ptr<Engine::Font>> SpecialFonts;
    // Language code -> lower-case hexadecimal MD5 of the shipped language file.
    Engine::Dictionary<std::string, std::string> Md5Hashes;
    std::shared_ptr<Engine::Font> DefaultFont;
    std::string DefaultLanguage = "English";
    std::string DefaultLanguageCode = "en";
    std::string validationError;

    void Reflect(Engine::Visitor& v) {
        v.Field("locales", locales);
        v.Field("ActiveLocaleSettings", ActiveLocaleSettings);
        v.Field("SpecialFonts", SpecialFonts);
        v.Field("Md5Hashes", Md5Hashes);
        v.Field("DefaultFont", DefaultFont);
        v.Field("DefaultLanguage", DefaultLanguage);
        v.Field("DefaultLanguageCode", DefaultLanguageCode);
        v.Field("validationError", validationError);
    }

    const std::vector<Locale>& Locales() const { return locales; }
    // The offered locales, in list order.
    std::vector<Locale> ActiveLocales() const;
    bool IsActive(std::string_view code) const;
    // First locale with that code, or null; the pointer lives as long as the list is unchanged.
    const Locale* GetLocale(std::string_view code) const;
    const Locale* GetLocale(const LocaleIdentifier& identifier) const { return GetLocale(identifier.Code); }
    const Locale* GetLocaleByName(std::string_view name) const;

    // Every locale's English name, for selection lists.
    std::vector<std::string> GetLanguageNames() const;
    // Locale-provider operations: they keep ActiveLocaleSettings' entry of the locale.
    void AddLocale(const Locale& locale);
    bool RemoveLocale(const Locale& locale);

    // The authoring check, run whenever the asset is edited: sets DefaultLanguageCode from
    // DefaultLanguage, rebuilds ActiveLocaleSettings from the locales and leaves what is wrong
    // in validationError. Warnings go to the engine log.
    void Validate();
};

}  // namespace OrvendellGames::Localization
