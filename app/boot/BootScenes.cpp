/*
 * Registers the splash and the game scene as factories and tracks how far the game has come.
 * Loading the game scene instantiates its prefab and, beside it, a watch component that logs three
 * moments and sets the one flag behind GameStarted. ReachedGameScene keeps no flag and asks the
 * live hub instead. Register comes before either scene loads.
 */
#include "app/boot/BootScenes.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"

namespace App {

namespace {

using PelliquinStudio::Scripts::GameManager;

// Shared by the whole process, not held per world, so Register clears it; otherwise a second boot
// would report its game as started at once.
bool gPlaced = false;

// A scene of one root prefab; a missing or broken prefab leaves the scene empty, with an error.
Engine::GameObject* InstantiateRoot(const char* path) {
    auto prefab = Engine::Resources::Load<Engine::Prefab>(path);
    if (!prefab || !prefab->Root()) {
        Engine::Log::Error(std::string("The scene's prefab ") + path + " is missing or broken");
        return nullptr;
    }
    Engine::GameObject* root = prefab->Instantiate();
    if (root) root->name = prefab->Root()->name;  // a scene's object, not a copy's
    return root;
}

}  // namespace

void BootScenes::Register(Engine::World& world, int splashIndex, const char* splashName, int gameIndex,
                          const char* gameName) {
    Reset();
    world.RegisterScene(splashIndex, splashName, [] { InstantiateRoot(kSplashPrefab); });
    world.RegisterScene(gameIndex, gameName, [] {
        // The watch joins only when the prefab gave a root, so after a failed load GameStarted
        // stays false.
        if (InstantiateRoot(kGamePrefab)) Engine::GameObject::Create("GameSceneWatch")->AddComponent<GameSceneWatch>();
    });
}

bool BootScenes::ReachedGameScene() {
    const GameManager* hub = GameManager::Instance();
    return hub && hub->IsInitialized();
}

bool BootScenes::GameStarted() { return gPlaced; }
void BootScenes::Reset() { gPlaced = false; }

void GameSceneWatch::Start() {
    Engine::Log::Info(std::string(BootScenes::kReachedLine) + ": " + Engine::World::Get().ActiveScene().name);
    GameManager* hub = GameManager::Instance();
    // Without a hub or its event manager only the start line is lost; Update still looks for the
    // level.
    if (auto* events = hub ? hub->EventManager.Get() : nullptr) events->OnStartGame.Add(this, &GameSceneWatch::Started);
}

void GameSceneWatch::Started() { Engine::Log::Info(std::string(BootScenes::kStartedLine)); }

void GameSceneWatch::Update() {
    // Once set, the flag makes later frames return here, so the placed line is logged for the
    // first level only.
    if (gPlaced) return;
    const PelliquinStudio::Scripts::LevelBehaviour* level = PelliquinStudio::Scripts::LevelManager::PlacedLevel(GameManager::Instance());
    if (!level) return;
    gPlaced = true;
    Engine::Log::Info(std::string(BootScenes::kPlacedLine) + ": " + level->gameObject()->name);
}

}  // namespace App
