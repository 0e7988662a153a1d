// Binding 500 marked fields across 20 configurations, from a provider's answer and from the
// cache, against parsing the same 500 values as one JSON document. The goal: BM_SyncFromProvider
// costs no more than three times BM_ParseSameValuesAsJson.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/JsonDocument.h"
#include "publisher/remoteconfig/RemoteBinder.h"

namespace {

using namespace OrvendellGames::SolvaneModule;
using OrvendellGames::Utilities::FormatArgs;
using OrvendellGames::Utilities::ILog;
using OrvendellGames::Utilities::LogLevel;
using OrvendellGames::Utilities::LogText;

// Times binding configurations against a plain JSON parse of the same values. Setup creates the
// configurations and gives each field's value from AnswerFor to the provider, to a ready-made
// cache and to one JSON document, all under the same key. BM_SyncFromProvider binds with an empty
// cache and then syncs from the provider, BM_BindFromCache binds with the filled cache, and
// BM_ParseSameValuesAsJson parses the document. Setup is built once and shared, so the
// configuration objects are reused from pass to pass while the binder and its local maps start
// fresh.
constexpr int kConfigs = 20;
constexpr int kFieldsPerConfig = 25;

enum class Tier { Low = 0, Mid = 1, High = 2 };

// 25 marked fields of the kinds real configurations carry.
struct BenchConfig {
    static constexpr std::string_view kConfigName = "BenchConfig";
    std::vector<std::string> keys;  // one per field, in field order
    bool flags[5] = {};
    int32_t counts[5] = {};
    float ratios[4] = {};
    double precise[3] = {};
    std::string texts[4];
    Tier tiers[2] = {};
    std::vector<int32_t> levels;
    std::vector<std::string> names;

    // The index keeps keys distinct between configurations: field 7 of configuration 3 is c3_f7.
    // Reflect and AnswerFor rely on keys being in field order.
    explicit BenchConfig(int index = 0) {
        for (int f = 0; f < kFieldsPerConfig; ++f) keys.push_back("c" + std::to_string(index) + "_f" + std::to_string(f));
    }
    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteParser;
        using Engine::RemoteSetting;
        static const char* const kNames[kFieldsPerConfig] = {
            "flag0", "flag1", "flag2", "flag3", "flag4", "count0", "count1", "count2", "count3",
            "count4", "ratio0", "ratio1", "ratio2", "ratio3", "precise0", "precise1", "precise2", "text0",
            "text1", "text2", "text3", "tier0", "tier1", "levels", "names"};
        // f walks kNames and keys together, and each comma expression raises it only after the
        // field is visited. The arrays take 5 + 5 + 4 + 3 + 4 + 2 = 23 slots, leaving 23 for
        // levels and 24 for names, so adding a field means changing kFieldsPerConfig, kNames and
        // the bounds in AnswerFor too.
        int f = 0;
        for (auto& x : flags) v.Field(kNames[f], x, RemoteSetting{keys[f]}), ++f;
        for (auto& x : counts) v.Field(kNames[f], x, RemoteSetting{keys[f]}), ++f;
        for (auto& x : ratios) v.Field(kNames[f], x, RemoteSetting{keys[f]}), ++f;
        for (auto& x : precise) v.Field(kNames[f], x, RemoteSetting{keys[f]}), ++f;
        for (auto& x : texts) v.Field(kNames[f], x, RemoteSetting{keys[f]}), ++f;
        for (auto& x : tiers) v.Field(kNames[f], x, RemoteSetting{keys[f]}), ++f;
        v.Field(kNames[f], levels, RemoteSetting{keys[f], false, RemoteParser::Json}), ++f;
        v.Field(kNames[f], names, RemoteSetting{keys[f], false, RemoteParser::Json});
    }
};

// What a provider answers for field f of a configuration.
RemoteValue AnswerFor(int f, int seed) {
    // The bounds are running totals of the array sizes in BenchConfig: flags end at 5, counts at
    // 10, ratios at 14, precise at 17, texts at 21 and tiers at 23.
    if (f < 5) return RemoteValue(seed % 2 == 0);
    if (f < 10) return RemoteValue(int32_t{seed});
    if (f < 14) return RemoteValue(seed * 0.5);
    if (f < 17) return RemoteValue(seed * 0.25);
    if (f < 21) return RemoteValue("remote text number " + std::to_string(seed));
    // The remainder stays within Tier's 0 to 2: field 21 of configuration 2 has seed 71, and 71 %
    // 3 = 2 is High.
    if (f < 23) return RemoteValue(int32_t{seed % 3});
    // The two lists are answered as JSON text, matching the RemoteParser::Json setting on their
    // fields.
    if (f < 24) return RemoteValue("[1,2,3,4,5,6,7,8,9,10]");
    return RemoteValue(R"(["alpha","beta","gamma","delta"])");
}

