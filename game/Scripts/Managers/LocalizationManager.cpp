/*
 * Forwards text lookups to a localizer built in Initialize, and language switches to the
 * module-wide Globrin. A switch requested by message takes the same path as a direct call, so
 * subscribers hear both.
 */
#include "game/Scripts/Managers/LocalizationManager.h"

#include "engine/core/Log.h"
#include "publisher/localization/Globrin.h"

namespace PelliquinStudio::Scripts {

using OrvendellGames::Localization::Globrin;

void LocalizationManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    CreateLocalizer();
}

void LocalizationManager::CreateLocalizer() {
    if (!_rawDataStore) Engine::Log::Error("LocalizationManager: no raw text store is set; every text reads empty", this);
    *_localizer = OrvendellGames::Localization::BasicLocalizeHelper::Create(_rawDataStore);
    (*_localizer)->InitializeDefault();
}

// Before CreateLocalizer the pointer is null, so the lookup logs "missing" and returns an empty
// string. Each lookup writes a log line.
std::string LocalizationManager::LocalizedText(const std::string& key) const {
    const auto& localizer = *_localizer;
    Engine::Log::Info("Localizer " + std::string(localizer ? "in " + localizer->ActiveLanguage() : "missing") +
                      ": " + key);
    return localizer ? localizer->Get(key, "") : std::string();
}

std::string LocalizationManager::GetActiveLanguageCode() { return Globrin::ActiveLanguageCode(); }

void LocalizationManager::ChangeLanguage(const std::string& languageCode) {
    Globrin::ChangeLanguageByCode(languageCode);
    Engine::Log::Info("new language is : " + languageCode);
    // Raised after the switch, so handlers that read texts again do so in the resulting language.
    if (OnLanguageChanged.HasSubscribers()) OnLanguageChanged.Raise();
}

bool LocalizationManager::ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) {
    if (method != kChangeLanguageMessage) return CustomBehaviour::ReceiveMessage(method, argument);
    const std::string* code = std::get_if<std::string>(&argument);
    // A wrongly typed argument still returns true: the message counts as handled and never reaches
    // the base class.
    if (!code) {
        Engine::Log::Error("LocalizationManager: ChangeLanguage needs a language code", this);
        return true;
    }
    ChangeLanguage(*code);
    return true;
}

}  // namespace PelliquinStudio::Scripts
