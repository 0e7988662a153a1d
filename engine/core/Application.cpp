/*
 * Holds app and device state in static fields and passes focus, pause, quit and link events on.
 * The focus, pause and quit methods store the new flag, then tell the current world's components,
 * then raise the event, so a handler that reads the state back sees the new value. With no current
 * world only the event is raised. The two Reset methods put the fields they name back to their
 * defaults, and the language helpers turn a locale name into a short code.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>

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
    // The flag goes up before the broadcast, so a handler that calls Quit again returns here
    // instead of looping. Only Reset lowers it.
    if (_quitting) return;
    _quitting = true;
    if (World* w = World::Current()) w->BroadcastQuit();
    quitting.Raise();
}

void Application::OpenURL(const std::string& url) {
    _openedUrls.push_back(url);
    // The address is recorded by now, so OpenedUrls also lists those refused below or never sent
    // to the desktop.
    if (!allowOpenUrlOnDesktop) return;
    // The address goes as one argument to the desktop opener; no shell sees it.
    if (url.empty() || url[0] == '-') {
        // A leading dash would make the opener read the address as an option.
        Log::Error("OpenURL: refusing an address that starts with '-' or is empty");
        return;
    }
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        Log::Warning("OpenURL: no desktop opener is available");
}

void Application::ActivateDeepLink(const std::string& url) {
    if (url.empty()) {
        Log::Error("ActivateDeepLink: refusing an empty link");
        return;
    }
    absoluteURL = url;
    deepLinkActivated.Raise(url);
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
    absoluteURL.clear();
    deepLinkActivated.Clear();
    focusChanged.Clear();
    pauseChanged.Clear();
    quitting.Clear();
}

void SystemInfo::Reset() {
    deviceModel = "Simulated Phone";
    operatingSystem = "Android OS 14 / API-34";
    deviceType = DeviceType::Handheld;
    deviceUniqueIdentifier = "00000000000000000000000000000000";
    systemLanguage = LanguageFromEnvironment();
}

std::string SystemInfo::LanguageCodeFromLocaleName(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    std::string code;
    for (char c : localeName) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        // A digit or other sign before the first separator rejects the whole name. The cast
        // matters because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "C.UTF-8" stops at the dot with "c", one letter, and so gives empty.
    if (code.size() < 2 || code.size() > 3) return {};  // also "C" and "POSIX"
    if (code == "iw") return "he";
    if (code == "in") return "id";
    if (code == "ji") return "yi";
    if (code == "nb" || code == "nn") return "no";
    return code;
}

std::string SystemInfo::LanguageFromEnvironment() {
    // An empty variable counts as unset, as for the C library.
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set decides, even when it yields nothing: LC_ALL=C returns
        // empty without a look at LANG.
        if (value && *value) return LanguageCodeFromLocaleName(value);
    }
    return {};
}

}  // namespace Engine
