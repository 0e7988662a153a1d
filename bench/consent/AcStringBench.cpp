// Reading a Google Additional Consent string on the consent-update road: the parse into the
// provider list, and the disclosed ids that are not consented (the debug line), for strings
// that consent to and disclose every id from 1 to n.
#include <benchmark/benchmark.h>

#include <string>

#include "publisher/consent/AcString.h"

namespace {

using OrvendellGames::DataUsageConsent::AcString;

std::string Ids(int count) {
    std::string ids;
    for (int id = 1; id <= count; ++id) ids += (id > 1 ? "." : "") + std::to_string(id);
    return ids;
}

std::string Text(int count) { return "2~" + Ids(count) + "~dv." + Ids(count); }

void BM_Parse(benchmark::State& state) {
    const std::string text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AcString parsed;
        if (!AcString::Parse(text, parsed)) state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(state.range(0));
}

void BM_DisclosedNotConsented(benchmark::State& state) {
    AcString parsed;
    AcString::Parse(Text(static_cast<int>(state.range(0))), parsed);
    for (auto _ : state) benchmark::DoNotOptimize(parsed.DisclosedNotConsented());
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_Parse)->RangeMultiplier(4)->Range(2'500, 40'000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DisclosedNotConsented)
    ->RangeMultiplier(4)
    ->Range(2'500, 40'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
