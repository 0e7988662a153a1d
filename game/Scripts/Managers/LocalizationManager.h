#pragma once
// The game's facade over the localization module: a localizer over the game's raw text store,
// the active language, the language switch, and the signal every game screen re-localizes on.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/media/RuntimeState.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "publisher/localization/BasicLocalizeHelper.h"
#include "publisher/localization/RawDataStore.h"

namespace PelliquinStudio::Scripts {

class LocalizationManager : public CustomBehaviour {
    PQ_COMPONENT(LocalizationManager)
public:
    static constexpr const char* kChangeLanguageMessage = "ChangeLanguage";

    Engine::Event<> OnLanguageChanged;

    std::shared_ptr<OrvendellGames::Localization::RawDataStore> _rawDataStore;

    using CustomBehaviour::Initialize;
    // The base initializer, then CreateLocalizer.
    void Initialize(GameManager* gameManager) override;
    // A localizer over the raw text store, registered with the localization module and switched
    // to the start language (the stored one, else the system's).
    void CreateLocalizer();
    // Null until CreateLocalizer.
    std::shared_ptr<OrvendellGames::Localization::ILocalizeHelper> Localizer() const { return *_localizer; }

    // The key's text in the active language, else in the default language, else empty.
    std::string LocalizedText(const std::string& key) const;
    static std::string GetActiveLanguageCode();
    // Asks the module to switch, then raises OnLanguageChanged whatever it answered (an unknown
    // code leaves the language as it was; the screens refill their texts in it).
    void ChangeLanguage(const std::string& languageCode);

    // Content binds "ChangeLanguage" with the language code as its argument.
    bool ReceiveMessage(std::string_view method, const Engine::MessageArgument& argument) override;

    void Reflect(Engine::Visitor& v) override { v.Field("_rawDataStore", _rawDataStore); }

private:
    Engine::RuntimeState<std::shared_ptr<OrvendellGames::Localization::BasicLocalizeHelper>> _localizer;
};

}  // namespace PelliquinStudio::Scripts
