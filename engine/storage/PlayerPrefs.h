#pragma once
// The game's settings store: int, float and string values by key. A static facade over one
// SettingsStore (see there for durability and thread-safety).
//
// Until Open, the facade works on a store in memory only, so tests and code that runs before
// the persistent folder is known do not crash; nothing of it reaches a file, and Open and
// Close drop it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    static constexpr std::string_view FileName = "playerprefs.db";

    PlayerPrefs() = delete;

    // Opens or creates "<folder>/playerprefs.db" (creating the folder when missing) in place
    // of the current store, which is committed first. On failure the reason is logged, the
    // current store stays in use and the answer is false.
    static bool Open(const std::filesystem::path& folder);
    // Commits and goes back to an empty store in memory.
    static void Close();
    // True while a store on a file is in use.
    static bool IsOpen();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits the changes made since the last commit; false (logged) when that fails, and false
    // (not logged) before Open, as the store in memory persists nothing.
    static bool Save();

    // Called by the engine on the application's pause and quit: commits when pausing and
    // when quitting.
    static void OnApplicationPause(bool paused);
    static void OnApplicationQuit();
};

}  // namespace Engine
