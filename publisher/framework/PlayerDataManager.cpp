/*
 * Opens the player store and routes static reads, writes and saves to it through one shared static
 * pointer. Initialize picks the kind of store from the configuration, compares the stored app
 * version with the running one and then raises the result. While the pointer is null the static
 * calls log an error and change nothing, so Initialize has to come before them.
 */
#include "publisher/framework/PlayerDataManager.h"

#include "engine/core/Application.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/OVUtility.h"
#include "publisher/framework/PlayerData.h"
#include "publisher/framework/ResetRegistry.h"
#include "publisher/framework/VersionNumber.h"

namespace OrvendellGames::GameUtilities::Managers {

using HollinModule::Hollin;
using HollinModule::HollinError;
using Models::PlayerData;

PlayerDataManager::PlayerDataManager() {
    // A function-local static is initialized once, so constructing the manager again adds no
    // second reset.
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { ResetForTests(); }), true);
    (void)registered;
}

Utilities::Logger& PlayerDataManager::Log() { return *Utilities::LogManager::GetLogger("PlayerDataManager"); }

const Models::GameConfig& PlayerDataManager::Config() {
    if (!_config) _config = Tinkwell::Utilities::OVUtility::LoadConfig<Models::GameConfig>();
    if (!_config) _config = std::make_shared<Models::GameConfig>();  // no asset: the defaults
    return *_config;
}

bool PlayerDataManager::Has(const std::string& key) {
    if (!_hollin) {
        Log().Error("Hollin is null, returning false for " + key);
        return false;
    }
    return _hollin->Has(key);
}

void PlayerDataManager::Remove(const std::string& key) {
    if (!_hollin) {
        Log().Error("Hollin is null, couldn't remove " + key);
        return;
    }
    _hollin->storedValues.Remove(key);
}

void PlayerDataManager::Save() {
    if (!_hollin) {
        Log().Error("Hollin is null, couldn't save hollin");
        return;
    }
    _hollin->Save();
}

void PlayerDataManager::Initialize(SetResult setResult) {
    InitEvent.Clear();
    InitEvent.Add(std::move(setResult));
    // The static store can outlive an instance; when it is already open it is kept, and the
    // version check is not repeated.
    if (_hollin) {
        InitEvent.Raise(InitializationResult::Initialized);
        return;
    }
    const auto& config = Config();
    if (!config.AutoSave) Tinkwell::Managers::GlobalEventsManager::Save.Subscribe([] { Save(); });

    // Held by a shared pointer so the handler stays valid if the store calls it after Initialize
    // has returned.
    auto failed = std::make_shared<bool>(false);
    auto onError = [failed](HollinError error) {
        *failed = true;
        Log().ErrorFormat("Error loading hollin: {0}", HollinModule::ToString(error));
    };
    _hollin = config.DataType == Models::DataType::PersistentData
                  ? Hollin::PersistentPath("playerData", onError, config.AutoSave)
                  : Hollin::SettingsStore(Engine::Application::identifier + "_playerData", onError, config.AutoSave);
    // After a load error the check is skipped, so it writes no version or first-session flag.
    if (!*failed) CheckIfNewVersionIsInstalled();
    InitEvent.Raise(*failed ? InitializationResult::FailedToInitialize : InitializationResult::Initialized);
}

void PlayerDataManager::CheckIfNewVersionIsInstalled() {
    const std::string running = Engine::Application::version;
    std::string stored;
    try {
        // With no stored version the running one is read back, so a fresh store never counts as an
        // update.
        stored = _hollin->Get<std::string>("AppVersion", running);
    } catch (const HollinModule::HollinInvalidTypeError& e) {
        Log().Error(std::string("Stored AppVersion is not a text: ") + e.what());
        return;
    }
    const auto storedVersion = VersionNumber::TryParse(stored);
    const auto runningVersion = VersionNumber::TryParse(running);
    if (!storedVersion || !runningVersion) return;

    // Stored 1.2.0 and running 1.3.0 is an update. Running 1.1.0 is not, yet it still replaces the
    // stored version.
    const bool updated = *runningVersion > *storedVersion;
    _hollin->Set<std::string>("AppVersion", running);
    // Stays true when the stored flag has the wrong type.
    bool first = true;
    try {
        first = _hollin->Get<bool>("FirstSession", true);
    } catch (const HollinModule::HollinInvalidTypeError& e) {
        Log().Error(std::string("Stored FirstSession is not a flag: ") + e.what());
    }
    PlayerData::FirstSession(first);
    // An ordinary restart, neither first nor updated, skips this block and leaves the stored flag
    // alone.
    if (updated || first) {
        _hollin->Set("FirstSession", false);
        PlayerData::IsGameUpdated(updated);
        PlayerData::PreviousVersion(updated ? std::optional<std::string>(stored) : std::nullopt);
    }
}

void PlayerDataManager::ResetForTests() {
    _hollin.reset();
    PlayerData::ResetForTests();
}

}  // namespace OrvendellGames::GameUtilities::Managers
