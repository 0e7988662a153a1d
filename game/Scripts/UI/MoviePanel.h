#pragma once
// A full-screen layer that opens with the game scene and holds no controls of its own (nothing
// on it catches a press meant for the level).
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class MoviePanel : public UIPanel {
    PQ_COMPONENT(MoviePanel)
public:
    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override { UIPanel::Initialize(uiManager); }
};

}  // namespace PelliquinStudio::Scripts
