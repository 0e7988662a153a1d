#pragma once
// The addressable store stand-in: a catalog maps an address to a path under
// "<assets root>/Addressables/" (the same kinds and file names as Resources, so a prefab address
// points at "<path>.prefab.json"). The catalog is "<assets root>/Addressables/catalog.json", a
// JSON object {"address": "path", ...}, read on first use, unless SetCatalog gave one in code.
//
// Operations complete on a later frame of the current world, on the main thread. State is per
// world (World::Service<Addressables>()); the static calls act on the current world.
//
// Outcomes, as the control side (Simulate()) sets them per address:
//  - Succeed (default): the handle succeeds with the instance or asset;
//  - Refuse: the call throws InvalidKeyException at once and no handle exists;
//  - Fail: the handle completes with status Failed.
// An address missing from the catalog fails its handle with an error log, or throws
// InvalidKeyException when Simulate().ThrowOnUnknownAddress(true).
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AsyncOperationHandle.h"
#include "engine/data/InvalidKeyException.h"
#include "engine/data/Resources.h"

namespace Engine {

enum class AddressableOutcome { Succeed, Refuse, Fail };

class Addressables final : public WorldService {
public:
    static constexpr std::string_view kFolder = "Addressables";

    class Simulation {
    public:
        // One-shot outcomes for the next call on the address, used before the standing mode.
        void RefuseNext(const std::string& address) { _next[address].push_back(AddressableOutcome::Refuse); }
        void FailNext(const std::string& address) { _next[address].push_back(AddressableOutcome::Fail); }
        // The standing outcome for the address.
        void SetMode(const std::string& address, AddressableOutcome outcome) { _modes[address] = outcome; }
        void ThrowOnUnknownAddress(bool value) { _throwOnUnknown = value; }
        void Clear() {
            _next.clear();
            _modes.clear();
            _throwOnUnknown = false;
        }

    private:
        friend class Addressables;
        AddressableOutcome Take(const std::string& address);
        std::map<std::string, std::deque<AddressableOutcome>> _next;
        std::map<std::string, AddressableOutcome> _modes;
        bool _throwOnUnknown = false;
    };

    explicit Addressables(World& world) : _world(world) {}

    // The store of the current world (throws std::logic_error when there is none).
    static Addressables& Current() { return World::Get().Service<Addressables>(); }
    static Simulation& Simulate() { return Current()._simulation; }
    static void SetCatalog(Dictionary<std::string, std::string> catalog) { Current()._catalog = std::move(catalog); }

    // Instantiates the prefab at the address under parent (keeping its world position when
    // inWorldSpace). The instance is tracked for ReleaseInstance.
    static AsyncOperationHandle<GameObject> InstantiateAsync(std::string_view address, Transform* parent = nullptr,
                                                             bool inWorldSpace = false);
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(std::string_view address) {
        auto handle = AsyncOperationHandle<T>::Create();
        Current().Begin(std::string(address), [handle](const std::string& path) mutable {
            auto asset = Resources::LoadFrom<T>(kFolder, path);
            if (asset)
                handle.Succeed(asset);
            else
                Failed(handle, "no asset of the requested type at '" + path + "'");
        }, [handle](const std::string& error) mutable { Failed(handle, error); });
        return handle;
    }
    // Destroys an instance made by InstantiateAsync; false for anything else.
    static bool ReleaseInstance(GameObject* instance);

private:
    // Decides the outcome now (throwing for a refusal) and runs one of the two on the next frame.
    void Begin(const std::string& address, std::function<void(const std::string& path)> succeed,
               std::function<void(const std::string& error)> fail);
    const std::string* PathFor(const std::string& address);
    template <class T>
    static void Failed(AsyncOperationHandle<T>& handle, const std::string& error) {
        Log::Error("Addressables: " + error);
        handle.Fail(error);
    }

    World& _world;
    std::optional<Dictionary<std::string, std::string>> _catalog;
    std::vector<Ref<GameObject>> _instances;
    Simulation _simulation;
};

}  // namespace Engine
