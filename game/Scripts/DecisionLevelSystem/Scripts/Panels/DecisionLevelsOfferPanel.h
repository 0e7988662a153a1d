#pragma once
// The offer of a decision level over the HUD: its play button creates the level. It stays until
// play is pressed or the panels are next cleared. Main thread.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsPanelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsOfferPanel : public DecisionLevelsPanelBase {
    PQ_COMPONENT(DecisionLevelsOfferPanel)
public:
    static constexpr const char* kTitleKey = "DM_POPUP";
    static constexpr const char* kPlayKey = "LET'S PLAY";

    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::Text> playButtonText;
    Engine::Ref<Engine::Text> animalLevelText;
    Engine::Ref<Engine::Image> shine;

    void Init() override;
    void Dispose() override;
    void ToggleEvents(bool isToggled) override;
    void ChangeTextLanguage() override;
    void OnPlayButtonClicked();

    void Reflect(Engine::Visitor& v) override {
        v.Field("container", container);
        v.Field("playButton", playButton);
        v.Field("playButtonText", playButtonText);
        v.Field("animalLevelText", animalLevelText);
        v.Field("shine", shine);
    }

private:
    bool _isPressed = false;  // play creates one level
    Engine::Tween _scaleContainerSequence;
    Engine::Tween _shineSequence;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
