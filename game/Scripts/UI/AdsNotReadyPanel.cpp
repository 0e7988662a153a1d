/*
 * Couples the notice's visibility to the level input lock and keeps its text in the active
 * language. Every ShowPanel needs a matching HidePanel, since the hide is what releases the lock
 * here.
 */
#include "game/Scripts/UI/AdsNotReadyPanel.h"

#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/UI/PanelLanguage.h"

namespace PelliquinStudio::Scripts {

void AdsNotReadyPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    ListenToLanguage(this, &AdsNotReadyPanel::ChangeTextLanguage, true);
    ChangeTextLanguage();
}

void AdsNotReadyPanel::ShowPanel() {
    UIPanel::ShowPanel();
    InputController::IsInputDeactivated(true);
}

void AdsNotReadyPanel::HidePanel() {
    UIPanel::HidePanel();
    InputController::IsInputDeactivated(false);
}

void AdsNotReadyPanel::ChangeTextLanguage() {
    // Initialize has already added this listener, so it is taken off before the refresh and added
    // once at the end.
    ListenToLanguage(this, &AdsNotReadyPanel::ChangeTextLanguage, false);
    UIPanel::ChangeTextLanguage();
    PopulateTexts({_adsNotReadyText.Get()}, {kNoticeKey});
    ListenToLanguage(this, &AdsNotReadyPanel::ChangeTextLanguage, true);
}

bool AdsNotReadyPanel::ReceiveMessage(std::string_view method) {
    // Other method names go on to the base panel.
    if (method == "HidePanel") {
        HidePanel();
        return true;
    }
    return UIPanel::ReceiveMessage(method);
}

}  // namespace PelliquinStudio::Scripts
