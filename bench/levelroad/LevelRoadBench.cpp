// The level road on the simulated clock, in a game booted once as `pelliquin --fast` boots it
// (the shipped content and simulation, data on /dev/shm unless PQ_BENCH_DATA names a folder):
//  - BM_AutoplayOneLevel: the level flow loads the next shipped level by address, places and
//    starts it, and the autoplay driver plays it through its finish, frame after frame of
//    1 / targetFrameRate (goal: under 1% of the game time the level takes, its end screens
//    included: about 830 frames, 6.9 s, so under 69 ms). Counters: the frames and the autoplay
//    actions a level took.
//  - BM_GameSceneFrame: one frame of the game scene with a level placed and nothing happening
//    (goal: under 83 us, 1% of the 120 Hz budget), the HUD and every side mode's objects included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/autoplay/AutoplayDriver.h"
#include "app/boot/Boot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"

namespace {

namespace fs = std::filesystem;

// The booted game, made once for the whole program.
struct Game {
    std::unique_ptr<Engine::World> world;
    fs::path data;
    bool ready = false;

    Game() {
        Engine::Log::StartCapture();  // the game and the modules log; kept off the terminal
        const char* parent = std::getenv("PQ_BENCH_DATA");
        data = fs::path(parent && *parent ? parent : (fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().c_str())) /
               ("pq_bench_levelroad_" + std::to_string(::getpid()));
        fs::remove_all(data);
        App::Boot::Options options;
        options.DataDir = data.string();
        options.AssetsDir = (fs::path(PQ_SOURCE_ROOT) / "assets").string();
        options.Fast = true;
        world = std::make_unique<Engine::World>(App::Boot::ClockFor(options));
        if (!App::Boot::Start(*world, options).Ok()) return;
        for (int frame = 0; frame < 6000 && !App::Boot::GameStarted(); ++frame) App::Boot::StepFast(*world);
        ready = App::Boot::GameStarted();
    }
    ~Game() {
        App::Boot::Stop();
        world.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    PelliquinStudio::Scripts::LevelManager* Levels() const {
        auto* hub = PelliquinStudio::Scripts::GameManager::Instance();
        return hub ? hub->LevelManager.Get() : nullptr;
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_AutoplayOneLevel(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.ready) {
        state.SkipWithError("the game did not place its first level");
        return;
    }
    // The first level is placed already; the driver reaches every later one through the level end
    // of the one before, pressing its screens' controls.
    long frames = 0, actions = 0, levels = 0;
    for (auto _ : state) {
        App::Autoplay::AutoplayDriver driver(1, [](const std::string&) {});
        while (!driver.Done()) {
            driver.Tick();
            game.world->Step(App::Boot::FastFrame());
            ++frames;
        }
        if (driver.Failed()) {
            state.SkipWithError(driver.Failure().c_str());
            break;
        }
        actions += driver.Actions();
        ++levels;
    }
    if (levels > 0) {
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(levels);
        state.counters["actions"] = static_cast<double>(actions) / static_cast<double>(levels);
    }
}
BENCHMARK(BM_AutoplayOneLevel)->Unit(benchmark::kMillisecond);

void BM_GameSceneFrame(benchmark::State& state) {
    Game& game = TheGame();
    if (!game.ready) {
        state.SkipWithError("the game did not place its first level");
        return;
    }
    // A level in play: the last one the autoplay left finished is replaced by the next.
    auto* hub = PelliquinStudio::Scripts::GameManager::Instance();
    auto* level = PelliquinStudio::Scripts::LevelManager::PlacedLevel(hub);
    if (!level || level->IsLevelCompleted()) {
        // The level end runs its course, then the player goes on.
        game.world->Advance(5.0, App::Boot::FastFrame());
        game.Levels()->ContinueToNextLevel();
        for (int frame = 0; frame < 600; ++frame) {
            game.world->Step(App::Boot::FastFrame());
            level = PelliquinStudio::Scripts::LevelManager::PlacedLevel(hub);
            if (level && !level->IsLevelCompleted()) break;
        }
    }
    for (auto _ : state) game.world->Step(App::Boot::FastFrame());
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
