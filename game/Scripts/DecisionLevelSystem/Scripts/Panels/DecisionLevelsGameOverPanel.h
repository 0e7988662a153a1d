#pragma once
// The banner after a wrong first step: it drops in, rests and leaves, and then the level starts
// again from its first step. Main thread.
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsPanelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsGameOverPanel : public DecisionLevelsPanelBase {
    PQ_COMPONENT(DecisionLevelsGameOverPanel)
public:
    static constexpr const char* kGameOverKey = "DM_GAME_OVER";
    static constexpr float kOffscreenY = 4000;
    static constexpr float kMoveDuration = 0.75f;

    Engine::Ref<Engine::Text> gameOverText;
    // How long the banner rests.
    float delayToAutoDispose = 1;

    void Init() override;
    void Dispose() override;
    void ToggleEvents(bool) override {}
    void ChangeTextLanguage() override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("gameOverText", gameOverText);
        v.Field("delayToAutoDispose", delayToAutoDispose);
    }

private:
    Engine::Sequence _gameOverSequence;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
