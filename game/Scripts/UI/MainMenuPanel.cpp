#include "game/Scripts/UI/MainMenuPanel.h"

namespace PelliquinStudio::Scripts {

void MainMenuPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    if (Scripts::CustomButton* play = ButtonPlay.Get()) play->Initialize(uiManager, [this] { StartGame(); }, true);
}

void MainMenuPanel::StartGame() {
    // The HUD panel shows here once it is in the game.
    HidePanel();
}

}  // namespace PelliquinStudio::Scripts
