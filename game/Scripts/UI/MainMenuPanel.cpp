/*
 * Wires the play button to a handover from the title panel to the HUD.
 */
#include "game/Scripts/UI/MainMenuPanel.h"

#include "engine/core/Log.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/HudPanel.h"

namespace PelliquinStudio::Scripts {

void MainMenuPanel::Initialize(Scripts::UIManager* uiManager) {
    UIPanel::Initialize(uiManager);
    // The click holds a bare pointer to this panel, so the panel must outlive it.
    if (Scripts::CustomButton* play = ButtonPlay.Get()) play->Initialize(uiManager, [this] { StartGame(); }, true);
}

void MainMenuPanel::StartGame() {
    const Scripts::UIManager* ui = GetUIManager();
    if (HudPanel* hud = ui ? ui->hudPanel.Get() : nullptr)
        hud->ShowPanel();
    else
        Engine::Log::Error("MainMenuPanel: there is no HUD panel to show", this);
    // Runs even when no HUD was found and the error was logged.
    HidePanel();
}

}  // namespace PelliquinStudio::Scripts
