// The Firebase analytics service's own cost per custom event with five parameters (one of each
// number kind and a string): the token lookup, the parameter conversion and the send pattern, on
// top of what the recording client stand-in costs for the same event. The goal: the service's part
// under 2 us per event. Compare BM_ServiceSendCustom with BM_ClientLogEventOnly.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/firebase/FirebaseAnalyticsService.h"
#include "publisher/framework/LogManager.h"

namespace {

using OrvendellGames::QuintrelModule::Quintrel;
using OrvendellGames::QuintrelModule::Services::Firebase::FirebaseAnalyticsService;
using OrvendellGames::Utilities::AnalyticsParameters;
using Platform::Sdk::FirebaseAnalytics;
using Platform::Sdk::Parameter;

const std::string kName = "level10_complete";  // a configured event

void Setup() {
    static const bool done = [] {
        Engine::Resources::SetRoot(std::string(PQ_SOURCE_ROOT) + "/assets");
        // The shipped level: debug lines are off in a release.
        OrvendellGames::Utilities::LogManager::SetGlobalLevel(OrvendellGames::Utilities::LogLevel::Error);
        if (!Quintrel::Config()) throw std::runtime_error("the shipped QuintrelConfig is missing");
        return true;
    }();
    (void)done;
    FirebaseAnalytics::Instance().Reset();
}

void BM_ServiceSendCustom(benchmark::State& state) {
    Setup();
    auto& service = FirebaseAnalyticsService::Instance();
    const AnalyticsParameters parameters{
        {"level", int32_t{10}}, {"score", uint64_t{123456789}}, {"ratio", 0.75f}, {"seconds", 12.5}, {"mode", "hard"}};
    for (auto _ : state) service.SendCustom(kName, parameters);
    state.SetItemsProcessed(state.iterations());
    if (FirebaseAnalytics::Instance().Events().size() != static_cast<size_t>(state.iterations()))
        state.SkipWithError("events went missing");
}
BENCHMARK(BM_ServiceSendCustom)->Iterations(100000);

// What the recording stand-in alone costs for the same event, already converted.
void BM_ClientLogEventOnly(benchmark::State& state) {
    Setup();
    auto& client = FirebaseAnalytics::Instance();
    const std::vector<Parameter> parameters{{"level", int64_t{10}}, {"score", int64_t{123456789}}, {"ratio", 0.75},
                                            {"seconds", 12.5}, {"mode", "hard"}};
    for (auto _ : state) client.LogEvent(kName, parameters);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClientLogEventOnly)->Iterations(100000);

}  // namespace

BENCHMARK_MAIN();
