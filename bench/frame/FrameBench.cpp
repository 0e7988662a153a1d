// One frame of active components against a plain loop of the same virtual calls, at 10,000 and
// 100,000 components, and 10,000 routines resumed per frame. The frame's goal: at most twice the
// plain loop at either count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame/PlainObjects.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr int kRoutines = 10000;

class Empty : public Component {
    PQ_COMPONENT(Empty)
public:
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_FrameUpdates(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Log::StartCapture();
    World world;
    for (int i = 0; i < count; ++i) GameObject::Create("o")->AddComponent<Empty>();
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
    state.SetItemsProcessed(state.iterations() * count);
    Log::StopCapture();
}
BENCHMARK(BM_FrameUpdates)->Arg(10000)->Arg(100000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(MakePlain());
    for (auto _ : state)
        for (auto& o : objects) o->Update();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000)->Arg(100000);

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
    for (int i = 0; i < kRoutines; ++i) StartRoutine(host, Forever());
    for (auto _ : state) world.Step(0.016);
    state.SetItemsProcessed(state.iterations() * kRoutines);
    Log::StopCapture();
}
BENCHMARK(BM_RoutinesResumed);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Ratio of the frame to the plain loop per component count, printed after the table.
    struct Reporter : benchmark::ConsoleReporter {
        std::map<std::string, std::pair<double, double>> byCount;  // count -> (frame, plain)
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (auto& r : runs) {
                // With repetitions the median, reported after the single runs, is the one kept.
                if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
                const std::string& family = r.run_name.function_name;
                if (family == "BM_FrameUpdates") byCount[r.run_name.args].first = r.GetAdjustedRealTime();
                if (family == "BM_PlainVirtualLoop") byCount[r.run_name.args].second = r.GetAdjustedRealTime();
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [count, times] : reporter.byCount)
        if (times.first > 0 && times.second > 0)
            std::printf("%s components: frame / plain virtual loop = %.2f (goal: at most 2)\n", count.c_str(),
                        times.first / times.second);
    benchmark::Shutdown();
    return 0;
}
