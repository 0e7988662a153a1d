/*
 * Static front for the World's scene functions: calls go straight to World::Get() and no state is
 * kept here, so results and failures are the world's own.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

namespace Engine {

void SceneManager::Register(int buildIndex, std::string name, std::function<void()> factory) {
    World::Get().RegisterScene(buildIndex, std::move(name), std::move(factory));
}
int SceneManager::sceneCountInBuildSettings() { return World::Get().SceneCount(); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) { return World::Get().LoadSceneAsync(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Get().LoadSceneAsync(name);
}
bool SceneManager::LoadScene(int buildIndex) { return World::Get().LoadScene(buildIndex); }
bool SceneManager::LoadScene(const std::string& name) { return World::Get().LoadScene(name); }
// Returned by value; Scene equality compares only the handle, so a copy whose name differs still
// matches.
Scene SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }
bool SceneManager::SetActiveScene(const Scene& scene) { return World::Get().SetActiveScene(scene); }
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) { return World::Get().SceneByBuildIndex(buildIndex); }
// This and the two events below are references to the world's own members, so handlers added
// through them live in that world.
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return World::Get().activeSceneChanged; }
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return World::Get().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return World::Get().sceneUnloaded; }

}  // namespace Engine
