#pragma once
// Scenes built by factories registered under a build index and a name.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace Engine {

struct Scene {
    int handle = -1;
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return handle >= 0; }
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    // The factory creates the scene's objects; it runs with the new scene active.
    static void Register(int buildIndex, std::string name, std::function<void()> factory);
    static int sceneCountInBuildSettings();

    // Null and an error log for an unknown scene. Progress climbs to 0.9 over a few frames and holds
    // there while allowSceneActivation is false; activation happens at the end of a frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once (still outside any Update of the old scene's objects being destroyed mid-call).
    static bool LoadScene(int buildIndex);
    static bool LoadScene(const std::string& name);

    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    static Scene GetSceneByBuildIndex(int buildIndex);

    static Event<Scene, Scene>& activeSceneChanged();
    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
};

}  // namespace Engine
