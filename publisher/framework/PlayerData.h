#pragma once
// The framework's named player values, kept in PlayerDataManager's store.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace OrvendellGames::GameUtilities::Models {

// Reading the first-session flag before the player data is ready.
class PlayerDataAccessError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class PlayerData {
public:
    PlayerData() = delete;

    static uint64_t Level();  // "Level", 1 when absent
    static void Level(uint64_t value);

    // True when this run is the player's first; throws PlayerDataAccessError before the manager
    // is ready.
    static bool FirstSession();
    static void FirstSession(bool value);
    static bool TryGetFirstSession(bool& value);

    static std::string AppVersion();  // "AppVersion", the running version when absent
    static void AppVersion(const std::string& value);

    static bool IsGameUpdated() { return _isGameUpdated; }
    static void IsGameUpdated(bool value) { _isGameUpdated = value; }
    // The stored version before this run's update; absent unless IsGameUpdated.
    static const std::optional<std::string>& PreviousVersion() { return _previousVersion; }
    static void PreviousVersion(std::optional<std::string> value) { _previousVersion = std::move(value); }

    static void SaveManually();
    static void ResetForTests();

private:
    static inline bool _isFirstSession = false;
    static inline bool _isGameUpdated = false;
    static inline std::optional<std::string> _previousVersion;
};

}  // namespace OrvendellGames::GameUtilities::Models
