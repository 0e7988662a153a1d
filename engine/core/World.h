#pragma once
// One engine instance: its objects, scenes, routines, clock and frame. Tests make a fresh one each;
// the static facades (GameObject::Find, Time, SceneManager, ...) act on the current world.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"

namespace Engine {

// Engine systems in other libraries (physics, input, tweens) run at these points of the frame.
enum class FramePhase { Physics, Input, Tween };

// A per-world system or service; made on first use through World::Service<T>().
class WorldService {
public:
    virtual ~WorldService() = default;
};

class World {
public:
    explicit World(ClockMode mode = ClockMode::Simulated);
    ~World();
    World(const World&) = delete;

    // The current world; null when none exists.
    // Readable from any thread (the clocks are); worlds are made and ended on the main thread.
    static World* Current() { return _current.load(std::memory_order_acquire); }
    // The current world; throws std::logic_error when none exists.
    static World& Get();

    Clock& GetClock() { return _clock; }

    // Runs the load hooks and the first scene: BeforeAnything, BeforeSceneLoad, scene 0 (when one is
    // registered), AfterSceneLoad.
    void Boot(int firstScene = 0);

    // One frame of dt seconds (unscaled); the simulated clock moves by it.
    void Step(double dt);
    // Frames of at most frameDt until the given seconds have passed.
    void Advance(double seconds, double frameDt = 1.0 / 60.0);
    // Frames until the predicate holds or maxFrames ran; true when it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 10000, double dt = 1.0 / 60.0);
    // Real clock: one frame with the measured step.
    void RunFrame();
    int64_t FrameCount() const { return _frame; }
    bool InEndOfFrame() const { return _inEndOfFrame; }

    // Systems hook into the frame.
    int AddPhaseCallback(FramePhase phase, std::function<void()> fn);
    void RemovePhaseCallback(int id);

