#pragma once
// The game scene's loading screen: once the hub has initialized every manager it shows this
// canvas, fills the bar over _barFillingTime seconds of game time and, when the bar is full,
// raises the start of the game (only when it has a listener). The level flow closes the canvas
// once a level is placed; it never opens again.
#include "engine/core/Object.h"
#include "engine/media/RuntimeState.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace PelliquinStudio::Scripts {

class GameManager;

class Init : public Engine::Component {
    PQ_COMPONENT(Init)
public:
    static constexpr const char* kLoadingKey = "LOADING";
    static constexpr const char* kAudioKey = "AUDIOTEXT";

    Engine::Ref<Engine::Slider> _loadingBar;
    float _barFillingTime = 1.5f;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::Text> _loadingText;
    Engine::Ref<Engine::Text> _betterWithSoundText;

    Engine::Canvas* LoadingCanvas() const { return _canvas.Get(); }
    // The bar has been filled (and the start of the game raised when anything listens).
    bool IsFull() const { return _run->full; }

    // Once, from the hub, after it has shown the canvas.
    void StartLoading(GameManager* gameManager);
    // Fills the two texts in the active language, shaped for "ar" and "he", in the language's font.
    void ChangeLoadingTextLanguage();
    void CloseLoadingCanvas();
    // Stops the bar where it is (its end is never reached), then closes the canvas.
    void CloseLoadingCanvasWithDestroyTween();

    void Reflect(Engine::Visitor& v) override {
        v.Field("_loadingBar", _loadingBar);
        v.Field("_barFillingTime", _barFillingTime);
        v.Field("_canvas", _canvas);
        v.Field("_loadingText", _loadingText);
        v.Field("_betterWithSoundText", _betterWithSoundText);
    }

private:
    void BarFull();

    struct Run {
        Engine::Ref<GameManager> gameManager;
        Engine::Tween loadingTween;
        bool full = false;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts
