#pragma once
// The one boot of the executable, the end-to-end tests and the boot benchmark: content paths,
// settings store, debug panel, every component type, asset type and sorting layer, the
// stand-ins and their simulation files, and every load-time hook, registered explicitly and in
// phase order (a static self-registration would be dropped by the linker).
//
//     World world(Boot::ClockFor(options));
//     Boot::Result booted = Boot::Start(world, options);
//     if (!booted.Ok()) { ... booted.Error ... }
//     while (...) world.Step(dt);
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/World.h"

namespace App {

class Boot {
public:
    Boot() = delete;

    struct Options {
        std::string DataDir;        // persistent data; empty: ~/.local/share/pelliquin
        std::string SimulationDir;  // the stand-ins' answers; empty: <assets>/Simulation
        std::string AssetsDir;      // shipped content; empty: the engine's assets root
        // The desktop build runs as the Android target unless told otherwise, so the Android
        // branches run; it is never the editor.
        Engine::RuntimePlatform Platform = Engine::RuntimePlatform::Android;
        bool Fast = false;  // simulated clock: frames back to back
        bool ShowAdPlacements = false;  // levels show their in-level ad placement instead of hiding it
    };

    // What the boot made known; one list, so the executable and the tests can be compared.
    struct Registrations {
        std::vector<Engine::RegisteredHook> Hooks;  // in run order
        std::vector<std::string> ComponentTypes;    // sorted
        std::vector<std::string> AssetTypes;        // sorted
        std::vector<std::string> SortingLayers;     // in draw order
        std::vector<std::string> StandIns;          // in the order they joined
        bool operator==(const Registrations&) const = default;
        // One line per entry: "hook BeforeAnything DateTimeUtility.Start", "component Camera", ...
        std::vector<std::string> Lines() const;
    };

    struct Result {
        std::string Error;                  // the boot could not go on: nothing ran
        std::vector<std::string> Problems;  // bad settings: reported, the defaults kept
        bool Ok() const { return Error.empty(); }
    };

    // The splash.
    static constexpr int kBootScene = 0;
    static constexpr const char* kBootSceneName = "Splash";
    static constexpr int kFrameRate = 60;
    // The game scene, at the index the start-up configuration names (this one as shipped).
    static constexpr int kGameScene = 1;
    static constexpr const char* kGameSceneName = "Game";
    // What the game's connection probe fetches from the loopback server (<simulation>/http/).
    static constexpr const char* kConnectionProbePath = "/status.json";
    // The game scene's hub has initialized its managers ("Game-Ready").
    static bool ReachedGameScene();
    // The game scene's level flow has placed its first level: the game is ready to play.
    static bool GameStarted();

    static Engine::ClockMode ClockFor(const Options& options) {
        return options.Fast ? Engine::ClockMode::Simulated : Engine::ClockMode::Real;
    }
    static std::string DefaultDataDir();

    // Everything before the first scene, without running a hook. The world must be current.
    static Result Register(Engine::World& world, const Options& options);
    // Register, then the load-time hooks and the boot scene.
    static Result Start(Engine::World& world, const Options& options);
    // What is registered now.
    static Registrations Registered();

    // The loopback HTTP server that answers the modules' web requests from <simulation>/http/:
    // "http://127.0.0.1:<port>", or empty when that folder is missing. Modules' simulation settings
    // name their addresses below it.
    static std::string LocalBaseUrl();
    // One frame of a --fast run. The simulated clock would run far ahead of any server, so that
    // every request timed out; while a web request, a stand-in's worker answer or a background job
    // (a store decrypting) is in flight the frame first waits for it, up to kFastWaitSeconds of
    // real time, as a device's network, outside clients and processor keep pace with its clock.
    static void StepFast(Engine::World& world, double dt);
    // The same with a frame of FastFrame() seconds.
    static void StepFast(Engine::World& world) { StepFast(world, FastFrame()); }
    // A --fast frame in game time: 1 / Application::targetFrameRate (the start-up chain sets it,
    // 120 as shipped), or 1 / kFrameRate while no rate is set.
    static double FastFrame() {
        const int rate = Engine::Application::targetFrameRate;
        return 1.0 / (rate > 0 ? rate : kFrameRate);
    }
    static constexpr double kFastWaitSeconds = 0.05;

    // Stops the loopback servers the boot started; before the world ends. Harmless twice.
    static void Stop();
};

}  // namespace App