class NullLog final : public ILog {
public:
    LogLevel Level() const override { return LogLevel::Off; }
    bool IsEnabled(LogLevel) const override { return false; }
    void Write(LogLevel, const LogText&, std::exception_ptr) override {}
    void WriteFormat(LogLevel, std::string_view, const FormatArgs&) override {}
};

class BenchProvider final : public IRemoteSettingsService {
public:
    std::unordered_map<std::string, RemoteValue> values;
    void Initialize() override {}
    bool Ready() const override { return true; }
    // Calls back at once, before returning, in keeping with Ready being true from the start.
    void WhenReady(std::function<void(OrvendellGames::Tinkwell::InitializationResult)> callback) override {
        callback(OrvendellGames::Tinkwell::InitializationResult::Initialized);
    }
    // The requested type is ignored, and an unknown key yields a default-constructed RemoteValue.
    RemoteValue GetValue(RemoteFieldType, const std::string& key) override {
        auto it = values.find(key);
        return it == values.end() ? RemoteValue() : it->second;
    }
};

struct Setup {
    std::vector<std::shared_ptr<BenchConfig>> configs;
    std::vector<RemoteConfigRef> refs;
    std::shared_ptr<BenchProvider> provider = std::make_shared<BenchProvider>();
    RemoteBinder::ProviderMap providerMap;
    RemoteBinder::Values answers;  // the provider's answer as a filled cache
    std::string document;           // the same values as one JSON document

    Setup() {
        Engine::Json json = Engine::Json::object();
        for (int c = 0; c < kConfigs; ++c) {
            configs.push_back(std::make_shared<BenchConfig>(c));
            refs.push_back(RemoteConfigRef::Of(configs.back()));
            for (int f = 0; f < kFieldsPerConfig; ++f) {
                const std::string& key = configs.back()->keys[f];
                // The seed numbers the fields across all configurations, 0 to 499: field 12 of
                // configuration 1 has seed 37 and, as a ratio, the value 18.5.
                RemoteValue value = AnswerFor(f, c * kFieldsPerConfig + f);
                provider->values[key] = value;
                providerMap[key] = "Bench";
                answers[key] = value;
                // Copies whichever type the value holds into the document, bool counting as
                // arithmetic; any other alternative is left out at compile time. The lists go in
                // as strings, so parsing the document does not parse their contents.
                std::visit(
                    [&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) json[key] = v;
                    },
                    value.Raw());
            }
        }
        document = json.dump();
    }
};

// Built on the first call, which each benchmark makes before its timed loop.
Setup& Shared() {
    static Setup setup;
    return setup;
}

void BM_SyncFromProvider(benchmark::State& state) {
    Setup& s = Shared();
    NullLog log;
    // Ignores the provider name, since every key is mapped to the one provider.
    auto lookup = [&s](const std::string&) -> std::shared_ptr<IRemoteSettingsService> { return s.provider; };
    for (auto _ : state) {
        RemoteBinder binder(log);
        RemoteBinder::Values defaults;
        // A new empty cache each pass, so no answer is carried over from the pass before.
        RemoteBinder::Values cache;
        for (auto& ref : s.refs) binder.Bind(ref, defaults, cache);
        binder.Sync(s.providerMap, lookup, cache, false);
        benchmark::DoNotOptimize(cache);
    }
    state.SetItemsProcessed(state.iterations() * kConfigs * kFieldsPerConfig);
}

void BM_BindFromCache(benchmark::State& state) {
    Setup& s = Shared();
    NullLog log;
    for (auto _ : state) {
        RemoteBinder binder(log);
        RemoteBinder::Values defaults;
        // s.answers already holds a value for every key, so no provider takes part here.
        for (auto& ref : s.refs) binder.Bind(ref, defaults, s.answers);
        benchmark::DoNotOptimize(defaults);
    }
    state.SetItemsProcessed(state.iterations() * kConfigs * kFieldsPerConfig);
}

void BM_ParseSameValuesAsJson(benchmark::State& state) {
    const std::string& document = Shared().document;
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Json::parse(document));
    // All three benchmarks count 20 * 25 = 500 items per pass, so their item rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kConfigs * kFieldsPerConfig);
}

BENCHMARK(BM_SyncFromProvider);
BENCHMARK(BM_BindFromCache);
BENCHMARK(BM_ParseSameValuesAsJson);

}  // namespace

BENCHMARK_MAIN();
