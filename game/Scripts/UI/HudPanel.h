#pragma once
// The panel that holds the HUD's mechanic bar; the level flow has it light the bar for each
// placed main-series level.
#include "engine/core/Object.h"
#include "game/Scripts/UI/MechanicBar.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class HudPanel : public UIPanel {
    PQ_COMPONENT(HudPanel)
public:
    Engine::Ref<MechanicBar> _mechanicBar;

    using UIPanel::Initialize;
    // Lights the bar for the placed level's kind of mechanic; nothing without a placed level or
    // a bar.
    void PopulateView();

    void Reflect(Engine::Visitor& v) override { v.Field("_mechanicBar", _mechanicBar); }
};

}  // namespace PelliquinStudio::Scripts
