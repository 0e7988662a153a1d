// pelliquin: parses the command line, boots through the one boot, then runs frames.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/HardLevelStrategy.h"
#include "app/autoplay/SpecialLevelStrategy.h"
#include "app/boot/AnalyticsTrace.h"
#include "app/boot/Boot.h"
#include "app/boot/CommandLine.h"
#include "app/boot/StartupTrace.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "publisher/framework/DateTimeUtility.h"

using namespace Engine;

// Exit status: 2 for a bad command line, 1 when registering or booting fails or autoplay falls
// short, otherwise 0.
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

    // The clock is picked from the same options the boot gets, because the world needs it at
    // construction, before Start runs.
    World world(App::Boot::ClockFor(options));
    // Listing registers without starting, so no frame runs, and Stop still ends it.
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

    // Declared after the world, so it is destroyed before it.
    std::unique_ptr<App::Autoplay::AutoplayDriver> autoplay;
    if (line->Autoplay > 0)
        autoplay = std::make_unique<App::Autoplay::AutoplayDriver>(line->Autoplay, [](const std::string& text) {
            std::printf("pelliquin: %s\n", text.c_str());
        });
    // Without a positive level count there is no driver, and the chapter and hard-level counts are
    // ignored.
    if (autoplay && line->AutoplayChapters > 0)
        autoplay->AddScreenStrategy(std::make_shared<App::Autoplay::SpecialLevelStrategy>(line->AutoplayChapters));
    if (autoplay && line->AutoplayHardLevels > 0)
        autoplay->AddScreenStrategyFirst(std::make_shared<App::Autoplay::HardLevelStrategy>(line->AutoplayHardLevels));
    long frames = 0;
    // -1 means not seen yet; 0 is a real value, for a milestone already met before the first
    // frame.
    long sceneFrame = -1;
    long placedFrame = -1;
    // The run ends once the game is ready to play (its first level is placed), or, with autoplay,
    // once the levels asked for are played.
    auto over = [&] {
        // Each milestone is stored once, as the number of frames finished when it was first
        // noticed.
        if (sceneFrame < 0 && App::Boot::ReachedGameScene()) sceneFrame = frames;
        if (placedFrame < 0 && App::Boot::GameStarted()) placedFrame = frames;
        // With a driver, placing the first level is still recorded but does not end the run.
        return autoplay ? autoplay->Done() : placedFrame >= 0;
    };
    // The frame limit is tested first, so a limit of 0 runs nothing, and over() is skipped once
    // the limit or a quit stops the loop.
    while ((line->Frames < 0 || frames < line->Frames) && !Application::isQuitting() && !over()) {
        if (autoplay) autoplay->Tick();
        // A frame is 1 / targetFrameRate, which the start-up chain raises on the way.
        if (options.Fast) {
            App::Boot::StepFast(world);
        } else {
            world.RunFrame();
            // FastFrame() is in seconds: 1/60 becomes 16666 whole microseconds, slept after the
            // frame's own work.
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(App::Boot::FastFrame() * 1e6)));
        }
        ++frames;
    }
    // Catches a milestone met in the last frame. With a limit of 100 and the scene reached during
    // the 100th frame, the loop ends without calling over(), and this call records 100.
    over();
    if (sceneFrame >= 0)
        std::printf("pelliquin: the game scene was reached after %ld frames\n", sceneFrame);
    else
        std::printf("pelliquin: the game scene was not reached in %ld frames\n", frames);
    if (placedFrame >= 0)
        std::printf("pelliquin: Game-Ready: the first level was placed after %ld frames\n", placedFrame);
    else
        std::printf("pelliquin: no level was placed in %ld frames\n", frames);
    int status = 0;
    if (autoplay) {
        if (autoplay->Failed()) {
            std::printf("pelliquin: autoplay gave up after %d of %d levels: %s\n", autoplay->LevelsFinished(),
                        line->Autoplay, autoplay->Failure().c_str());
            status = 1;
        } else {
            std::printf("pelliquin: autoplay played %d of %d levels with %d actions\n", autoplay->LevelsFinished(),
                        line->Autoplay, autoplay->Actions());
            // A frame limit or a quit can stop autoplay without a failure; 3 of 5 levels played
            // still exits with 1.
            if (autoplay->LevelsFinished() < line->Autoplay) status = 1;
        }
    }
    // Taken before Quit, so it shows the packages as the run left them.
    std::printf("pelliquin: start-up trace\n%s", App::StartupTrace::Text().c_str());
    Application::Quit();
    // Printed after Quit and before Stop, so calls recorded while quitting are included.
    if (line->AnalyticsTrace) std::printf("pelliquin: analytics trace\n%s", App::AnalyticsTrace::Text().c_str());
    App::Boot::Stop();
    // The world is local to main and outlives Stop, so its clock can still be read; nanoseconds
    // times 1e-9 gives seconds.
    std::printf("pelliquin: ran %ld frames (%.2f s of game time), network time %s\n",
                frames, world.GetClock().UnscaledNanos() * 1e-9,
                OrvendellGames::Tinkwell::Utilities::DateTimeUtility::Synced() ? "synced" : "not synced");
    return status;
}
