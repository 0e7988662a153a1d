// pelliquin: boots the engine, runs the load hooks and the first scene, then runs frames.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>
#include <thread>

#include "app/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/data/StorageBinding.h"
#include "engine/input/Input.h"
#include "engine/media/MediaRegistration.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/RuntimeServices.h"

using namespace Engine;

namespace {

const char* kUsage =
    "usage: pelliquin [--frames N] [--fast] [--data DIR]\n"
    "  --frames N  run N frames and exit (default: run until quit)\n"
    "  --fast      simulated clock: frames run back to back\n"
    "  --data DIR  persistent data folder (default: ~/.local/share/pelliquin)\n";

// The desktop build asks the time server named in assets/Simulation/NetworkTime.json.
void ConfigureNetworkTime() {
    Platform::Net::SntpSettings settings;
    settings.Host = "127.0.0.1";
    std::ifstream in(Resources::Root() / "Simulation" / "NetworkTime.json");
    if (in) {
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object()) {
            settings.Host = doc.value("host", settings.Host);
            settings.Port = static_cast<uint16_t>(doc.value("port", static_cast<int>(settings.Port)));
            settings.ReceiveTimeoutSeconds = doc.value("receiveTimeoutSeconds", settings.ReceiveTimeoutSeconds);
        } else {
            Log::Error("Simulation/NetworkTime.json is not a JSON object; using the defaults");
        }
    }
    OrvendellGames::Tinkwell::Utilities::DateTimeUtility::SetServer(settings);
}

std::string DefaultDataDir() {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/pelliquin";
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "pelliquin: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::printf("%s", kUsage);
        return 0;
    }

    World world(options->fast ? ClockMode::Simulated : ClockMode::Real);
    Application::platform = RuntimePlatform::LinuxPlayer;
    Application::version = PQ_VERSION;
    Application::persistentDataPath = options->dataDir.empty() ? DefaultDataDir() : options->dataDir;
    Application::targetFrameRate = 60;
    if (!BindStorageToApplication(Application::persistentDataPath)) {
        std::fprintf(stderr, "pelliquin: cannot open the settings store in %s\n", Application::persistentDataPath.c_str());
        return 1;
    }
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterMediaComponents();
    RegisterMediaAssetTypes();

    ConfigureNetworkTime();
    OrvendellGames::Tinkwell::Utilities::DateTimeUtility::RegisterHooks();
    OrvendellGames::Tinkwell::Managers::RuntimeServices::RegisterHooks();
    OrvendellGames::Tinkwell::Managers::GlobalEventsManager::SetBackKeySource(
        [] { return Input::GetKeyDown(KeyCode::Escape); });

    world.RegisterScene(0, "Boot", [] { GameObject::Create("Boot"); });
    world.Boot(0);
    std::printf("pelliquin %s: engine booted, scene '%s' loaded (%s clock, data in %s)\n", PQ_VERSION,
                world.ActiveScene().name.c_str(), options->fast ? "simulated" : "real",
                Application::persistentDataPath.c_str());

    const double dt = 1.0 / Application::targetFrameRate;
    long frames = 0;
    while ((options->frames < 0 || frames < options->frames) && !Application::isQuitting()) {
        if (options->fast) {
            world.Step(dt);
        } else {
            world.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(dt * 1e6)));
        }
        ++frames;
    }
    Application::Quit();
    std::printf("pelliquin: ran %ld frames (%.2f s of game time); no game content is built yet\n", frames,
                world.GetClock().UnscaledNanos() * 1e-9);
    return 0;
}
