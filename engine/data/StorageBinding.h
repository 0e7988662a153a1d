#pragma once
// Wires the settings store to the application: PlayerPrefs opened in the persistent folder,
// committed on pause and on quit, and its errors sent to the engine log.
#include <string>

namespace Engine {

// Opens PlayerPrefs in the folder (false, logged, when it cannot) and subscribes the commits to
// Application::pauseChanged and Application::quitting; a second call replaces the first binding.
// Bind after the world exists: a new world resets the application's events.
bool BindStorageToApplication(const std::string& persistentFolder);
// Drops the subscriptions and the error sink; the store stays open.
void UnbindStorageFromApplication();

}  // namespace Engine
