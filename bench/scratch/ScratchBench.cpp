// Keeping the erased fraction incrementally against recounting the whole mask after every
// stamp: a 64 px soft brush swept across a 1024 x 1024 mask.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/scratch/ScratchSurface.h"

namespace {

constexpr int kSide = 1024;
constexpr int kBrush = 64;

// Rows of stamps 16 px apart, left to right and back, covering the mask and its edges.
std::vector<std::pair<float, float>> SweepPath() {
    std::vector<std::pair<float, float>> path;
    bool forward = true;
    for (int y = 0; y <= kSide; y += 16, forward = !forward)
        for (int i = 0; i <= kSide; i += 16)
            path.emplace_back(static_cast<float>(forward ? i : kSide - i), y);
    return path;
}

// The recount is given the same 16-byte blocks as the stamp, so that both loops vectorise
// and the comparison is of work done, not of code generation.
double Recount(const Engine::ScratchSurface& surface) {
    const auto mask = surface.Mask();
    uint64_t sum = 0;
    size_t i = 0;
    for (; i + 16 <= mask.size(); i += 16) {
        uint16_t block = 0;
        for (size_t j = 0; j < 16; ++j) block = static_cast<uint16_t>(block + mask[i + j]);
        sum += block;
    }
    for (; i < mask.size(); ++i) sum += mask[i];
    return static_cast<double>(sum) / (255.0 * static_cast<double>(mask.size()));
}

void BM_StampThenIncrementalFraction(benchmark::State& state) {
    Engine::ScratchSurface surface(kSide, kSide);
    surface.SetBrush(Engine::ScratchBrush::SoftRound(kBrush));
    const auto path = SweepPath();
    size_t i = 0;
    for (auto _ : state) {
        const auto [x, y] = path[i++ % path.size()];
        surface.Stamp(x, y);
        benchmark::DoNotOptimize(surface.ErasedFraction());
    }
    if (surface.ErasedFraction() != Recount(surface)) state.SkipWithError("incremental fraction drifted");
    state.SetItemsProcessed(state.iterations());
}

void BM_StampThenFullRecount(benchmark::State& state) {
    Engine::ScratchSurface surface(kSide, kSide);
    surface.SetBrush(Engine::ScratchBrush::SoftRound(kBrush));
    const auto path = SweepPath();
    size_t i = 0;
    bool identical = true;
    for (auto _ : state) {
        const auto [x, y] = path[i++ % path.size()];
        surface.Stamp(x, y);
        const double recounted = Recount(surface);
        benchmark::DoNotOptimize(recounted);
        identical &= recounted == surface.ErasedFraction();
    }
    if (!identical) state.SkipWithError("incremental fraction differs from the recount");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StampThenIncrementalFraction);
BENCHMARK(BM_StampThenFullRecount);

}  // namespace

BENCHMARK_MAIN();
