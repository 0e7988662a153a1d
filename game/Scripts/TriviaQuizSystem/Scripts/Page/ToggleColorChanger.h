#pragma once
// An answer toggle's colours: turned on, the background takes the right or the wrong colour (by
// the answer toggle on the same object) and the text its on colour; turned off, both their off
// colours; 0.15 s each, a new change stopping the last.
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/ToggleEffect.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class ToggleColorChanger : public ToggleEffect {
    PQ_COMPONENT(ToggleColorChanger)
public:
    static constexpr float kDuration = 0.15f;

    Engine::Ref<Engine::Image> background;
    Engine::Color correctBgColor;
    Engine::Color wrongBgColor;
    Engine::Color offBgColor;
    Engine::Ref<TriviaQuizSystem::TextHandler> textHandler;
    Engine::Color onTextColor;
    Engine::Color offTextColor;

    Engine::Color OnBgColor() const { return _onBgColor; }
    void OnValueChanged(bool isOn) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("background", background);
        v.Field("correctBgColor", correctBgColor);
        v.Field("wrongBgColor", wrongBgColor);
        v.Field("offBgColor", offBgColor);
        v.Field("textHandler", textHandler);
        v.Field("onTextColor", onTextColor);
        v.Field("offTextColor", offTextColor);
    }

private:
    Engine::Color _onBgColor;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
