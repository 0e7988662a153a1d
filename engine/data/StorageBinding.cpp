/*
 * Keeps one process-wide pair of event tokens, guarded by a mutex, that links the pause and quit
 * events to PlayerPrefs. Binding runs the unbind step first, so a repeated call leaves no
 * duplicate subscription. An empty token marks an event with nothing to remove.
 */
#include "engine/data/StorageBinding.h"

#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SettingsStore.h"

namespace Engine {
namespace {
struct Binding {
    std::mutex Mutex;
    EventToken Pause;
    EventToken Quit;
};
Binding& Current() {
    static Binding b;
    return b;
}
}  // namespace

void UnbindStorageFromApplication() {
    Binding& b = Current();
    std::lock_guard lock(b.Mutex);
    if (b.Pause) Application::pauseChanged.Remove(b.Pause);
    if (b.Quit) Application::quitting.Remove(b.Quit);
    b.Pause = {};
    b.Quit = {};
    SettingsStore::SetErrorSink({});
}

bool BindStorageToApplication(const std::string& persistentFolder) {
    // Must finish before the lock below, because it takes the same non-recursive mutex.
    UnbindStorageFromApplication();
    // Set before Open, so a failure to open already reaches the log.
    SettingsStore::SetErrorSink([](const std::string& error) { Log::Error(error); });
    bool opened = PlayerPrefs::Open(persistentFolder);
    Binding& b = Current();
    std::lock_guard lock(b.Mutex);
    b.Pause = Application::pauseChanged.Add([](bool paused) { PlayerPrefs::OnApplicationPause(paused); });
    b.Quit = Application::quitting.Add([] { PlayerPrefs::OnApplicationQuit(); });
    return opened;
}

}  // namespace Engine
