#pragma once
// A source of localized texts that follows the module's language.
#include <string>

namespace OrvendellGames::Localization {

class ILocalizeHelper {
public:
    virtual ~ILocalizeHelper() = default;
    virtual const std::string& ActiveLanguage() const = 0;
    // Picks the stored language, else the system language.
    virtual void InitializeDefault() = 0;
    virtual void Change(const std::string& activeLanguage) = 0;
    // A system locale name or code ("tr_TR.UTF-8", "tr").
    virtual void ChangeBySystemLanguage(const std::string& systemLanguage) = 0;
    virtual std::string Get(const std::string& key, const std::string& fallback) = 0;
    // False, with value emptied, when the key has no text.
    virtual bool TryGet(const std::string& key, std::string& value) = 0;
};

}  // namespace OrvendellGames::Localization
