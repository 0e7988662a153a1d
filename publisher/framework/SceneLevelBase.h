#pragma once
// A level that is a scene of its own. Our scene manager loads scenes in single mode only, so the
// level scene replaces the running one (objects kept across loads stay) rather than joining it,
// and unloading destroys the level scene's objects instead of unloading the scene. Both are
// watched every 100 ms of real time until done; the watch ends early when the RoutineManager's
// object goes.
#include "engine/core/Event.h"
#include "publisher/framework/LevelBase.h"

namespace OrvendellGames::GameUtilities::Models {

class SceneLevelBase : public LevelBase {
public:
    explicit SceneLevelBase(int sceneIndex = 0, bool setAsActiveScene = true)
        : _sceneIndex(sceneIndex), _setAsActiveScene(setAsActiveScene) {}

    // Load progress while the scene loads; activation is allowed once it reaches 0.9.
    static inline Engine::Event<float> LevelLoadingProgress;
    // The share of the level scene's objects gone while it unloads.
    static inline Engine::Event<float> LevelUnloadingProgress;

    // False (logged by the scene manager) for a scene index that is not registered.
    bool Load(Callback onLoaded, Callback onLoading) override;
    // With the level scene not loaded, reports UnLoaded at once.
    void Unload(Callback unLoaded, Callback unLoading) override;

private:
    int _sceneIndex;
    bool _setAsActiveScene;
};

}  // namespace OrvendellGames::GameUtilities::Models
