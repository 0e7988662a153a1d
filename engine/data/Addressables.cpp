/*
 * Resolves addresses to paths and completes their handles from a zero-delay timer of the world. A
 * call goes through Begin, which asks the simulation for an outcome, looks the address up in the
 * lazily read catalog and queues one of two callbacks. For InstantiateAsync the success callback
 * loads the prefab, spawns it and records the instance, and ReleaseInstance accepts just the
 * instances recorded there. A refusal throws before a timer is queued, while later failures reach
 * the caller through the handle.
 */
#include "engine/data/Addressables.h"

#include <algorithm>

#include "engine/data/Prefab.h"

namespace Engine {

// Queued outcomes are used up first, oldest first; after them the standing mode applies. With
// FailNext on an address in Refuse mode, the first call fails its handle and the second throws.
AddressableOutcome Addressables::Simulation::Take(const std::string& address) {
    auto it = _next.find(address);
    if (it != _next.end() && !it->second.empty()) {
        AddressableOutcome o = it->second.front();
        it->second.pop_front();
        return o;
    }
    auto mode = _modes.find(address);
    return mode == _modes.end() ? AddressableOutcome::Succeed : mode->second;
}

const std::string* Addressables::PathFor(const std::string& address) {
    if (!_catalog) {
        // Set before the file is read, so a missing or malformed catalog leaves an empty map and
        // is not read again on each lookup.
        _catalog.emplace();
        Json json;
        auto file = Resources::Root() / std::string(kFolder) / "catalog.json";
        if (Resources::ReadJsonFile(file, json)) {
            if (!json.is_object()) Log::Error("Addressables: '" + file.string() + "' must be a JSON object");
            else
                for (auto it = json.begin(); it != json.end(); ++it) {
                    if (it.value().is_string())
                        (*_catalog)[it.key()] = it.value().get<std::string>();
                    else
                        Log::Error("Addressables: catalog entry '" + it.key() + "' is not a path");
                }
        }
    }
    return _catalog->Find(address);
}

void Addressables::Begin(const std::string& address, std::function<void(const std::string&)> succeed,
                         std::function<void(const std::string&)> fail) {
    // Taken before the lookup, so a one-shot outcome is spent even when the address turns out to
    // be unknown.
    AddressableOutcome outcome = _simulation.Take(address);
    if (outcome == AddressableOutcome::Refuse) throw InvalidKeyException(address);
    const std::string* path = PathFor(address);
    if (!path && _simulation._throwOnUnknown) throw InvalidKeyException(address);
    std::string target = path ? *path : std::string();
    // A missing path wins over a simulated Fail. An empty error is what marks success in the timer
    // callback.
    std::string error = !path ? "no catalog entry for the address '" + address + "'"
                        : outcome == AddressableOutcome::Fail ? "the operation on '" + address + "' failed"
                                                              : std::string();
    _world.AddTimer(0, DelayClock::Unscaled, {}, [succeed, fail, target, error](bool) {
        if (error.empty())
            succeed(target);
        else
            fail(error);
    });
}

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(std::string_view address, Transform* parent,
                                                                bool inWorldSpace) {
    auto handle = AsyncOperationHandle<GameObject>::Create();
    Addressables& store = Current();
    Ref<Transform> parentRef(parent);
    // A Ref to a destroyed parent reads as null, just like no parent at all; this flag tells the
    // two apart when the callback runs.
    bool hadParent = parent != nullptr;
    store.Begin(std::string(address), [handle, parentRef, hadParent, inWorldSpace, &store](const std::string& path) mutable {
        auto prefab = Resources::LoadFrom<Prefab>(kFolder, path);
        if (!prefab || !prefab->Root()) return Failed(handle, "no prefab at '" + path + "'");
        if (hadParent && !parentRef) return Failed(handle, "the parent of '" + path + "' was destroyed");
        GameObject* instance = store._world.Instantiate(prefab->Root(), parentRef.Get(), inWorldSpace);
        if (!instance) return Failed(handle, "instantiating '" + path + "' failed");
        store._instances.emplace_back(instance);
        handle.Succeed(instance);
    }, [handle](const std::string& error) mutable { Failed(handle, error); });
    return handle;
}

bool Addressables::ReleaseInstance(GameObject* instance) {
    Addressables& store = Current();
    // Instances destroyed by other means leave null refs behind, which are dropped here.
    std::erase_if(store._instances, [](const Ref<GameObject>& r) { return !r; });
    auto it = std::find_if(store._instances.begin(), store._instances.end(),
                           [&](const Ref<GameObject>& r) { return instance && r.Get() == instance; });
    if (it == store._instances.end()) return false;
    store._instances.erase(it);
    // An instance already waiting for destruction still counts as released but is not destroyed a
    // second time.
    if (!instance->IsDestroyPending()) store._world.Destroy(instance);
    return true;
}

}  // namespace Engine
