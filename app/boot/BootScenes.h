#pragma once
// The desktop build's two scenes until the game's own exist. Scene 0 holds the splash: it starts
// the localization module, waits 1 s of game time and then for the module's report, and creates
// the start-up sequencer, which loads scene 1 and lets it activate at the end of start-up.
// Scene 1 stands for the game scene: it reports that it was reached.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace App {

class BootSplash : public Engine::Component {
    PQ_COMPONENT(BootSplash)
public:
    static constexpr double kSplashSeconds = 1.0;

protected:
    void Start() override;

private:
    Engine::Routine LoadScene();
};

class GameSceneReached : public Engine::Component {
    PQ_COMPONENT(GameSceneReached)
public:
    static constexpr std::string_view kLogLine = "Game scene reached";
    // Once the game scene has started in this world; the executable stops there.
    static bool Reached();
    static void Reset();

protected:
    void Start() override;
};

}  // namespace App
