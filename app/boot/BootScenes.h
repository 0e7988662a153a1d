#pragma once
// The desktop build's scenes, each a factory that instantiates one root prefab of the shipped
// content: scene 0 the game's splash (it starts localization, then the start-up sequencer,
// which loads the game scene and lets it activate at the end of start-up) and the game scene,
// whose hub initializes the game on its first frame. The run watches the game scene: reached
// once its hub has initialized, started once its level flow has placed the first level.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace App {

class BootScenes {
public:
    BootScenes() = delete;

    static constexpr const char* kSplashPrefab = "Prefabs/Splash";
    static constexpr const char* kGamePrefab = "Prefabs/Game";
    static constexpr std::string_view kReachedLine = "Game scene reached";
    static constexpr std::string_view kStartedLine = "Game started";
    static constexpr std::string_view kPlacedLine = "Level placed";

    // The splash at splashIndex, the game scene at gameIndex.
    static void Register(Engine::World& world, int splashIndex, const char* splashName, int gameIndex,
                         const char* gameName);
    // The game scene's hub has initialized in this world.
    static bool ReachedGameScene();
    // Its level flow has placed a level (after the loading bar raised the start of the game).
    static bool GameStarted();
    static void Reset();
};

// Beside the game scene's root: on its first frame, after the hub's, it notes the scene reached
// and hears the start of the game, last of every listener; then it watches for the first level
// the level flow places.
class GameSceneWatch : public Engine::Component {
    PQ_COMPONENT(GameSceneWatch)
protected:
    void Start() override;
    void Update() override;

private:
    void Started();
};

}  // namespace App
