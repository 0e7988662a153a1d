#pragma once
// The HUD's trivia button: shown once the player has reached the mode's first level (re-tested
// at every level end), it opens the chapter list scrolled at once to the player's card.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"

namespace PelliquinStudio::Scripts {
class EventManager;
}

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizPanelButton : public Engine::Component {
    PQ_COMPONENT(TriviaQuizPanelButton)
public:
    Engine::Ref<Engine::Image> image;
    std::shared_ptr<TriviaQuizLevelConfig> config;  // the shipped asset, loaded by type
    Engine::Ref<Engine::Button> panelAppearButton;

    void TryAppear(bool);
    void Activate(bool isActive);
    void ShowPanel();

    void Reflect(Engine::Visitor& v) override {
        v.Field("image", image);
        v.Field("panelAppearButton", panelAppearButton);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Scripts::EventManager> _events;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
