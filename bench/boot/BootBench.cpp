// From a fresh world to the end of the boot scene's first frame, through the one boot with every
// hook registered: content paths, settings store, types, stand-ins and their simulation files,
// the load-time hooks, the scene. The shipped simulation files are read each time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/boot/Boot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

void BM_BootToFirstFrame(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("pq_bench_boot_" + std::to_string(::getpid()));
    App::Boot::Options options;
    options.DataDir = data.string();
    options.AssetsDir = std::string(PQ_SOURCE_ROOT) + "/assets";
    options.Fast = true;
    // The hooks log; captured and dropped so the terminal is not the measure.
    Engine::Log::StartCapture();
    for (auto _ : state) {
        Engine::World world(App::Boot::ClockFor(options));
        const App::Boot::Result result = App::Boot::Start(world, options);
        if (!result.Ok()) {
            state.SkipWithError(result.Error.c_str());
            break;
        }
        world.Step(1.0 / App::Boot::kFrameRate);
        benchmark::DoNotOptimize(world.ActiveScene());
        Engine::Log::ClearCaptured();
    }
    Engine::Log::StopCapture();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_BootToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
