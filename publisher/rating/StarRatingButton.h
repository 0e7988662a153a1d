#pragma once
// One star of the starred prompt: its button reports the tap to the prompt while enabled, and
// its fill is shown while the star is lit.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace OrvendellGames::ArdelleModule::Views {

class StarredRatingPrompt;

class StarRatingButton : public Engine::Component {
    PQ_COMPONENT(StarRatingButton)
public:
    Engine::Ref<StarredRatingPrompt> prompt;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> fill;

    void OnClick();
    void Toggle(bool lit);
    bool IsLit() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Engine::Visitor& v) override {
        v.Field("prompt", prompt);
        v.Field("button", button);
        v.Field("fill", fill);
    }
};

}  // namespace OrvendellGames::ArdelleModule::Views
