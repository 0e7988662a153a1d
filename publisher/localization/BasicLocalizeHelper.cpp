/*
 * Looks a key up in the data asset, first in the active language and then in the default one; Get
 * puts the caller's fallback in place of a miss.
 */
#include "publisher/localization/BasicLocalizeHelper.h"

#include "publisher/localization/Globrin.h"
#include "publisher/localization/LanguageConfig.h"

namespace OrvendellGames::Localization {

std::string BasicLocalizeHelper::Get(const std::string& key, const std::string& fallback) {
    std::string value;
    return TryGet(key, value) ? value : fallback;
}

bool BasicLocalizeHelper::TryGet(const std::string& key, std::string& value) {
    value.clear();
    if (!_dataStore) return false;
    const auto* texts = _dataStore->Data.Find(key);
    if (!texts) return false;
    // An empty text counts as found and is returned instead of the default language's.
    if (const std::string* text = texts->Find(ActiveLanguage())) {
        value = *text;
        return true;
    }
    const auto config = Globrin::Config();
    const std::string defaultCode = config ? config->DefaultLanguageCode : LanguageConfig{}.DefaultLanguageCode;
    // When the default language is the active one, it has just been searched.
    if (ActiveLanguage() != defaultCode)
        if (const std::string* text = texts->Find(defaultCode)) {
            value = *text;
            return true;
        }
    return false;
}

}  // namespace OrvendellGames::Localization
