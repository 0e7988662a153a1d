#pragma once
// The game's texts on the store-rating prompt: on its first frame it finds the scene's hub and
// fills its title, subtitle and button once in the active language. The game's prompt
// (Prefabs/RateUsPrompt) carries it; a load hook makes it the rating module's prompt.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace PelliquinStudio::Scripts {

class GameManager;

class RateUsPanel : public Engine::Component {
    PQ_COMPONENT(RateUsPanel)
public:
    static constexpr const char* kTitleKey = "RATE_HEADER";
    static constexpr const char* kSubTitleKey = "RATE_FEEDBACK";
    static constexpr const char* kRateButtonKey = "RATE_US";
    static constexpr const char* kPromptPath = "Prefabs/RateUsPrompt";
    static constexpr const char* kUseGamePromptHook = "RateUsPanel.UseGamePrompt";

    // The rating module shows the game's prompt; an error when it cannot be loaded (the module
    // keeps its own).
    static void UseGamePrompt();

    Engine::Ref<Engine::Text> _titleText, _subTitleText, _rateButtonText;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_titleText", _titleText);
        v.Field("_subTitleText", _subTitleText);
        v.Field("_rateButtonText", _rateButtonText);
    }

protected:
    void Start() override;

private:
    Engine::Ref<GameManager> _gameManager;
};

}  // namespace PelliquinStudio::Scripts
