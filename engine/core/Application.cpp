#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

extern char** environ;

namespace Engine {

void Application::SetFocus(bool focused) {
    _focused = focused;
    if (World* w = World::Current()) w->BroadcastFocus(focused);
    focusChanged.Raise(focused);
}

void Application::SetPause(bool paused) {
    _paused = paused;
    if (World* w = World::Current()) w->BroadcastPause(paused);
    pauseChanged.Raise(paused);
}

void Application::Quit() {
    if (_quitting) return;
    _quitting = true;
    if (World* w = World::Current()) w->BroadcastQuit();
    quitting.Raise();
}

void Application::OpenURL(const std::string& url) {
    _openedUrls.push_back(url);
    if (!allowOpenUrlOnDesktop) return;
    // The address goes as one argument to the desktop opener; no shell sees it.
    if (url.empty() || url[0] == '-') {
        Log::Error("OpenURL: refusing an address that starts with '-' or is empty");
        return;
    }
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        Log::Warning("OpenURL: no desktop opener is available");
}

void Application::Reset() {
    identifier = "com.pelliquinstudio.puzzle";
    version = "1.0.0";
    productName = "Pelliquin Puzzle";
    companyName = "Pelliquin Studio";
    platform = RuntimePlatform::Android;
    isEditor = false;
    targetFrameRate = -1;
    internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    allowOpenUrlOnDesktop = false;
    _focused = true;
    _paused = false;
    _quitting = false;
    _openedUrls.clear();
    focusChanged.Clear();
    pauseChanged.Clear();
    quitting.Clear();
}

void SystemInfo::Reset() {
    deviceModel = "Simulated Phone";
    operatingSystem = "Android OS 14 / API-34";
    deviceType = DeviceType::Handheld;
    deviceUniqueIdentifier = "00000000000000000000000000000000";
}

}  // namespace Engine
