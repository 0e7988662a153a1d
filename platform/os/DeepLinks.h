#pragma once
// The links the system opens the app through: the launch link (Engine::Application::absoluteURL)
// and links that open the running app later (Application::ActivateDeepLink, which raises
// deepLinkActivated), set by tests and by the desktop build's simulation file.
//
// Simulation file "DeepLinks.json" (every member optional; anything else is an error):
//   {"launchUrl": "pelliquin://start",
//    "activations": [{"url": "pelliquin://level/3", "seconds": 5}]}
// The launch link is set at once; each activation opens the app `seconds` (>= 0) of the world's
// unscaled clock after the load. Main thread.
#include <string>

namespace Platform::Os {

class DeepLinks {
public:
    static constexpr const char* kClientName = "DeepLinks";

    DeepLinks() = delete;

    // The link the app is launched with; empty: none.
    static void SetLaunchUrl(std::string url);
    // Opens the running app through `url` after `seconds` of the current world's unscaled clock
    // (0: at the next frame). Refused with an error without a world, a link, or with a negative delay.
    static bool ActivateAfter(std::string url, double seconds);
    // Activations still to come.
    static int Pending();

    // No launch link and no pending activation.
    static void Reset();
    // Loads "<folder>/DeepLinks.json" when it exists; a bad file is logged, changes nothing and
    // returns false.
    static bool LoadSimulation(const std::string& folder);
    static bool LoadSimulationText(const std::string& text, std::string& error);
    // Makes the stand-in known to the StandInRegistry (reset and simulation file).
    static void Register();
};

}  // namespace Platform::Os
