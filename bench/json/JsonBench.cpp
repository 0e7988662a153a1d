// Reading one large JSON object into a record: ours (key order kept) against nlohmann's unordered
// parse plus binding the same record by hand. The goal is within 1.5x at 100,000 keys.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/data/JsonDocument.h"

namespace {

struct Scores {
    int32_t version = 0;
    Engine::Dictionary<std::string, int32_t> values;
    void Reflect(Engine::Visitor& v) {
        v.Field("version", version);
        v.Field("values", values);
    }
};

std::string MakeText(int64_t keys) {
    Scores s;
    s.version = 3;
    // Not in sorted order, so no side gets the best case of its lookup structure.
    for (int64_t i = 0; i < keys; ++i) s.values.Add("level" + std::to_string((i * 7919) % keys), static_cast<int32_t>(i));
    return Engine::JsonDocument::ToJson(s);
}

void Ours(benchmark::State& state) {
    const std::string text = MakeText(state.range(0));
    for (auto _ : state) {
        Scores out;
        if (!Engine::JsonDocument::FromJson(text, out)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(out.values.Count());
    }
}

void NlohmannUnordered(benchmark::State& state) {
    const std::string text = MakeText(state.range(0));
    for (auto _ : state) {
        nlohmann::json json = nlohmann::json::parse(text);
        Scores out;
        out.version = json.at("version").get<int32_t>();
        for (const auto& [key, value] : json.at("values").items()) out.values.Add(key, value.get<int32_t>());
        benchmark::DoNotOptimize(out.values.Count());
    }
}

}  // namespace

BENCHMARK(Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannUnordered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