    template <class T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        auto it = _services.find(key);
        if (it == _services.end()) {
            auto s = std::make_unique<T>(*this);
            T* raw = s.get();
            _serviceOrder.push_back(key);
            _services.emplace(key, std::move(s));
            return *raw;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindService() {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Objects.
    GameObject* CreateGameObject(std::string name, GameObject* parent);
    // A copy of the subtree with references inside it remapped, under parent (local values kept).
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    void Destroy(Object* object, double delaySeconds = 0);
    // At once; for tools and tests. Not inside a running lifecycle call of the same object.
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    // Moves an object out of every scene as an asset template (inactive, never updated or found).
    void MakeAssetTemplate(GameObject* root);
    void SetActive(GameObject* go, bool value);
    void SetEnabled(Component* c, bool value);
    const std::vector<std::shared_ptr<GameObject>>& Objects() const { return _objects; }
    std::vector<GameObject*> RootObjects(int sceneHandle) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& g : _objects) {
            if (g->_destroyed || g->IsAssetTemplate() || (!includeInactive && !g->activeInHierarchy())) continue;
            if (auto* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& g : _objects) {
            if (g->_destroyed || g->IsAssetTemplate() || (!includeInactive && !g->activeInHierarchy())) continue;
            for (T* t : g->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // Application signals to every live component.
    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Routines.
    RoutineHandle StartRoutine(Component* host, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines(Component* host);
    size_t RunningRoutineCount() const;

    // Delays for tasks.
    void AddTimer(double seconds, DelayClock clock, CancellationToken token, std::function<void(bool cancelled)> done);

    // Scenes.
    struct SceneEntry {
        int buildIndex;
        std::string name;
        std::function<void()> factory;
    };
    void RegisterScene(int buildIndex, std::string name, std::function<void()> factory);
    int SceneCount() const { return static_cast<int>(_sceneEntries.size()); }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    Scene ActiveScene() const { return _activeScene; }
    bool SetActiveScene(const Scene& scene);
    Scene SceneByBuildIndex(int buildIndex) const;
    Event<Scene, Scene> activeSceneChanged;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;

    // Load hooks.
    void RegisterHook(LoadPhase phase, std::string name, std::function<void()> hook);
    void RunHooks(LoadPhase phase);
    void ClearHooks();
    std::vector<RegisteredHook> RegisteredHooks() const;

    static constexpr int kDontDestroyOnLoadScene = -3;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct PendingLoad {
        std::shared_ptr<AsyncOperation> op;
        int entry;
        int frames = 0;
    };
    struct Timer {
        int64_t deadline;
        DelayClock clock;
        CancellationToken token;
        std::function<void(bool)> done;
        int64_t startFrame;  // a zero delay still waits for the next frame
    };
    struct DelayedDestroy {
        std::weak_ptr<Object> target;
        int64_t deadline;
    };

    void RegisterComponent(Component* c);
    void Activate(const std::vector<GameObject*>& order, bool markReached = false);
    int64_t NowOn(DelayClock clock) const;
    void RefreshHierarchy(GameObject* go, bool parentActive, std::vector<GameObject*>& enabled,
                          std::vector<GameObject*>& disabled);
    void EnableComponents(GameObject* go);
    void DisableComponents(GameObject* go);
    void AwakeAndEnable(Component* c);
    void Disable(Component* c);
    void RunStarts();
    void RunUpdates(bool late);
    // After a change of c's enabled or started state.
    void SyncFrameState(Component* c);
    void ResumeRoutines(bool endOfFrame);
    void RunTimers();
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Compact();
    void ProcessSceneLoads();
    void ActivateScene(int entry, const std::shared_ptr<AsyncOperation>& op);
    void RunPhase(FramePhase phase);
    // The signal to every live, awake component in an active object.
    template <class... P, class... A>
    void Broadcast(void (Component::*fn)(P...), const char* what, const A&... args);
    void ResumeRoutine(const std::shared_ptr<RoutineState>& s);
    int64_t SecondsToNs(double s) const;

    static inline std::atomic<World*> _current{nullptr};
    static inline std::vector<World*> _stack;

    Clock _clock;
    int64_t _frame = 0;
    bool _inEndOfFrame = false;
    bool _tearingDown = false;

    std::vector<std::shared_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order; compacted at the end of the frame
    // Those that override Update (0) or LateUpdate (1), in creation order. Whether each may run is
    // kept beside it, so the walk reads only the components it calls.
    struct FrameList {
        std::vector<Component*> components;
        std::vector<uint8_t> runnable;
    };
    FrameList _frameLists[2];
    std::vector<Ref<Component>> _startQueue;
    std::vector<Object*> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<std::shared_ptr<Object>> _graveyard;  // freed after compaction
    bool _needsCompact = false;

    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<Timer> _timers;

    std::map<int, std::pair<FramePhase, std::function<void()>>> _phaseCallbacks;
    int _nextPhaseCallback = 1;

    std::map<std::type_index, std::unique_ptr<WorldService>> _services;
    std::vector<std::type_index> _serviceOrder;

    std::vector<SceneEntry> _sceneEntries;
    std::vector<PendingLoad> _pendingLoads;
    Scene _activeScene{0, "", -1};
    int _nextSceneHandle = 1;

    std::vector<std::pair<LoadPhase, std::pair<std::string, std::function<void()>>>> _hooks;
};

// Free-standing forms, as game code writes them.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, parent);
}
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original || !original->gameObject()) return nullptr;
    GameObject* copy = World::Get().Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
inline void Destroy(Object* object, double delaySeconds = 0) { World::Get().Destroy(object, delaySeconds); }
template <class T>
void Destroy(const Ref<T>& ref, double delaySeconds = 0) {
    World::Get().Destroy(ref.Get(), delaySeconds);
}
inline void DestroyImmediate(Object* object) { World::Get().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject* object) { World::Get().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace Engine
