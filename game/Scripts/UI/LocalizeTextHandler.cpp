/*
 * Fills a text from its key and follows language changes for as long as the fills succeed.
 * Enabling and each language change run the same cycle: unsubscribe, fill, subscribe again on
 * success.
 */
#include "game/Scripts/UI/LocalizeTextHandler.h"

#include "engine/core/Log.h"
#include "game/Tools/Utilities.h"
#include "publisher/localization/Globrin.h"

namespace PelliquinStudio::Scripts {

using OrvendellGames::Localization::Globrin;

void LocalizeTextHandler::OnEnable() {
    _text = Engine::Ref<Engine::Text>(GetComponent<Engine::Text>());
    Unsubscribe();
    if (Fill()) Subscribe();
}

void LocalizeTextHandler::LocalizedText(std::string) {
    // A failed fill here ends the subscription, so later language changes are missed until the
    // handler is enabled again.
    Unsubscribe();
    if (Fill()) Subscribe();
}

void LocalizeTextHandler::OnDestroy() { Unsubscribe(); }

bool LocalizeTextHandler::Fill() {
    Tools::TextResult localized = Tools::Utilities::GetLocalizedText(_key);
    if (!localized.Ok()) {
        Engine::Log::Error(localized.Error, this);
        return false;
    }
    // A missing text component still counts as filled, so the subscription is kept.
    if (Engine::Text* text = _text.Get()) text->text = std::move(localized.Value);
    return true;
}

void LocalizeTextHandler::Subscribe() { Globrin::OnLanguageChange().Add(this, &LocalizeTextHandler::LocalizedText); }
void LocalizeTextHandler::Unsubscribe() { Globrin::OnLanguageChange().Remove(this, &LocalizeTextHandler::LocalizedText); }

}  // namespace PelliquinStudio::Scripts
