/*
 * Gives the whole process one current settings store behind static calls. A call takes a shared
 * pointer to it under the mutex and then works without that lock. Open and Close swap in another
 * store and save the one swapped out, copying no values across. The pointer is never null, so the
 * calls use it unchecked.
 */
#include "engine/storage/PlayerPrefs.h"

#include <memory>
#include <mutex>

#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"

namespace Engine {
namespace {

struct Current {
    std::mutex Mutex;
    std::shared_ptr<SettingsStore> Store = std::make_shared<SettingsStore>();
};

Current& State() {
    static Current state;
    return state;
}

// A copy, so that a call from another thread keeps its store alive across a concurrent Close.
std::shared_ptr<SettingsStore> Store() {
    std::lock_guard lock(State().Mutex);
    return State().Store;
}

std::shared_ptr<SettingsStore> Replace(std::shared_ptr<SettingsStore> next) {
    std::lock_guard lock(State().Mutex);
    // Hands the old store back so that the caller can save it after the lock is gone.
    std::swap(State().Store, next);
    return next;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& folder) {
    Store()->Save();
    Files::Result created = Files::CreateDirectories(folder);
    if (!created) {
        SettingsStore::ReportError("cannot open the settings store: " + created.Error);
        return false;
    }
    std::shared_ptr<SettingsStore> next = SettingsStore::Open(folder / FileName);
    if (!next) return false;
    // Saved once more, as other threads may have changed the old store since the first Save.
    Replace(std::move(next))->Save();
    return true;
}

void PlayerPrefs::Close() {
    // Swapped before saving, so calls made during the save already reach the new store.
    Replace(std::make_shared<SettingsStore>())->Save();
}

bool PlayerPrefs::IsOpen() {
    return Store()->IsPersistent();
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store()->GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Store()->SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store()->GetFloat(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store()->SetFloat(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store()->GetString(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store()->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store()->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store()->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Store()->DeleteAll();
}

bool PlayerPrefs::Save() {
    return Store()->Save();
}

void PlayerPrefs::OnApplicationPause(bool paused) {
    // A paused mobile app may be ended without a quit call, so this can be the last chance to
    // save.
    if (paused) Store()->Save();
}

void PlayerPrefs::OnApplicationQuit() {
    Store()->Save();
}

}  // namespace Engine
