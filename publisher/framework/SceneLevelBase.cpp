/*
 * Loads a level as a scene and unloads it by destroying the scene's root objects, polling both
 * through Watch. Each check holds the level weakly and ends its watch once the level is gone.
 * Progress goes out on static events shared by all levels, and the Loaded or UnLoaded callback
 * comes last.
 */
#include "publisher/framework/SceneLevelBase.h"

#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "publisher/framework/RoutineManager.h"

namespace OrvendellGames::GameUtilities::Models {
namespace {

// Runs check now and then every 100 ms of real time until it answers true, or until the wait is
// cancelled (the RoutineManager's object has gone), which ends the watch.
Engine::Task<> Watch(std::function<bool()> check) {
    // If the host is already gone the token is cancelled from the start, but check still runs once
    // before the first delay.
    const Engine::CancellationToken token = Tinkwell::Managers::RoutineManager::DestroyCancellationToken();
    while (!check()) {
        try {
            co_await Engine::Delay(0.1, token);
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        }
    }
}

size_t ObjectsIn(const Engine::Scene& scene) {
    Engine::World* world = Engine::World::Current();
    return world ? world->RootObjects(scene.handle).size() : 0;
}

}  // namespace

bool SceneLevelBase::Load(Callback onLoaded, Callback onLoading) {
    const std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::LoadSceneAsync(_sceneIndex);
    if (!operation) return false;
    // Held back before onLoading is raised, so the new scene cannot activate ahead of that
    // callback.
    operation->allowSceneActivation = false;
    Loaded = std::move(onLoaded);
    Raise(onLoading);
    // Empty unless a shared_ptr owns the level, in which case the first check would end the watch
    // without raising Loaded.
    std::weak_ptr<LevelBase> self = weak_from_this();
    Watch([this, self, operation] {
        // The lock keeps the level alive through this check, even if a callback drops the last
        // other reference.
        const auto level = self.lock();
        if (!level) return true;
        if (operation->isDone()) {
            if (_setAsActiveScene) Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByBuildIndex(_sceneIndex));
            Raise(Loaded);
            return true;
        }
        LevelLoadingProgress.Raise(operation->progress());
        if (operation->progress() >= 0.9f) operation->allowSceneActivation = true;
        return false;
    });
    return true;
}

void SceneLevelBase::Unload(Callback unLoaded, Callback unLoading) {
    UnLoaded = std::move(unLoaded);
    Raise(unLoading);
    const Engine::Scene scene = Engine::SceneManager::GetSceneByBuildIndex(_sceneIndex);
    // Counted before anything is destroyed, as the divisor for progress; zero returns early and so
    // never divides.
    const size_t total = scene.IsValid() ? ObjectsIn(scene) : 0;
    if (total == 0) {
        Raise(UnLoaded);
        return;
    }
    for (Engine::GameObject* root : Engine::World::Get().RootObjects(scene.handle)) Engine::Destroy(root);
    std::weak_ptr<LevelBase> self = weak_from_this();
    Watch([this, self, scene, total] {
        const auto level = self.lock();
        if (!level) return true;
        const size_t left = ObjectsIn(scene);
        if (left == 0) {
            Raise(UnLoaded);
            return true;
        }
        // With 8 roots at the start and 2 left this raises 1 - 2/8 = 0.75. The value 1 is not
        // raised, since none left raises UnLoaded instead.
        LevelUnloadingProgress.Raise(1.0f - static_cast<float>(left) / static_cast<float>(total));
        return false;
    });
}

}  // namespace OrvendellGames::GameUtilities::Models
