// Decoding TC strings into the map the consent module keeps: 10,000 strings, each naming 1,000
// vendors in both vendor sections, as bit fields, as range lists, or half and half.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/tcf/TcfParser.h"
#include "platform/tcf/TcfWriter.h"

namespace {

using namespace Platform::Tcf;

constexpr int StringCount = 10'000;
constexpr int VendorsPerSection = 1'000;

// 1,000 of the ids 1..2,000 drawn at random: what a bit field is for.
IdSet Scattered(std::mt19937& random) {
    IdSet set(2'000);
    std::uniform_int_distribution<int> id(1, 2'000);
    for (int added = 0; added < VendorsPerSection;) {
        const int next = id(random);
        if (!set.Contains(next)) set.Add(next), ++added;
    }
    return set;
}

// 1,000 ids in spans of 1..19 with gaps of 1..10 between them: about 100 ranges, what a range
// list is for.
IdSet Clustered(std::mt19937& random) {
    std::uniform_int_distribution<int> span(1, 19), gap(1, 10);
    std::vector<std::pair<int, int>> runs;
    for (int next = 1, added = 0; added < VendorsPerSection; next += gap(random)) {
        const int length = std::min(span(random), VendorsPerSection - added);
        runs.emplace_back(next, next + length - 1);
        next += length;
        added += length;
    }
    IdSet set(runs.back().second);
    for (const auto& [first, last] : runs) set.AddRange(first, last);
    return set;
}

enum class Kind { BitFields, Ranges, Mixed, ScatteredRanges };

std::vector<std::string> Strings(Kind kind) {
    std::mt19937 random(20'260'101);
    std::vector<std::string> strings;
    for (int i = 0; i < StringCount; ++i) {
        const bool ranges =
            kind == Kind::Ranges || kind == Kind::ScatteredRanges || (kind == Kind::Mixed && i % 2);
        const bool clustered = ranges && kind != Kind::ScatteredRanges;
        TcfMap map;
        map.CmpId = 300 + i % 50;
        map.PurposeConsents.AddRange(1, 10);
        map.PurposeLegitimateInterests.AddRange(2, 7);
        map.VendorConsents = clustered ? Clustered(random) : Scattered(random);
        map.VendorLegitimateInterests = clustered ? Clustered(random) : Scattered(random);
        strings.push_back(TcfWriter::Write(map, ranges ? VendorEncoding::Ranges : VendorEncoding::BitField));
    }
    return strings;
}

void Decode(benchmark::State& state, const std::vector<std::string>& strings) {
    TcfMap kept;
    std::string error;
    for (auto _ : state) {
        for (const std::string& text : strings) {
            if (!TcfParser::Parse(text, kept, error)) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(kept);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(strings.size()));
}

template <Kind kind>
void BM_Decode10k(benchmark::State& state) {
    static const std::vector<std::string> strings = Strings(kind);
    Decode(state, strings);
}

// The goal: at least 200,000 strings a second on one core.
BENCHMARK(BM_Decode10k<Kind::Mixed>)->Name("BM_Decode10kMixedEncodings")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode10k<Kind::BitFields>)->Name("BM_Decode10kBitFields")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode10k<Kind::Ranges>)->Name("BM_Decode10kRanges")->Unit(benchmark::kMillisecond);
// Range lists of scattered ids, about 500 entries a section: the slow case, for reference.
BENCHMARK(BM_Decode10k<Kind::ScatteredRanges>)
    ->Name("BM_Decode10kScatteredRanges")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
