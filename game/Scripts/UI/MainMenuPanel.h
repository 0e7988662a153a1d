#pragma once
// The title screen's play button: pressing it shows the HUD panel and hides this panel. Nothing
// in the game shows the panel; it stays inactive after the UI manager's start. Main thread.
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class MainMenuPanel : public UIPanel {
    PQ_COMPONENT(MainMenuPanel)
public:
    Engine::Ref<Scripts::CustomButton> ButtonPlay;

    using UIPanel::Initialize;
    // The base, then the play button switched on with StartGame as its click.
    void Initialize(Scripts::UIManager* uiManager) override;
    void StartGame();

    void Reflect(Engine::Visitor& v) override { v.Field("ButtonPlay", ButtonPlay); }
};

}  // namespace PelliquinStudio::Scripts
