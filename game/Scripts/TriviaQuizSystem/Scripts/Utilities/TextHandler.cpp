/*
 * Puts a key's text in the active language into whichever of the two texts is in use. Awake picks
 * the visible object, OnEnable refreshes the text, and later language changes arrive through the
 * localization manager's event; all writes go through SetText. The ref _subscribedTo ties these
 * together: it shows that the handler has been added and names the manager to remove it from.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Tools/Utilities.h"

namespace PelliquinStudio::TriviaQuizSystem {

namespace {
Scripts::LocalizationManager* Localization() {
    Scripts::GameManager* hub = Scripts::GameManager::Instance();
    return hub ? hub->LocalizationManager.Get() : nullptr;
}
}  // namespace

std::string TextHandler::Localized(const std::string& key) {
    Scripts::LocalizationManager* localization = Localization();
    if (!localization) return {};
    std::string text = localization->LocalizedText(key);
    // Shaping comes last, on the text already looked up, so what is returned is ready for display
    // and is not to be shaped again.
    if (Tools::Utilities::IsRightToLeft(Scripts::LocalizationManager::GetActiveLanguageCode()))
        text = Tools::Utilities::ShapeRightToLeft(text);
    return text;
}

void TextHandler::Awake() {
    if (Engine::MeshText* mesh = meshText.Get()) mesh->gameObject()->SetActive(useMeshText);
    if (Engine::Text* legacy = textLegacy.Get()) legacy->gameObject()->SetActive(!useMeshText);
    SubscribeOnce();
}

void TextHandler::OnEnable() {
    // Widgets of the scene's own root wake before the hub exists: they subscribe once it does.
    SubscribeOnce();
    LocalizeText();
}

void TextHandler::OnDestroy() {
    // The manager remembered at subscription is used, not the hub's present one, so removal does
    // not depend on the hub still being there.
    if (Scripts::LocalizationManager* localization = _subscribedTo.Get())
        localization->OnLanguageChanged.Remove(this, &TextHandler::LocalizeText);
}

void TextHandler::SubscribeOnce() {
    // Awake and every OnEnable come through here; this check keeps them from adding the handler
    // again.
    if (_subscribedTo) return;
    Scripts::LocalizationManager* localization = Localization();
    if (!localization) return;
    localization->OnLanguageChanged.Add(this, &TextHandler::LocalizeText);
    _subscribedTo = Engine::Ref<Scripts::LocalizationManager>(localization);
}

Engine::Graphic* TextHandler::UsedText() const {
    if (useMeshText) return meshText.Get();
    return textLegacy.Get();
}

void TextHandler::SetText(const std::string& text) {
    if (useMeshText) {
        if (Engine::MeshText* mesh = meshText.Get()) mesh->text = text;
    } else if (Engine::Text* legacy = textLegacy.Get()) {
        legacy->text = text;
    }
}

std::string TextHandler::GetText() const {
    if (useMeshText) return meshText ? meshText.Get()->text : std::string();
    return textLegacy ? textLegacy.Get()->text : std::string();
}

void TextHandler::LocalizeText() {
    if (localizedString.empty()) return;
    // With no manager yet, Localized gives an empty string and the widget is blanked until a later
    // call fills it.
    SetText(Localized(localizedString));
}

void TextHandler::ToggleTextColorChanged(Engine::Color color, const Engine::Object* id) {
    Engine::Graphic* text = UsedText();
    if (!text) return;
    Engine::DOColor(text, color, kColorDuration).SetTarget(id);
}

void TextHandler::SetMinMaxForLegacy() {
    const std::string code = Scripts::LocalizationManager::GetActiveLanguageCode();
    if (code != "th" && code != "zh") return;
    // The range goes to the legacy text even when the mesh text is the one in use.
    Engine::Text* legacy = textLegacy.Get();
    if (!legacy) return;
    legacy->resizeTextMinSize = kNarrowMinSize;
    legacy->resizeTextMaxSize = kNarrowMaxSize;
}

}  // namespace PelliquinStudio::TriviaQuizSystem
