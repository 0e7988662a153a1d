#include "app/boot/BootScenes.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "publisher/localization/Globrin.h"
#include "publisher/startup/GameInitializeManager.h"

namespace App {

namespace {
bool gReached = false;
}  // namespace

void BootSplash::Start() { Engine::StartRoutine(this, LoadScene()); }

Engine::Routine BootSplash::LoadScene() {
    using OrvendellGames::Localization::Globrin;
    if (auto localization = Globrin::Instance()) localization->Initialize();
    co_await Engine::WaitForSeconds(kSplashSeconds);
    auto localization = Globrin::Instance();
    if (!localization) co_return;
    // Whatever the result: the sequencer takes over from here.
    localization->WhenReady([](OrvendellGames::Tinkwell::InitializationResult) {
        OrvendellGames::GameUtilities::Managers::GameInitializeManager::Instance();
    });
}

bool GameSceneReached::Reached() { return gReached; }
void GameSceneReached::Reset() { gReached = false; }

void GameSceneReached::Start() {
    gReached = true;
    Engine::Log::Info(std::string(kLogLine) + ": " + Engine::World::Get().ActiveScene().name);
}

}  // namespace App
