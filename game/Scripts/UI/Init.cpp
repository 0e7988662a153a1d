/*
 * Runs the loading screen as a chain: StartLoading stores the hub, fills the texts and starts a
 * tween that moves the slider to 1, and the tween's completion calls BarFull, which raises the
 * start of the game. The steps share their state through _run. Closing the canvas with the tween
 * killed cuts the chain before BarFull.
 */
#include "game/Scripts/UI/Init.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/DOTween.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"

namespace PelliquinStudio::Scripts {

void Init::StartLoading(GameManager* gameManager) {
    // The hub has to be stored first, because the text call below and later BarFull read it from
    // _run.
    _run->gameManager = Engine::Ref<GameManager>(gameManager);
    ChangeLoadingTextLanguage();
    Engine::Slider* bar = _loadingBar.Get();
    if (!bar) {
        Engine::Log::Error("Init: there is no loading bar to fill", this);
        return;
    }
    // The tween outlives this call, so its callbacks hold references and check them on each run. A
    // slider that is gone reads as 1, the tween's end value.
    Engine::Ref<Init> self(this);
    Engine::Ref<Engine::Slider> slider(bar);
    _run->loadingTween =
        Engine::DOTween::To<float>([slider] { return slider ? slider->value() : 1.0f; },
                                   [slider](float v) {
                                       if (slider) slider->SetValue(v);
                                   },
                                   1.0f, _barFillingTime)
            .SetTarget(bar)
            .OnComplete([self] {
                if (Init* loading = self.Get()) loading->BarFull();
            });
}

void Init::BarFull() {
    // Set before the event is raised, so a listener that asks IsFull already gets true.
    _run->full = true;
    Engine::Log::Info("Loading bar full");
    GameManager* hub = _run->gameManager.Get();
    if (EventManager* events = hub ? hub->EventManager.Get() : nullptr) EventManager::RaiseIfHeard(events->OnStartGame);
}

void Init::ChangeLoadingTextLanguage() {
    GameManager* hub = _run->gameManager.Get();
    const LocalizationManager* localization = hub ? hub->LocalizationManager.Get() : nullptr;
    const Engine::World* world = Engine::World::Current();
    // Logged before the hub check, so missing pieces show up as "none" even when no text can be
    // filled.
    Engine::Log::Info("Loading screen in scene " + (world ? world->ActiveScene().name : std::string("none")) +
                      ", text " + (_loadingText ? _loadingText->gameObject()->name : std::string("none")) + ", hub " +
                      (hub ? hub->gameObject()->name : std::string("none")) + ", localization " +
                      (localization ? localization->gameObject()->name : std::string("none")) + ": " +
                      (localization ? localization->LocalizedText(kLoadingKey) : std::string()));
    if (!hub) return;
    hub->ApplyLocalizedText(_loadingText.Get(), kLoadingKey);
    hub->ApplyLocalizedText(_betterWithSoundText.Get(), kAudioKey);
}

void Init::CloseLoadingCanvas() {
    if (Engine::Canvas* canvas = _canvas.Get()) canvas->gameObject()->SetActive(false);
}

void Init::CloseLoadingCanvasWithDestroyTween() {
    _run->loadingTween.Kill(false);
    CloseLoadingCanvas();
}

}  // namespace PelliquinStudio::Scripts
