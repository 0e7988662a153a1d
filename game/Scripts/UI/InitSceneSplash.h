#pragma once
// The first scene's splash: starts the localization module, shows the splash image for at least
// a second and until the module has reported (whatever the result), then swaps it for the
// localized loading view and starts the start-up sequencer, which brings the modules up and
// opens the game scene in place of this one.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Text.h"
#include "publisher/framework/InitializationResult.h"

namespace PelliquinStudio::Scripts {

class LocalizationManager;

class InitSceneSplash : public Engine::Component {
    PQ_COMPONENT(InitSceneSplash)
public:
    static constexpr double kSplashSeconds = 1.0;

    // The sequencer's template; used unless a sequencer exists already.
    std::shared_ptr<Engine::Prefab> _gameInitializeManager;
    Engine::Ref<Engine::GameObject> _splash;
    Engine::Ref<Engine::GameObject> _loading;
    Engine::Ref<Scripts::LocalizationManager> _localizationManager;
    Engine::Ref<Engine::Text> _loadingText;
    Engine::Ref<Engine::Text> _betterWithAudioText;

    void Reflect(Engine::Visitor& v) override;

protected:
    void Start() override;

private:
    Engine::Routine LoadScene();
    void LocalizationReported(OrvendellGames::Tinkwell::InitializationResult result);
};

}  // namespace PelliquinStudio::Scripts
