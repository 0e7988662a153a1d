// pelliquin: parses the command line, boots through the one boot, then runs frames.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/boot/AnalyticsTrace.h"
#include "app/boot/Boot.h"
#include "app/boot/CommandLine.h"
#include "app/boot/StartupTrace.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "publisher/framework/DateTimeUtility.h"

using namespace Engine;

int main(int argc, char** argv) {
    std::string error;
    auto line = App::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::fprintf(stderr, "pelliquin: %s\n%s", error.c_str(), App::CommandLine::Usage());
        return 2;
    }
    if (line->Help) {
        std::printf("%s", App::CommandLine::Usage());
        return 0;
    }
    const App::Boot::Options& options = line->BootOptions;

    World world(App::Boot::ClockFor(options));
    if (line->ListRegistrations) {
        App::Boot::Result registered = App::Boot::Register(world, options);
        if (!registered.Ok()) {
            std::fprintf(stderr, "pelliquin: %s\n", registered.Error.c_str());
            return 1;
        }
        for (const std::string& entry : App::Boot::Registered().Lines()) std::printf("%s\n", entry.c_str());
        App::Boot::Stop();
        return 0;
    }
    App::Boot::Result booted = App::Boot::Start(world, options);
    if (!booted.Ok()) {
        std::fprintf(stderr, "pelliquin: %s\n", booted.Error.c_str());
        return 1;
    }
    // Bad simulation files are already in the log, and their defaults are in use.
    std::printf("pelliquin %s: engine booted as %s, scene '%s' loaded (%s clock, data in %s)\n",
                Application::version.c_str(),
                Application::platform == RuntimePlatform::IPhonePlayer ? "iOS" : "Android",
                world.ActiveScene().name.c_str(), options.Fast ? "simulated" : "real",
                Application::persistentDataPath.c_str());
    if (const std::string local = App::Boot::LocalBaseUrl(); !local.empty())
        std::printf("pelliquin: web requests are answered from the simulation folder at %s\n", local.c_str());

    const double dt = 1.0 / Application::targetFrameRate;
    long frames = 0;
    long sceneFrame = -1;
    long startFrame = -1;
    // The run ends once the game is ready to play: its loading bar has raised the start of the game.
    auto over = [&] {
        if (sceneFrame < 0 && App::Boot::ReachedGameScene()) sceneFrame = frames;
        if (startFrame < 0 && App::Boot::GameStarted()) startFrame = frames;
        return startFrame >= 0;
    };
    while ((line->Frames < 0 || frames < line->Frames) && !Application::isQuitting() && !over()) {
        if (options.Fast) {
            App::Boot::StepFast(world, dt);
        } else {
            world.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(dt * 1e6)));
        }
        ++frames;
    }
    over();
    if (sceneFrame >= 0)
        std::printf("pelliquin: the game scene was reached after %ld frames\n", sceneFrame);
    else
        std::printf("pelliquin: the game scene was not reached in %ld frames\n", frames);
    if (startFrame >= 0)
        std::printf("pelliquin: Game-Ready: the game started after %ld frames\n", startFrame);
    else
        std::printf("pelliquin: the game did not start in %ld frames\n", frames);
    std::printf("pelliquin: start-up trace\n%s", App::StartupTrace::Text().c_str());
    Application::Quit();
    if (line->AnalyticsTrace) std::printf("pelliquin: analytics trace\n%s", App::AnalyticsTrace::Text().c_str());
    App::Boot::Stop();
    std::printf("pelliquin: ran %ld frames (%.2f s of game time), network time %s\n",
                frames, world.GetClock().UnscaledNanos() * 1e-9,
                OrvendellGames::Tinkwell::Utilities::DateTimeUtility::Synced() ? "synced" : "not synced");
    return 0;
}
