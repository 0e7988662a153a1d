#pragma once
// The notice that a rewarded video cannot be played now: the ads glue shows it when a video fails
// to load or to show. It holds level input from its show to its hide; content binds its close
// control to "HidePanel". Main thread.
#include <string_view>

#include "engine/ui/Text.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class AdsNotReadyPanel : public UIPanel {
    PQ_COMPONENT(AdsNotReadyPanel)
public:
    static constexpr const char* kNoticeKey = "ADS_NOT_READY";

    Engine::Ref<Engine::Text> _adsNotReadyText;

    using UIPanel::Initialize;
    void Initialize(Scripts::UIManager* uiManager) override;
    // Shows the notice and locks level input.
    void ShowPanel() override;
    // Hides it and unlocks level input.
    void HidePanel() override;
    void ChangeTextLanguage() override;

    bool ReceiveMessage(std::string_view method) override;

    void Reflect(Engine::Visitor& v) override { v.Field("_adsNotReadyText", _adsNotReadyText); }
};

}  // namespace PelliquinStudio::Scripts
