/*
 * Typed access to player values. Level and AppVersion pass through to PlayerDataManager under
 * fixed keys, with 1 and the running version as fallbacks. The first-session flag is held here
 * instead, and its readers depend on the manager being ready.
 */
#include "publisher/framework/PlayerData.h"

#include "engine/core/Application.h"
#include "publisher/framework/PlayerDataManager.h"

namespace OrvendellGames::GameUtilities::Models {

using Managers::PlayerDataManager;

uint64_t PlayerData::Level() { return PlayerDataManager::Get<uint64_t>("Level", 1); }
void PlayerData::Level(uint64_t value) { PlayerDataManager::Set<uint64_t>("Level", value); }

bool PlayerData::FirstSession() {
    if (!PlayerDataManager::Instance().IsReady())
        throw PlayerDataAccessError("Attempted to access PlayerData.FirstSession before initialization!");
    return _isFirstSession;
}
void PlayerData::FirstSession(bool value) { _isFirstSession = value; }

// Before the manager is ready this returns false and also sets value to false, so value means
// something only when the result is true.
bool PlayerData::TryGetFirstSession(bool& value) {
    value = PlayerDataManager::Instance().IsReady() && _isFirstSession;
    return PlayerDataManager::Instance().IsReady();
}

std::string PlayerData::AppVersion() {
    return PlayerDataManager::Get<std::string>("AppVersion", Engine::Application::version);
}
void PlayerData::AppVersion(const std::string& value) { PlayerDataManager::Set<std::string>("AppVersion", value); }

void PlayerData::SaveManually() { PlayerDataManager::Save(); }

void PlayerData::ResetForTests() {
    _isFirstSession = false;
    _isGameUpdated = false;
    _previousVersion.reset();
}

}  // namespace OrvendellGames::GameUtilities::Models
