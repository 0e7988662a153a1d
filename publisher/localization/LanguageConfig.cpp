/*
 * Answers lookups over the locale list and keeps the table of offered languages matched to it.
 * Searches by code go through the list first, because that table and the fonts are keyed by
 * English name. Where a code or name is repeated, GetLocale and GetLocaleByName return the
 * earliest entry.
 */
#include "publisher/localization/LanguageConfig.h"

#include <exception>

#include "engine/core/Log.h"

namespace OrvendellGames::Localization {

std::vector<Locale> LanguageConfig::ActiveLocales() const {
    std::vector<Locale> out;
    // A locale without an entry in the table counts as not offered, the same as one set to false.
    for (const Locale& l : locales)
        if (const bool* on = ActiveLocaleSettings.Find(l.name); on && *on) out.push_back(l);
    return out;
}

// The search goes on past a locale that is switched off, so when two locales share a code, one
// offered locale is enough.
bool LanguageConfig::IsActive(std::string_view code) const {
    for (const Locale& l : locales)
        if (l.code == code)
            if (const bool* on = ActiveLocaleSettings.Find(l.name); on && *on) return true;
    return false;
}

const Locale* LanguageConfig::GetLocale(std::string_view code) const {
    for (const Locale& l : locales)
        if (l.code == code) return &l;
    return nullptr;
}

const Locale* LanguageConfig::GetLocaleByName(std::string_view name) const {
    for (const Locale& l : locales)
        if (l.name == name) return &l;
    return nullptr;
}

std::vector<std::string> LanguageConfig::GetLanguageNames() const {
    std::vector<std::string> names;
    names.reserve(locales.size());
    for (const Locale& l : locales) names.push_back(l.name);
    return names;
}

// A new name starts as not offered; a known name keeps its setting. The locale list itself is
// unchanged.
void LanguageConfig::AddLocale(const Locale& locale) {
    if (!ActiveLocaleSettings.ContainsKey(locale.name)) ActiveLocaleSettings[locale.name] = false;
}

bool LanguageConfig::RemoveLocale(const Locale& locale) { return ActiveLocaleSettings.Remove(locale.name); }

void LanguageConfig::Validate() {
    try {
        const Locale* defaultLocale = GetLocaleByName(DefaultLanguage);
        if (!defaultLocale) {
            // Stops before anything is rebuilt, so the default code and the settings keep their
            // last values.
            validationError = "Default Language Does Not Exist!";
            return;
        }
        validationError.clear();
        DefaultLanguageCode = defaultLocale->code;

        // Building a new table drops names that left the list and keeps the choices of those that
        // stayed: with {English: true, French: true} and locales English and German, the result is
        // {English: true, German: false}.
        Engine::Dictionary<std::string, bool> settings;
        for (const Locale& l : locales) {
            const bool* previous = ActiveLocaleSettings.Find(l.name);
            settings.TryAdd(l.name, previous ? *previous : false);
        }
        ActiveLocaleSettings = std::move(settings);

        for (const auto& [key, font] : SpecialFonts)
            if (!GetLocaleByName(key)) validationError += "Font " + key + " does not exist\n";
        // The default was found in the list above, so its entry exists; taken after the move, the
        // reference points into the rebuilt table.
        bool& defaultActive = ActiveLocaleSettings[DefaultLanguage];
        if (!defaultActive) {
            Engine::Log::Warning("Default Language Set to Active.");
            defaultActive = true;
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("LanguageConfig check failed: ") + e.what());
    }
}

}  // namespace OrvendellGames::Localization
