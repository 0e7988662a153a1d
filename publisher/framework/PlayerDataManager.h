#pragma once
// The framework's own player state in an encrypted store (first session, app version, level
// counter), with typed static access that never fails before the store is open.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "publisher/framework/AsyncSingleton.h"
#include "publisher/framework/GameConfig.h"
#include "publisher/framework/Hollin.h"
#include "publisher/framework/InitializationResult.h"
#include "publisher/framework/Logger.h"

namespace OrvendellGames::GameUtilities::Managers {

using Tinkwell::InitializationResult;

class PlayerDataManager : public Tinkwell::AsyncSingleton<PlayerDataManager> {
public:
    using Tinkwell::AsyncSingleton<PlayerDataManager>::Initialize;

    PlayerDataManager();

    // Raised with the result of Initialize; Initialize replaces its subscribers with its caller's.
    Engine::Event<InitializationResult> InitEvent;

    template <class T>
    static T Get(const std::string& key, T defaultValue) {
        if (!_hollin) {
            Log().Error("Hollin is null, returning defaultValue for " + key);
            return defaultValue;
        }
        return _hollin->Get<T>(key, std::move(defaultValue));
    }
    template <class T>
    static void Set(const std::string& key, const T& value) {
        if (!_hollin) {
            Log().Error("Hollin is null, couldn't save " + key);
            return;
        }
        _hollin->Set<T>(key, value);
    }
    static bool Has(const std::string& key);
    // Deletes the key from the store's map without saving.
    static void Remove(const std::string& key);
    static void Save();

    // The open store, or null.
    static HollinModule::Hollin::Ptr Store() { return _hollin; }
    static ::OrvendellGames::Utilities::Logger& Log();
    static void ResetForTests();

protected:
    void Initialize(SetResult setResult) override;

private:
    void CheckIfNewVersionIsInstalled();
    const Models::GameConfig& Config();

    static inline HollinModule::Hollin::Ptr _hollin;
    std::shared_ptr<Models::GameConfig> _config;
};

}  // namespace OrvendellGames::GameUtilities::Managers
