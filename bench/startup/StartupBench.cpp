// The whole start-up chain, from a fresh world through the one boot, the splash and every module
// step to the game scene, with every stand-in answering at once, on the simulated clock: the wall
// time of one run (goal: under 50 ms) and, as the counter "frames", the frames it takes.
//
// Each run is a fresh child process, as a launch is: the modules keep process-wide state (their
// registrations among it), so a second boot in one process would not start the same way.
// The persistent data folder is on a RAM-backed folder when there is one (/dev/shm), so the run
// measures the chain rather than the disk's flush latency (a first launch commits the settings
// store and the encrypted stores with fsync); PQ_BENCH_DATA names another parent folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/boot/Boot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

// Simulation files that leave every stand-in on its default answer (at once, on the main thread),
// but for those that would otherwise wait for a player or the network.
fs::path WriteSimulation(const fs::path& root) {
    const fs::path simulation = root / "Simulation";
    fs::create_directories(simulation / "http");  // web requests stay on the loopback server
    fs::copy_file(fs::path(PQ_SOURCE_ROOT) / "assets/Simulation/Usercentrics.json", simulation / "Usercentrics.json",
                  fs::copy_options::overwrite_existing);
    std::ofstream(simulation / "Ads.json") << R"({"mediation": "applovin", "showRewardedVideoAfterLoad": false})";
    // A closed port: the time query is refused at once.
    std::ofstream(simulation / "NetworkTime.json") << R"({"host": "127.0.0.1", "port": 9, "receiveTimeoutSeconds": 0.2})";
    return simulation;
}

struct Run {
    double Seconds = 0;
    long Frames = 0;
    bool Reached = false;
};

constexpr long kFrameBound = 5000;

// In the child: boot and step fast frames until the game scene is reached.
Run RunChain(const App::Boot::Options& options) {
    Engine::Log::StartCapture();  // the modules log; kept off the terminal
    Run run;
    const auto start = std::chrono::steady_clock::now();
    Engine::World world(App::Boot::ClockFor(options));
    if (!App::Boot::Start(world, options).Ok()) return run;
    while (!App::Boot::ReachedGameScene() && run.Frames < kFrameBound) {
        App::Boot::StepFast(world);
        ++run.Frames;
    }
    run.Reached = App::Boot::ReachedGameScene();
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// One run in a child process of its own; its result comes back through a pipe.
bool RunInChild(const App::Boot::Options& options, Run& run) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(pipeFds[0]);
        const Run result = RunChain(options);
        const ssize_t written = ::write(pipeFds[1], &result, sizeof result);
        ::_exit(written == static_cast<ssize_t>(sizeof result) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    const ssize_t got = ::read(pipeFds[0], &run, sizeof run);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got == static_cast<ssize_t>(sizeof run) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path DataParent() {
    if (const char* chosen = std::getenv("PQ_BENCH_DATA"); chosen && *chosen) return chosen;
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}

void BM_StartupChainToGameScene(benchmark::State& state) {
    const fs::path root = DataParent() / ("pq_bench_startup_" + std::to_string(::getpid()));
    state.SetLabel("data in " + DataParent().string());
    fs::remove_all(root);
    App::Boot::Options options;
    options.SimulationDir = WriteSimulation(root).string();
    options.AssetsDir = std::string(PQ_SOURCE_ROOT) + "/assets";
    options.DataDir = (root / "data").string();
    options.Fast = true;
    Run run;
    for (auto _ : state) {
        fs::remove_all(root / "data");  // no stored data: a first launch
        if (!RunInChild(options, run) || !run.Reached) {
            state.SkipWithError("the game scene was not reached");
            break;
        }
        state.SetIterationTime(run.Seconds);
    }
    state.counters["frames"] = static_cast<double>(run.Frames);
    fs::remove_all(root);
}
BENCHMARK(BM_StartupChainToGameScene)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
