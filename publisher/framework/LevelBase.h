#pragma once
// A level that can be loaded and unloaded: an object template instantiated into the running
// scene (TemplateLevelBase) or a level scene (SceneLevelBase).
#include <functional>
#include <memory>

namespace OrvendellGames::GameUtilities::Models {

class LevelBase : public std::enable_shared_from_this<LevelBase> {
public:
    using Callback = std::function<void()>;

    virtual ~LevelBase() = default;

    // Stores onLoaded as Loaded, calls onLoading and starts loading. False (logged, nothing
    // called) when the load cannot start.
    virtual bool Load(Callback onLoaded, Callback onLoading) = 0;
    // Stores unLoaded as UnLoaded, calls unLoading and starts unloading.
    virtual void Unload(Callback unLoaded, Callback unLoading) = 0;

    Callback Loaded;
    Callback UnLoaded;

protected:
    // Calls the callback with the level kept alive: the callback may drop the last owner.
    void Raise(const Callback& callback);
};

}  // namespace OrvendellGames::GameUtilities::Models
