/*
 * Keeps the language chooser's labels in step with the active language. Enabling subscribes and
 * then refills, which catches up on a change made while the panel was disabled; disabling
 * unsubscribes. Showing and hiding build on the base panel, and content reaches the panel by
 * method name through ReceiveMessage.
 */
#include "game/Scripts/UI/LanguagePanel.h"

#include "engine/core/Log.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/UI/PanelLanguage.h"
#include "game/Tools/Utilities.h"

namespace PelliquinStudio::Scripts {

void LanguagePanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    ChangeTextLanguage();
    FixArabicText();
}

void LanguagePanel::OnEnable() {
    // Without a game manager the panel neither subscribes nor refills here.
    if (!GetGameManager()) return;
    ListenToLanguage(this, &LanguagePanel::ChangeTextLanguage, true);
    ChangeTextLanguage();
}

void LanguagePanel::OnDisable() { ListenToLanguage(this, &LanguagePanel::ChangeTextLanguage, false); }

void LanguagePanel::ShowPanel() {
    UIPanel::ShowPanel();
    InputController::IsInputDeactivated(true);
    const Engine::Text* thai = _thaiText.Get();
    Engine::Log::Info(std::string("thai font : ") + (thai ? thai->FontName() : std::string()));
}

void LanguagePanel::HidePanel() { UIPanel::HidePanel(); }

void LanguagePanel::ChangeTextLanguage() {
    UIPanel::ChangeTextLanguage();
    PopulateTexts({_okButtonText.Get(), _languageHeaderText.Get()}, {kOkKey, kHeaderKey});
}

void LanguagePanel::FixArabicText() {
    Engine::Text* arabic = _arabicText.Get();
    if (!arabic) return;
    // Saved before the first overwrite below, because from then on the label itself holds the
    // shaped form.
    if (!_arabicAuthored) _arabicAuthored = arabic->text;
    arabic->text = Tools::Utilities::ShapeRightToLeft(*_arabicAuthored);
}

bool LanguagePanel::ReceiveMessage(std::string_view method) {
    if (method == "HidePanel") {
        HidePanel();
        return true;
    }
    if (method == "FixArabicText") {
        FixArabicText();
        return true;
    }
    return UIPanel::ReceiveMessage(method);
}

}  // namespace PelliquinStudio::Scripts
