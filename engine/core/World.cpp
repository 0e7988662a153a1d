/*
 * Owns the game objects and drives their components frame by frame. Step advances the clock,
 * publishes Time, runs the calls of the frame in a fixed order, and then destroys, loads scenes
 * and compacts. Destroying marks an object at once but holds its memory until Compact, so pointers
 * gathered for a walk stay readable until then. Activation sets the flags of a whole subtree
 * through RefreshHierarchy first, and makes the OnDisable and OnEnable calls afterwards. Lifecycle
 * calls go through Guarded, which logs an exception and lets the frame go on.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// Remaps references inside a copied subtree to the copies.
class RemapVisitor final : public Visitor {
public:
    explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map) : _map(map) {}
    void Value(const FieldInfo&, ObjectRefAccess& ref) override {
        Object* o = ref.Get();
        if (!o) return;
        auto it = _map.find(o);
        // A target outside the copied subtree is not in the map, so the copy refers to the same
        // object as its source.
        if (it != _map.end()) ref.Set(it->second);
    }

private:
    const std::unordered_map<const Object*, Object*>& _map;
};

// A parent comes before its children, which is also the order in which a destroyed subtree gets
// its calls.
void Preorder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform()->children()) Preorder(t->gameObject(), out);
}

std::string Describe(const Component* c) {
    std::string s(c->TypeName());
    if (c->gameObject()) s += " on '" + c->gameObject()->name + "'";
    return s;
}

// Inside a catch: logs the exception a lifecycle call of c threw.
void LogException(const Component* c, const char* what) {
    try {
        // Rethrows the exception being handled to sort it by type. Outside a catch block a bare
        // throw would end the program.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of " + Describe(c) + ": " + e.what(), c);
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of " + Describe(c), c);
    }
}

// Runs a call on c; an exception is logged against the component and the frame goes on.
template <class F>
bool Guarded(const Component* c, const char* what, F&& call) {
    try {
        call();
        return true;
    } catch (...) {
        LogException(c, what);
        return false;
    }
}

// A lifecycle member, guarded.
template <class... P, class... A>
bool Invoke(Component* c, void (Component::*fn)(P...), const char* what, A&&... args) {
    return Guarded(c, what, [&] { (c->*fn)(std::forward<A>(args)...); });
}

}  // namespace

World::World(ClockMode mode) : _clock(mode) {
    // Worlds form a stack: the newest is current, and when it ends the one below becomes current
    // again.
    _stack.push_back(this);
    _current.store(this, std::memory_order_release);
    // Time is static and shared by all worlds, so a new world starts it afresh.
    Time::Reset();
    Application::Reset();
    SystemInfo::Reset();
    Screen::Reset();
    QualitySettings::vSyncCount = 1;
    MainThreadQueue::Clear();
    // The thread that creates the world becomes the main thread.
    MainThreadQueue::SetMainThread(std::this_thread::get_id());
    // Stands for no loaded scene: the build index of -1 keeps ActivateScene from raising
    // sceneUnloaded for it.
    _activeScene = Scene{0, "", -1};
}

World::~World() {
    _tearingDown = true;
    for (auto& s : _routines) {
        s->Stopped = true;
        // A coroutine frame that is still executing cannot be destroyed beneath itself.
        if (!s->Running) s->DestroyFrames();
    }
    _routines.clear();
    // Roots are collected first, because an OnDestroy may create objects and grow _objects during
    // a loop over it. The check below skips a root that an earlier callback already destroyed.
    std::vector<GameObject*> roots;
    for (auto& g : _objects)
        if (!g->_destroyed && !g->_transform->parent()) roots.push_back(g.get());
    for (GameObject* g : roots)
        if (!g->_destroyed) DestroyGameObjectNow(g);
    // Lists that refer to objects are emptied before _graveyard and _objects, which own them.
    _timers.clear();
    _delayedDestroys.clear();
    _destroyQueue.clear();
    _startQueue.clear();
    _components.clear();
    for (auto& list : _frameLists) list = {};
    _graveyard.clear();
    _objects.clear();
    // Services outlive the objects and go in the reverse of _serviceOrder.
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) _services.erase(*it);
    MainThreadQueue::Clear();
    // Erased by value and not popped, since worlds may end in another order than they began.
    std::erase(_stack, this);
    _current.store(_stack.empty() ? nullptr : _stack.back(), std::memory_order_release);
}

World& World::Get() {
    World* w = Current();
    if (!w) throw std::logic_error("No engine world exists");
    return *w;
}

// Time is summed in whole nanoseconds, so long runs do not gather floating-point error. A step of
// 1/60 s becomes 16666667 ns.
int64_t World::SecondsToNs(double s) const { return static_cast<int64_t>(std::llround(s * 1e9)); }

// ---- frame ---------------------------------------------------------------------------------

void World::Boot(int firstScene) {
    RunHooks(LoadPhase::BeforeAnything);
    RunHooks(LoadPhase::BeforeSceneLoad);
    // The first scene is built at once, without a pending load. If no entry has this build index
    // no scene is loaded, and the AfterSceneLoad hooks still run.
    for (size_t i = 0; i < _sceneEntries.size(); ++i)
        if (_sceneEntries[i].buildIndex == firstScene) {
            ActivateScene(static_cast<int>(i), std::make_shared<AsyncOperation>());
            break;
        }
    RunHooks(LoadPhase::AfterSceneLoad);
}

void World::Step(double dt) {
    // Written as a negation so that NaN, which fails every comparison, is caught too. A bad step
    // still runs a frame, of zero length.
    if (!(dt >= 0) || !std::isfinite(dt)) {
        Log::Error("World::Step: the frame step must be a finite, non-negative number of seconds");
        dt = 0;
    }
    ++_frame;
    Time::frameCount = _frame;
    int64_t unscaled = SecondsToNs(dt);
    int64_t game = unscaled;
    if (Time::maximumDeltaTime > 0 && std::isfinite(Time::maximumDeltaTime))
        game = std::min(game, SecondsToNs(Time::maximumDeltaTime));
    // A zero, negative or NaN timeScale stops scaled time.
    float scale = Time::timeScale > 0 ? Time::timeScale : 0.0f;
    // With the default limit of 1/3 s and a timeScale of 0.5, a stall of 2 s moves unscaled time
    // by 2 s and scaled time by about 0.167 s.
    int64_t scaled = static_cast<int64_t>(std::llround(static_cast<double>(game) * scale));
    _clock.AdvanceFrame(unscaled, scaled);
    Time::unscaledDeltaTime = static_cast<float>(unscaled * 1e-9);
    Time::deltaTime = static_cast<float>(scaled * 1e-9);
    Time::time = _clock.ScaledNanos() * 1e-9;
    Time::unscaledTime = _clock.UnscaledNanos() * 1e-9;

    // Queued work runs once Time holds this frame's values.
    MainThreadQueue::Drain();
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::Input);
    // Starts come before updates, so a component enabled earlier gets Start and its first Update
    // in the same frame. One enabled during the updates waits for the next frame.
    RunStarts();
    RunUpdates(false);
    RunTimers();
    ResumeRoutines(false);
    RunPhase(FramePhase::Tween);
    RunUpdates(true);
    _inEndOfFrame = true;
    ResumeRoutines(true);
    _inEndOfFrame = false;
    // Destroys run on both sides of the scene loads: first what the frame asked for, then what a
    // scene's factory or its load handlers queued.
    ProcessDestroys();
    ProcessSceneLoads();
    ProcessDestroys();
    // Last, because it frees memory that the walks of this frame may still point to.
    Compact();
}

void World::Advance(double seconds, double frameDt) {
    // Zero, negative and NaN steps fall back to 1/60 s; a step of 0 would keep the loop below from
    // ending.
    if (!(frameDt > 0)) frameDt = 1.0 / 60.0;
    int64_t remaining = SecondsToNs(seconds);
    int64_t step = SecondsToNs(frameDt);
    while (remaining > 0) {
        // The last step takes what is left: 0.04 s at 1/60 s runs as about 16.7, 16.7 and 6.7 ms.
        int64_t d = std::min(step, remaining);
        Step(static_cast<double>(d) * 1e-9);
        remaining -= d;
    }
}

// The predicate is tested before each step and once more after the last one. If it holds at the
// start no frame runs, and a maxFrames of 0 only tests it.
bool World::StepUntil(const std::function<bool()>& predicate, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step(dt);
    }
    return predicate();
}

void World::RunFrame() { Step(static_cast<double>(_clock.TakeRealStep()) * 1e-9); }

int World::AddPhaseCallback(FramePhase phase, std::function<void()> fn) {
    int id = _nextPhaseCallback++;
    _phaseCallbacks[id] = {phase, std::move(fn)};
    return id;
}

void World::RemovePhaseCallback(int id) { _phaseCallbacks.erase(id); }

void World::RunPhase(FramePhase phase) {
    // The callbacks are copied, so one may add or remove callbacks while the phase runs. The
    // change takes effect the next time the phase runs.
    std::vector<std::function<void()>> fns;
    for (auto& [id, entry] : _phaseCallbacks)
        if (entry.first == phase) fns.push_back(entry.second);
    for (auto& fn : fns) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in an engine system: ") + e.what());
        }
    }
}

void World::RunStarts() {
    std::vector<Ref<Component>> queue;
    // Swapped out, so a component that is queued by another's Start gets its own Start in the next
    // frame.
    queue.swap(_startQueue);
    for (auto& r : queue) {
        Component* c = r.Get();
        if (!c) continue;
        // Cleared even when Start is not called below, so a component that was disabled in the
        // meantime can be queued again by its next enable.
        c->_pendingStart = false;
        if (c->_started || !c->_activeAndEnabled) continue;
        // Set before the call: a Start that throws is not repeated, and the component gets its
        // updates all the same.
        c->_started = true;
        SyncFrameState(c);
        Invoke(c, &Component::Start, "Start");
    }
}

void World::RunUpdates(bool late) {
    constexpr size_t kPrefetchAhead = 8;
    FrameList& all = _frameLists[late ? 1 : 0];
    // Components added during the walk wait for the next frame; a frame stepped from inside an
    // Update may have compacted the list.
    const size_t n = all.components.size();
    for (size_t i = 0; i < n && i < all.components.size(); ++i) {
        // Ask for a component some calls ahead, so its memory is there when the walk arrives.
        if (i + kPrefetchAhead < n) __builtin_prefetch(all.components[i + kPrefetchAhead]);
        // The flags lie in their own byte array, so a component that is off is passed over without
        // a look at its fields. The flag is read at its turn, so an earlier Update can still
        // switch off a later component in this frame.
        if (!all.runnable[i]) continue;
        Component* c = all.components[i];
        // A direct call: the hottest loop of the frame.
        if (late)
            Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
        else
            Guarded(c, "Update", [c] { c->Update(); });
    }
}

void World::SyncFrameState(Component* c) {
    // Both are needed: an enabled component gets no updates until RunStarts has reached it.
    const uint8_t runnable = c->_activeAndEnabled && c->_started ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        // A component of another world (or none) has no place here.
        const uint32_t slot = c->_frameSlots[k];
        FrameList& list = _frameLists[k];
        // A slot counts only if it leads back to c. A component that overrides just one of the two
        // calls has no entry in the other list. Every change to _activeAndEnabled or _started must
        // be followed by a call here, or the update walk uses an old flag.
        if (slot < list.components.size() && list.components[slot] == c) list.runnable[slot] = runnable;
    }
}

// ---- objects -------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, GameObject* parent) {
    std::shared_ptr<GameObject> go(new GameObject());
    go->name = std::move(name);
    go->_sceneHandle = parent ? parent->_sceneHandle : _activeScene.handle;
    // Set directly, without RefreshHierarchy, as there is no component yet that would need an
    // OnEnable.
    go->_activeInHierarchy = parent ? parent->_activeInHierarchy : true;
    _objects.push_back(go);
    auto t = MakeComponent<Transform>();
    go->_transform = t.get();
    go->Attach(std::move(t));
    if (parent) {
        // Linked by hand and not through SetParent, which would keep the world position. The local
        // values stay at their defaults, so the object sits at its parent's origin.
        go->_transform->_parent = parent->_transform;
        parent->_transform->_children.push_back(go->_transform);
    }
    return go.get();
}

void World::RegisterComponent(Component* c) {
    // Transforms are left out of _components and the frame lists, so updates and broadcasts do not
    // reach them.
    if (dynamic_cast<Transform*>(c)) return;
    _components.push_back(c);
    const bool overrides[2] = {c->OverridesUpdate(), c->OverridesLateUpdate()};
    for (int k = 0; k < 2; ++k) {
        // Only a component that overrides the call takes a place in the list, which keeps the
        // frame's walk short.
        if (!overrides[k]) continue;
        FrameList& list = _frameLists[k];
        c->_frameSlots[k] = static_cast<uint32_t>(list.components.size());
        list.components.push_back(c);
        // The entry starts switched off and SyncFrameState sets the true value. Both arrays grow
        // together, since one slot indexes both.
        list.runnable.push_back(0);
    }
    SyncFrameState(c);
}

void World::AwakeAndEnable(Component* c) {
    GameObject* go = c->_gameObject;
    if (!go || c->_destroyed) return;
    // Awake runs once, the first time the object is active, even if the component itself is
    // disabled. The flag is set before the call, so an Awake that leads back here does not run
    // again.
    if (!c->_awoken) {
        c->_awoken = true;
        Invoke(c, &Component::Awake, "Awake");
    }
    // Tested after Awake, which may have destroyed or disabled the component, deactivated its
    // object, or already led to the enable.
    if (c->_destroyed || !c->_enabled || !go->_activeInHierarchy || c->_activeAndEnabled) return;
    c->_activeAndEnabled = true;
    SyncFrameState(c);
    Invoke(c, &Component::OnEnable, "OnEnable");
    // An OnEnable may have disabled the component again, and then no Start is queued.
    // _pendingStart keeps the component to one entry when it is switched off and on before
    // RunStarts.
    if (!c->_started && !c->_pendingStart && c->_activeAndEnabled) {
        c->_pendingStart = true;
        _startQueue.emplace_back(c);
    }
}

void World::Disable(Component* c) {
    if (!c->_activeAndEnabled) return;
    // Cleared before the call, so an OnDisable that leads back here returns at once.
    c->_activeAndEnabled = false;
    SyncFrameState(c);
    Invoke(c, &Component::OnDisable, "OnDisable");
}

void World::EnableComponents(GameObject* go) {
    // Copy: Awake may add components.
    auto comps = go->_components;
    for (auto& c : comps) {
        // A callback of an earlier component may have deactivated the object; the remaining ones
        // then stay off.
        if (!go->_activeInHierarchy) break;
        AwakeAndEnable(c.get());
    }
}

void World::DisableComponents(GameObject* go) {
    auto comps = go->_components;
    for (auto& c : comps) {
        Disable(c.get());
        // Deactivating an object stops its routines. SetEnabled calls only Disable, so a routine
        // goes on when just its host component is switched off.
        StopAllRoutines(c.get());
    }
}

// Sets the flags of the whole subtree and calls no component, so a later OnEnable sees the final
// state everywhere. Only objects whose state changed are listed, parents first. If a parent turns
// on and its child has _activeSelf off, the child and all below it stay inactive and enter neither
// list.
void World::RefreshHierarchy(GameObject* go, bool parentActive, std::vector<GameObject*>& enabled,
                             std::vector<GameObject*>& disabled) {
    bool now = parentActive && go->_activeSelf && !go->IsAssetTemplate();
    if (now != go->_activeInHierarchy) {
        go->_activeInHierarchy = now;
        (now ? enabled : disabled).push_back(go);
    }
    for (Transform* t : go->_transform->children()) RefreshHierarchy(t->gameObject(), now, enabled, disabled);
}

void World::Activate(const std::vector<GameObject*>& order, bool markReached) {
    for (GameObject* g : order) {
        // An earlier callback in this loop may have destroyed or deactivated the object.
        if (g->_destroyed || !g->_activeInHierarchy) continue;
        if (markReached) g->_activationReached = true;
        EnableComponents(g);
    }
}

void World::SetActive(GameObject* go, bool value) {
    if (!go || go->_destroyed) {
        Log::Error("SetActive: the object is missing or destroyed");
        return;
    }
    // Asking for the state the object already has changes nothing, even mid-change (a card that
    // shows its content from its own OnEnable).
    if (go->_activeSelf == value) return;
    // A change from inside the object's own OnEnable / OnDisable would leave its components half
    // switched: the outer change finishes as asked. An object the change has not reached yet (a
    // card hiding its content from its own OnEnable) switches as asked; the outer change then
    // passes over what is no longer active.
    if (go->_activationChanging && go->_activationReached) {
        Log::Error("SetActive: '" + go->name + "' is already being activated or deactivated", go);
        return;
    }
    go->_activeSelf = value;
    Transform* p = go->_transform->parent();
    // A root counts as having an active parent.
    bool parentActive = p ? p->gameObject()->_activeInHierarchy : true;
    std::vector<GameObject*> enabled, disabled;
    RefreshHierarchy(go, parentActive, enabled, disabled);
    // The object itself is marked even if its state in the hierarchy does not change, as under an
    // inactive parent. Then neither list holds it.
    std::vector<Ref<GameObject>> changing{Ref<GameObject>(go)};
    for (auto* list : {&enabled, &disabled})
        for (GameObject* g : *list) changing.emplace_back(g);
    for (auto& g : changing) g->_activationChanging = true;
    go->_activationReached = true;
    for (GameObject* g : disabled) {
        g->_activationReached = true;
        DisableComponents(g);
    }
    Activate(enabled, true);
    // The marks are cleared through Refs, because a callback may have destroyed one of the
    // objects.
    for (auto& g : changing)
        if (GameObject* live = g.Get()) live->_activationChanging = live->_activationReached = false;
}

void World::SetEnabled(Component* c, bool value) {
    if (!c || c->_destroyed) return;
    if (dynamic_cast<Transform*>(c)) return;
    if (c->_enabled == value) return;
    c->_enabled = value;
    GameObject* go = c->_gameObject;
    // On an inactive object only the flag changes; EnableComponents reads it when the object
    // becomes active.
    if (!go || !go->_activeInHierarchy) return;
    if (value)
        AwakeAndEnable(c);
    else
        Disable(c);
}

// Works in three passes: copies the whole subtree while it is inactive, points the references
// inside it at the copies, then links the parent and activates. Awake therefore runs on a complete
// tree whose inner references already lead to the copies.
GameObject* World::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || original->_destroyed) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    if (parent && parent->_destroyed) {
        Log::Error("Instantiate: the parent is destroyed");
        return nullptr;
    }
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> clones;
    int sceneHandle = parent ? parent->gameObject()->_sceneHandle : _activeScene.handle;

    std::function<GameObject*(const GameObject*, GameObject*)> copy = [&](const GameObject* src, GameObject* dstParent) {
        std::shared_ptr<GameObject> go(new GameObject());
        go->name = src->name;
        go->tag = src->tag;
        go->layer = src->layer;
        go->_activeSelf = src->_activeSelf;
        go->_activeInHierarchy = false;  // activated once the whole copy stands
        go->_sceneHandle = sceneHandle;
        _objects.push_back(go);
        // The map needs each object and component pair, since a reference in the subtree may name
        // either.
        map[src] = go.get();
        for (auto& sc : src->_components) {
            if (sc->_destroyed) continue;
            std::shared_ptr<Component> cc;
            if (auto* st = dynamic_cast<Transform*>(sc.get())) {
                auto t = MakeComponent<Transform>(*st);
                go->_transform = t.get();
                cc = std::move(t);
            } else {
                cc = sc->CloneComponent();
                // A component that cannot be copied is left out, and references to it from the
                // copy still lead to the source's component.
                if (!cc) {
                    Log::Error("Instantiate: component " + std::string(sc->TypeName()) + " on '" + src->name +
                               "' cannot be copied");
                    continue;
                }
                cc->_enabled = sc->_enabled;
            }
            map[sc.get()] = cc.get();
            cc->_gameObject = go.get();
            go->_components.push_back(cc);
            // Registered while still off; the activation at the end switches it on.
            RegisterComponent(cc.get());
            clones.push_back(cc.get());
        }
        if (!go->_transform) {  // a source without a transform cannot exist, but stay safe
            auto t = MakeComponent<Transform>();
            go->_transform = t.get();
            t->_gameObject = go.get();
            go->_components.insert(go->_components.begin(), t);
        }
        if (dstParent) {
            go->_transform->_parent = dstParent->_transform;
            dstParent->_transform->_children.push_back(go->_transform);
        }
        // Children are copied in order, so sibling indices match the source.
        for (Transform* child : src->_transform->children()) copy(child->gameObject(), go.get());
        return go.get();
    };

    GameObject* root = copy(original, nullptr);
    root->name = original->name + "(Clone)";
    RemapVisitor remap(map);
    // Runs after all copies exist, because a component may refer to an object that is copied later
    // than itself.
    for (Component* c : clones) c->Reflect(remap);

    // Linked only after the copy is complete. If the parent lies inside the original's subtree, an
    // earlier link would make the copy walk into its own result.
    if (parent) {
        root->_transform->_parent = parent;
        parent->_children.push_back(root->_transform);
        // Position and rotation are kept in world space, while the scale stays the copied local
        // one. Without this step the copied local values apply relative to the new parent.
        if (worldPositionStays) {
            Transform* st = original->_transform;
            root->_transform->SetPosition(st->position());
            root->_transform->SetRotation(st->rotation());
        }
    }
    bool parentActive = parent ? parent->gameObject()->_activeInHierarchy : true;
    std::vector<GameObject*> enabled, disabled;
    RefreshHierarchy(root, parentActive, enabled, disabled);
    // Awake and OnEnable run before this returns when the copy is active; Start waits for
    // RunStarts.
    Activate(enabled);
    return root;
}

void World::Destroy(Object* object, double delaySeconds) {
    if (!object || object->_destroyed) {
        Log::Error("Destroy: the object is missing or already destroyed");
        return;
    }
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("Can't destroy Transform component of '" + (t->gameObject() ? t->gameObject()->name : "") +
                   "'. Destroy the game object instead.");
        return;
    }
    if (delaySeconds > 0) {
        // The deadline is in scaled time, so it stands still while timeScale is 0. The target is
        // held weakly and not marked pending, so an earlier Destroy can still take it first.
        _delayedDestroys.push_back({object->weak_from_this(), _clock.ScaledNanos() + SecondsToNs(delaySeconds)});
        return;
    }
    // A second Destroy before the queue is processed adds nothing.
    if (object->_destroyPending) return;
    object->_destroyPending = true;
    // The raw pointer holds for game objects and components, as Compact frees them only after the
    // queue has been emptied.
    _destroyQueue.push_back(object);
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->_destroyed) {
        Log::Error("DestroyImmediate: the object is missing or already destroyed");
        return;
    }
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Can't destroy a Transform component. Destroy the game object instead.");
        return;
    }
    // OnDisable and OnDestroy run before this returns; the memory stays until Compact.
    DestroyNow(object);
}

void World::ProcessDestroys() {
    for (auto it = _delayedDestroys.begin(); it != _delayedDestroys.end();) {
        if (it->deadline <= _clock.ScaledNanos()) {
            auto target = it->target.lock();
            it = _delayedDestroys.erase(it);
            if (target && !target->_destroyed && !target->_destroyPending) {
                target->_destroyPending = true;
                _destroyQueue.push_back(target.get());
            }
        } else {
            ++it;
        }
    }
    // An OnDestroy may queue more objects, so batches are taken until none is left, all in the
    // same frame.
    while (!_destroyQueue.empty()) {
        std::vector<Object*> queue;
        queue.swap(_destroyQueue);
        // An object queued together with its parent has already gone with the parent, and the
        // check skips it.
        for (Object* o : queue)
            if (!o->_destroyed) DestroyNow(o);
    }
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
    else
        object->_destroyed = true;
}

// Goes through the subtree in passes: all components are disabled first, then each gets its
// OnDestroy, and only then is anything detached or marked. A component can thus still reach its
// parent, children and siblings from its OnDestroy.
void World::DestroyGameObjectNow(GameObject* go) {
    std::vector<GameObject*> subtree;
    Preorder(go, subtree);
    for (GameObject* g : subtree) {
        // Set before the callbacks, so a Destroy on any of these objects from inside them queues
        // nothing.
        g->_destroyPending = true;
        auto comps = g->_components;
        for (auto& c : comps) Disable(c.get());
    }
    for (GameObject* g : subtree) {
        auto comps = g->_components;
        for (auto& c : comps) {
            StopAllRoutines(c.get());
            // A component that never had Awake gets no OnDestroy.
            if (c->_awoken && !c->_destroyed) {
                Invoke(c.get(), &Component::OnDestroy, "OnDestroy");
            }
            if (c->_destroyCts) c->_destroyCts->Cancel();
        }
    }
    // Only the top leaves its parent; the links inside the subtree stay and go with it.
    go->_transform->DetachFromParent();
    for (GameObject* g : subtree) {
        g->_destroyed = true;
        g->_activeInHierarchy = false;
        for (auto& c : g->_components) {
            c->_destroyed = true;
            c->_activeAndEnabled = false;
            SyncFrameState(c.get());
        }
    }
    // The memory is freed later by Compact, so a component may destroy its own object and still
    // return into its own code.
    _needsCompact = true;
}

void World::DestroyComponentNow(Component* c) {
    Disable(c);
    StopAllRoutines(c);
    if (c->_awoken) Invoke(c, &Component::OnDestroy, "OnDestroy");
    if (c->_destroyCts) c->_destroyCts->Cancel();
    c->_destroyed = true;
    if (GameObject* go = c->_gameObject) {
        auto& list = go->_components;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                // Ownership moves to the graveyard before the erase, which would otherwise free a
                // component that may be running right now.
                _graveyard.push_back(*it);
                list.erase(it);
                break;
            }
    }
    _needsCompact = true;
}

void World::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    auto dead = [](Component* c) { return c->_destroyed; };
    std::erase_if(_components, dead);
    for (int k = 0; k < 2; ++k) {
        FrameList& list = _frameLists[k];
        // Closes the gaps in place and keeps the call order. With A, a destroyed B, and C, A stays
        // at 0 and C moves from 2 to 1. C's _frameSlots entry must follow, or SyncFrameState would
        // no longer find its flag.
        size_t kept = 0;
        for (size_t i = 0; i < list.components.size(); ++i) {
            Component* c = list.components[i];
            if (c->_destroyed) continue;
            c->_frameSlots[k] = static_cast<uint32_t>(kept);
            list.components[kept] = c;
            list.runnable[kept] = list.runnable[i];
            ++kept;
        }
        list.components.resize(kept);
        list.runnable.resize(kept);
    }
    // Destroyed objects are handed to the graveyard first, so that the erase below does not run
    // their destructors in the middle of reordering _objects.
    for (auto& g : _objects)
        if (g->_destroyed) _graveyard.push_back(g);
    std::erase_if(_objects, [](const std::shared_ptr<GameObject>& g) { return g->_destroyed; });
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->Finished || s->Stopped; });
    std::vector<std::shared_ptr<Object>> graves;
    // Swapped out before it is emptied, so a destructor that adds to _graveyard does not change
    // the vector being cleared.
    graves.swap(_graveyard);
    graves.clear();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->_destroyed) {
        Log::Error("DontDestroyOnLoad: the object is missing or destroyed");
        return;
    }
    GameObject* root = object;
    if (object->_transform->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects; applying it to the root of '" + object->name + "'");
        root = object->_transform->root()->gameObject();
    }
    std::vector<GameObject*> subtree;
    Preorder(root, subtree);
    // The whole subtree is marked, so a child that is later detached and becomes a root also
    // survives scene changes.
    for (GameObject* g : subtree) g->_sceneHandle = kDontDestroyOnLoadScene;
}

void World::MakeAssetTemplate(GameObject* root) {
    if (!root) return;
    // Detached directly and not through SetParent, so the local values stay as they are and
    // nothing is activated.
    if (root->_transform->parent()) root->_transform->DetachFromParent();
    std::vector<GameObject*> subtree;
    Preorder(root, subtree);
    std::vector<GameObject*> enabled, disabled;
    for (GameObject* g : subtree) g->_sceneHandle = GameObject::kAssetScene;
    // With an inactive parent state the whole subtree turns off. Only objects that were active are
    // listed, and only those get their components disabled.
    RefreshHierarchy(root, false, enabled, disabled);
    for (GameObject* g : disabled) DisableComponents(g);
}

// The result follows the order of _objects, which is the sibling order of roots that
// SetSiblingIndex edits.
std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (auto& g : _objects)
        if (!g->_destroyed && !g->_transform->parent() && g->_sceneHandle == sceneHandle) out.push_back(g.get());
    return out;
}

template <class... P, class... A>
void World::Broadcast(void (Component::*fn)(P...), const char* what, const A&... args) {
    // A copy, since a handler may add components; those do not get this broadcast.
    auto comps = _components;
    for (Component* c : comps) {
        // A disabled component is reached as well, provided it had its Awake and its object is
        // active.
        if (c->_destroyed || !c->_awoken || !c->_gameObject->_activeInHierarchy) continue;
        Invoke(c, fn, what, args...);
    }
}

void World::BroadcastFocus(bool focused) { Broadcast(&Component::OnApplicationFocus, "OnApplicationFocus", focused); }

void World::BroadcastPause(bool paused) { Broadcast(&Component::OnApplicationPause, "OnApplicationPause", paused); }

void World::BroadcastQuit() { Broadcast(&Component::OnApplicationQuit, "OnApplicationQuit"); }

// ---- routines ------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* host, Routine routine) {
    if (!routine) {
        Log::Error("StartRoutine: the routine is empty");
        return {};
    }
    if (!host || host->_destroyed || !host->_gameObject) {
        Log::Error("StartRoutine: the host component is missing or destroyed");
        return {};
    }
    if (!host->_gameObject->_activeInHierarchy) {
        Log::Error("Coroutine couldn't be started because the the game object '" + host->_gameObject->name +
                       "' is inactive!",
                   host);
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->Host = Ref<Component>(host);
    // From here the state owns the coroutine frames, and DestroyFrames must be called to end them.
    auto h = routine.Release();
    h.promise().State = s.get();
    s->Top = h;
    s->Current = h;
    // Drops entries of routines that are gone, so the list of a long-lived host does not keep
    // growing.
    std::erase_if(host->_routines, [](const std::weak_ptr<RoutineState>& w) { return w.expired(); });
    host->_routines.push_back(s);
    _routines.push_back(s);
    // Runs the routine up to its first wait before returning, so the handle may already be
    // finished. It is listed beforehand, so a StopAllRoutines from inside this first part finds
    // it.
    ResumeRoutine(s);
    return RoutineHandle(s);
}

void World::ResumeRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s->Current || s->Finished || s->Stopped) return;
    s->Running = true;
    // Cleared before the resume, because the routine sets its next wait while it runs.
    s->Wait = WaitKind::None;
    s->Until = nullptr;
    s->Current.resume();
    s->Running = false;
    // StopRoutine only marks a routine that is running; its frames are destroyed here, once
    // control has come back.
    if (s->Stopped) {
        s->DestroyFrames();
        _needsCompact = true;
        return;
    }
    if (s->Top.done()) {
        s->Finished = true;
        // Copied out first, since the promise that holds the error is destroyed together with the
        // frames.
        auto err = Routine::Handle::from_address(s->Top.address()).promise().Error;
        s->DestroyFrames();
        _needsCompact = true;
        if (err) {
            Component* host = s->Host.Get();
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in a routine") + (host ? " of " + Describe(host) : "") + ": " + e.what(),
                           host);
            } catch (...) {
                Log::Error("Exception in a routine", host);
            }
        }
    }
}

void World::ResumeRoutines(bool endOfFrame) {
    // The count is fixed at the start: a routine started during the walk has already run its first
    // part.
    const size_t n = _routines.size();
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        // This copy keeps the state alive if the list changes while the routine runs.
        std::shared_ptr<RoutineState> s = _routines[i];
        if (s->Finished || s->Stopped) continue;
        Component* host = s->Host.Get();
        // A routine on an inactive object is stopped for good, not paused.
        if (!host || !host->_gameObject || !host->_gameObject->_activeInHierarchy) {
            StopRoutine(RoutineHandle(s));
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            // A wait begun in an earlier frame is ready now; one begun in this frame only if
            // WaitBeforeEndOfFrame is set.
            ready = s->Wait == WaitKind::EndOfFrame && (s->WaitFrame < _frame || s->WaitBeforeEndOfFrame);
        } else {
            // A wait does not end in the frame it began, so a wait of 0 seconds lasts until the
            // next frame.
            bool later = _frame > s->WaitFrame;
            switch (s->Wait) {
                case WaitKind::NextFrame: ready = later; break;
                // A wait of 0.05 s begun in frame 10, with steps of 16666667 ns, ends in frame 13,
                // when 50000001 ns have passed.
                case WaitKind::Seconds: ready = later && _clock.ScaledNanos() - s->WaitStartNs >= s->WaitNs; break;
                case WaitKind::SecondsRealtime: ready = later && _clock.RealNanos() - s->WaitStartNs >= s->WaitNs; break;
                case WaitKind::Until:
                    if (later) {
                        try {
                            // An empty condition counts as met. One that throws ends the routine
                            // instead of being asked again in each frame.
                            ready = !s->Until || s->Until();
                        } catch (const std::exception& e) {
                            Log::Error(std::string("Exception in a routine's wait condition: ") + e.what(), host);
                            StopRoutine(RoutineHandle(s));
                            continue;
                        }
                    }
                    break;
                // An end-of-frame wait lands here and is left for the other pass.
                default: break;
            }
        }
        if (ready) ResumeRoutine(s);
    }
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto& s = handle.State();
    if (!s || s->Finished || s->Stopped) return;
    s->Stopped = true;
    // A routine that stops itself is still executing, so ResumeRoutine destroys its frames after
    // it returns.
    if (!s->Running) s->DestroyFrames();
    _needsCompact = true;
}

void World::StopAllRoutines(Component* host) {
    if (!host) return;
    // The list is moved out first, because destroying frames runs the destructors of the routine's
    // locals, and these may reach the host's list again.
    auto list = std::move(host->_routines);
    host->_routines.clear();
    for (auto& w : list)
        if (auto s = w.lock()) StopRoutine(RoutineHandle(s));
}

size_t World::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& s : _routines)
        if (!s->Finished && !s->Stopped) ++n;
    return n;
}

int64_t World::NowOn(DelayClock clock) const {
    switch (clock) {
        case DelayClock::Real: return _clock.RealNanos();
        case DelayClock::Scaled: return _clock.ScaledNanos();
        default: return _clock.UnscaledNanos();
    }
}

void World::AddTimer(double seconds, DelayClock clock, CancellationToken token, std::function<void(bool)> done) {
    int64_t now = NowOn(clock);
    // A negative delay counts as 0. The frame number is stored so that the timer cannot expire in
    // the frame that added it.
    _timers.push_back({now + SecondsToNs(std::max(0.0, seconds)), clock, std::move(token), std::move(done), _frame});
}

void World::RunTimers() {
    std::vector<Timer> timers;
    // Swapped out, so a callback can call AddTimer without changing the vector being walked.
    timers.swap(_timers);
    std::vector<Timer> keep;
    for (Timer& t : timers) {
        bool cancelled = t.token.IsCancellationRequested();
        // A cancelled timer is called at once, without waiting for its deadline or a later frame,
        // and is told so by the argument. In both cases done runs once and the timer is dropped.
        if (cancelled || (_frame > t.startFrame && NowOn(t.clock) >= t.deadline)) {
            try {
                t.done(cancelled);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception after a delay: ") + e.what());
            }
        } else {
            keep.push_back(std::move(t));
        }
    }
    // Timers added while these ran come after the survivors.
    for (Timer& t : _timers) keep.push_back(std::move(t));
    _timers = std::move(keep);
}

// ---- scenes --------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, std::function<void()> factory) {
    // An entry registered again is replaced in place. Entries are not removed or moved, so the
    // index stored in a pending load stays right.
    for (auto& e : _sceneEntries)
        if (e.buildIndex == buildIndex) {
            e.name = std::move(name);
            e.factory = std::move(factory);
            return;
        }
    _sceneEntries.push_back({buildIndex, std::move(name), std::move(factory)});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    for (size_t i = 0; i < _sceneEntries.size(); ++i)
        if (_sceneEntries[i].buildIndex == buildIndex) {
            auto op = std::make_shared<AsyncOperation>();
            _pendingLoads.push_back({op, static_cast<int>(i)});
            return op;
        }
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings");
    return nullptr;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    for (auto& e : _sceneEntries)
        if (e.name == name) return LoadSceneAsync(e.buildIndex);
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
}

bool World::LoadScene(int buildIndex) {
    for (size_t i = 0; i < _sceneEntries.size(); ++i)
        if (_sceneEntries[i].buildIndex == buildIndex) {
            // Switches at once: the old scene's objects are destroyed and the new scene is built
            // before this returns. LoadSceneAsync leaves that to the end of a later frame.
            ActivateScene(static_cast<int>(i), std::make_shared<AsyncOperation>());
            return true;
        }
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been added to the build settings");
    return false;
}

bool World::LoadScene(const std::string& name) {
    for (auto& e : _sceneEntries)
        if (e.name == name) return LoadScene(e.buildIndex);
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
}

bool World::SetActiveScene(const Scene& scene) {
    // One scene is loaded at a time, so only the active one can be made active.
    if (scene.IsValid() && scene.handle == _activeScene.handle) return true;
    Log::Error("SetActiveScene: the scene is not loaded");
    return false;
}

Scene World::SceneByBuildIndex(int buildIndex) const {
    if (_activeScene.buildIndex == buildIndex) return _activeScene;
    return {};
}

void World::ProcessSceneLoads() {
    if (_pendingLoads.empty()) return;
    // Only the front load advances, so loads complete one at a time in the order they were asked
    // for.
    PendingLoad& load = _pendingLoads.front();
    load.frames++;
    // Progress goes 0.3, 0.6, 0.9 over three frames. It then stays at 0.9 until
    // allowSceneActivation is true, and later loads wait behind it.
    float p = std::min(0.9f, 0.3f * static_cast<float>(load.frames));
    load.op->SetProgress(p);
    if (p >= 0.9f && load.op->allowSceneActivation) {
        // Copied because load refers into the vector, and the erase removes that element.
        PendingLoad done = load;
        _pendingLoads.erase(_pendingLoads.begin());
        ActivateScene(done.entry, done.op);
    }
}

void World::ActivateScene(int entry, const std::shared_ptr<AsyncOperation>& op) {
    Scene old = _activeScene;
    std::vector<GameObject*> roots;
    // Objects kept across loads and asset templates stay. Roots are collected before any is
    // destroyed, as OnDestroy may add objects.
    for (auto& g : _objects)
        if (!g->_destroyed && !g->_transform->parent() && g->_sceneHandle != kDontDestroyOnLoadScene &&
            !g->IsAssetTemplate())
            roots.push_back(g.get());
    for (GameObject* g : roots)
        if (!g->_destroyed) DestroyGameObjectNow(g);
    if (old.buildIndex >= 0) sceneUnloaded.Raise(old);
    const SceneEntry& e = _sceneEntries.at(static_cast<size_t>(entry));
    // Set before the factory runs, because CreateGameObject gives new roots the active scene's
    // handle.
    _activeScene = Scene{_nextSceneHandle++, e.name, e.buildIndex};
    // Copied, since a factory that registers a scene may reallocate _sceneEntries and leave e
    // dangling.
    auto factory = e.factory;
    if (factory) {
        // A factory that throws leaves the scene active with what it had built, and the events
        // below are still raised.
        try {
            factory();
        } catch (const std::exception& ex) {
            Log::Error("Exception while building scene '" + _activeScene.name + "': " + ex.what());
        }
    }
    activeSceneChanged.Raise(old, _activeScene);
    sceneLoaded.Raise(_activeScene, LoadSceneMode::Single);
    // Completed last, when the scene is built and the handlers have run.
    op->Complete();
}

// ---- hooks ---------------------------------------------------------------------------------

void World::RegisterHook(LoadPhase phase, std::string name, std::function<void()> hook) {
    _hooks.push_back({phase, {std::move(name), std::move(hook)}});
}

void World::RunHooks(LoadPhase phase) {
    // A copy, so a hook may register or clear hooks while it runs; the change does not affect this
    // pass.
    auto hooks = _hooks;
    for (auto& [p, entry] : hooks) {
        if (p != phase) continue;
        try {
            entry.second();
        } catch (const std::exception& e) {
            Log::Error("Exception in load hook '" + entry.first + "': " + e.what());
        }
    }
}

void World::ClearHooks() { _hooks.clear(); }

std::vector<RegisteredHook> World::RegisteredHooks() const {
    std::vector<RegisteredHook> out;
    // Lists the hooks in the order Boot runs them: by phase, and in order of registration within a
    // phase.
    for (LoadPhase phase : {LoadPhase::BeforeAnything, LoadPhase::BeforeSceneLoad, LoadPhase::AfterSceneLoad})
        for (auto& [p, entry] : _hooks)
            if (p == phase) out.push_back({p, entry.first});
    return out;
}

}  // namespace Engine
