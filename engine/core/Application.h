#pragma once
// Application, device and screen information, settable by tests; focus, pause and quit signals.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8 };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    static inline std::string identifier = "com.pelliquinstudio.puzzle";
    static inline std::string version = "1.0.0";
    static inline std::string productName = "Pelliquin Puzzle";
    static inline std::string companyName = "Pelliquin Studio";
    static inline RuntimePlatform platform = RuntimePlatform::Android;
    static inline bool isEditor = false;
    static inline std::string persistentDataPath;
    static inline std::string streamingAssetsPath;
    static inline std::string dataPath;
    static inline int targetFrameRate = -1;
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // When false (tests, headless runs), OpenURL only records the address.
    static inline bool allowOpenUrlOnDesktop = false;

    static bool isMobilePlatform() {
        return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    }
    static bool isFocused() { return _focused; }
    static bool isPaused() { return _paused; }
    static bool isQuitting() { return _quitting; }

    // Delivered to every live component, then to the events below.
    static void SetFocus(bool focused);
    static void SetPause(bool paused);
    // OnApplicationQuit on every live component, then `quitting`; the owner of the world ends it.
    static void Quit();

    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls() { return _openedUrls; }

    // The link the app was launched with, then the last link it was opened through while running;
    // empty when none.
    static inline std::string absoluteURL;
    // Raised with the link each time the system opens the running app through one.
    static inline Event<std::string> deepLinkActivated;
    // What the system does when a link opens the running app: absoluteURL becomes the link, then
    // deepLinkActivated is raised with it. An empty link is refused with an error. Main thread.
    static void ActivateDeepLink(const std::string& url);

    static inline Event<bool> focusChanged;
    static inline Event<bool> pauseChanged;
    static inline Event<> quitting;

    static void Reset();

private:
    static inline bool _focused = true;
    static inline bool _paused = false;
    static inline bool _quitting = false;
    static inline std::vector<std::string> _openedUrls;
};

struct QualitySettings {
    static inline int vSyncCount = 1;
};

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

struct SystemInfo {
    static inline std::string deviceModel = "Simulated Phone";
    static inline std::string operatingSystem = "Android OS 14 / API-34";
    static inline DeviceType deviceType = DeviceType::Handheld;
    static inline std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
    // "tr_TR.UTF-8" -> "tr"; "C", "POSIX" and empty -> empty; old codes to current ones ("iw" -> "he").
    static std::string LanguageCodeFromLocaleName(std::string_view localeName);
    static std::string LanguageFromEnvironment();
    // The device's language as a language code ("en", "tr"), empty when unknown. On the desktop
    // it comes from LC_ALL, then LANG; tests set it.
    static inline std::string systemLanguage = LanguageFromEnvironment();
    static void Reset();
};

struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420;
    static inline Rect safeArea{0, 0, 1080, 1920};
    static void Reset() {
        width = 1080;
        height = 1920;
        dpi = 420;
        safeArea = {0, 0, 1080, 1920};
    }
};

}  // namespace Engine
