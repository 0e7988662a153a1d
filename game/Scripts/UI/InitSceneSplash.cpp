/*
 * Takes the startup scene from the splash to the loading view. Start creates the localizer and
 * starts LoadScene, which holds the splash for a fixed time and then asks the localization module
 * to call back when it is ready. That callback swaps the views, fills the texts and brings up the
 * initialize sequencer, which is therefore started from here only after both the wait and the
 * report.
 */
#include "game/Scripts/UI/InitSceneSplash.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/UI/Init.h"
#include "publisher/localization/Globrin.h"
#include "publisher/startup/GameInitializeManager.h"

namespace PelliquinStudio::Scripts {

using OrvendellGames::GameUtilities::Managers::GameInitializeManager;
using OrvendellGames::Localization::Globrin;

void InitSceneSplash::Reflect(Engine::Visitor& v) {
    v.Field("_gameInitializeManager", _gameInitializeManager);
    v.Field("_splash", _splash);
    v.Field("_loading", _loading);
    v.Field("_localizationManager", _localizationManager);
    v.Field("_loadingText", _loadingText);
    v.Field("_betterWithAudioText", _betterWithAudioText);
}

void InitSceneSplash::Start() {
    if (LocalizationManager* localization = _localizationManager.Get())
        localization->CreateLocalizer();
    else
        Engine::Log::Error("InitSceneSplash: there is no localization manager; the loading texts stay empty", this);
    Engine::Log::Info("Splash shown");
    Engine::StartRoutine(this, LoadScene());
}

Engine::Routine InitSceneSplash::LoadScene() {
    // Started before the wait, so that localization can make progress while the splash is showing.
    if (auto localization = Globrin::Instance()) localization->Initialize();
    co_await Engine::WaitForSeconds(kSplashSeconds);
    // Fetched again after the wait, since the module may have appeared or gone in the meantime.
    auto localization = Globrin::Instance();
    if (!localization) {
        Engine::Log::Error("InitSceneSplash: there is no localization module to wait for", this);
        co_return;
    }
    // The report may come after this object is destroyed, so the callback resolves a reference and
    // does nothing if it is gone.
    Engine::Ref<InitSceneSplash> self(this);
    localization->WhenReady([self](OrvendellGames::Tinkwell::InitializationResult result) {
        if (InitSceneSplash* splash = self.Get()) splash->LocalizationReported(result);
    });
}

// The result is only logged. A failed localization takes the same path as a successful one, so
// startup goes on either way.
void InitSceneSplash::LocalizationReported(OrvendellGames::Tinkwell::InitializationResult result) {
    if (Engine::GameObject* splash = _splash.Get()) splash->SetActive(false);
    if (Engine::GameObject* loading = _loading.Get()) loading->SetActive(true);
    if (const LocalizationManager* localization = _localizationManager.Get()) {
        if (Engine::Text* text = _loadingText.Get()) text->text = localization->LocalizedText(Init::kLoadingKey);
        if (Engine::Text* text = _betterWithAudioText.Get()) text->text = localization->LocalizedText(Init::kAudioKey);
    }
    Engine::Log::Info("Localization reported (" + Engine::EnumToString(result) + "); loading view shown");
    // A sequencer made before this one (by any Instance() call) is the one that runs.
    if (!GameInitializeManager::Existing() && _gameInitializeManager && _gameInitializeManager->Root())
        if (Engine::GameObject* sequencer = Engine::Instantiate(_gameInitializeManager->Root()))
            sequencer->name = _gameInitializeManager->Root()->name;  // its loggers go by the object's name
    // Called for its effect, not its result: it makes sure a sequencer exists even when there was
    // no prefab to create one from.
    GameInitializeManager::Instance();
}

}  // namespace PelliquinStudio::Scripts
