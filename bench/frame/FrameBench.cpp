// One frame with 10,000 active components against a plain loop of the same virtual calls, and
// 10,000 routines resumed per frame. The frame's goal: at most 1.5 times the plain loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/frame/PlainObjects.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr int kCount = 10000;

class Empty : public Component {
    PQ_COMPONENT(Empty)
public:
    void Update() override { benchmark::ClobberMemory(); }
};


void BM_FrameUpdates(benchmark::State& state) {
    Log::StartCapture();
    World world;
    for (int i = 0; i < kCount; ++i) GameObject::Create("o")->AddComponent<Empty>();
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kCount);
    Log::StopCapture();
}
BENCHMARK(BM_FrameUpdates);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(MakePlain());
    for (auto _ : state)
        for (auto& o : objects) o->Update();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

class Host : public Component {
    PQ_COMPONENT(Host)
};

Routine Forever() {
    for (;;) co_await NextFrame{};
}

void BM_RoutinesResumed(benchmark::State& state) {
    Log::StartCapture();
    World world;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    for (int i = 0; i < kCount; ++i) StartRoutine(host, Forever());
    for (auto _ : state) world.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kCount);
    Log::StopCapture();
}
BENCHMARK(BM_RoutinesResumed);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Ratio of the frame to the plain loop, printed after the table.
    struct Reporter : benchmark::ConsoleReporter {
        double frame = 0, plain = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (auto& r : runs) {
                if (r.benchmark_name() == "BM_FrameUpdates") frame = r.GetAdjustedRealTime();
                if (r.benchmark_name() == "BM_PlainVirtualLoop") plain = r.GetAdjustedRealTime();
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.plain > 0)
        std::printf("frame / plain virtual loop = %.2f (goal: at most 1.5)\n", reporter.frame / reporter.plain);
    benchmark::Shutdown();
    return 0;
}
