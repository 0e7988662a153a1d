// A 5,000-line language file: reading its lines (the floor), loading it as the main service
// does, and looking a text up. The goals: a load costs at most 1.5 times the plain line read,
// and a lookup is a hash-map read whose cost does not grow with the file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/data/Resources.h"
#include "engine/storage/Files.h"
#include "publisher/localization/DefaultLocalizeService.h"
#include "publisher/localization/Globrin.h"
#include "publisher/localization/LanguageFile.h"

namespace {

namespace fs = std::filesystem;
namespace L = OrvendellGames::Localization;

// A temporary content tree: one configuration and a packaged English file of `lines` entries
// with values of game-text length.
struct Content {
    explicit Content(int lines) {
        root = fs::temp_directory_path() / ("pq_l10n_bench_" + std::to_string(::getpid()) + "_" + std::to_string(lines));
        fs::remove_all(root);
        fs::create_directories(root / "Resources" / "Config");
        fs::create_directories(root / "StreamingAssets" / "Languages");
        std::ofstream(root / "Resources" / "Config" / "LanguageConfig.json")
            << R"({"locales": [{"code": "en", "name": "English", "nativeName": "English"}],
                   "ActiveLocaleSettings": {"English": true}})";
        file = root / "StreamingAssets" / "Languages" / "en.txt";
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < lines; ++i)
            out << "LEVEL_" << i << "_PROMPT = Find the hidden object number " << i << " before the time runs out\n";
    }
    ~Content() { fs::remove_all(root); }
    fs::path root, file;
};

const Content& FiveThousand() {
    static const Content content(5000);
    return content;
}

void BM_ReadLines(benchmark::State& state) {
    const fs::path& file = FiveThousand().file;
    for (auto _ : state) {
        auto lines = Engine::Files::ReadLines(file);
        benchmark::DoNotOptimize(lines.Value.data());
    }
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMicrosecond);

// The body of the main service's load: a bounded read and the parse into the hash map.
void BM_LoadLanguageFile(benchmark::State& state) {
    const fs::path& file = FiveThousand().file;
    for (auto _ : state) {
        auto text = L::LanguageFile::ReadTextBounded(file);
        L::LanguageFile::Translations translations;
        translations.reserve(text.Value.size() / 32);
        L::LanguageFile::Parse(text.Value, translations, nullptr);
        benchmark::DoNotOptimize(translations.size());
    }
}
BENCHMARK(BM_LoadLanguageFile)->Unit(benchmark::kMicrosecond);

// Through the module's main service, loaded from its working copy; the argument is the file's
// line count, so a scan would show as growth.
void BM_ServiceLookup(benchmark::State& state) {
    const Content content(static_cast<int>(state.range(0)));
    Engine::Resources::SetRoot(content.root);
    Engine::Application::streamingAssetsPath = (content.root / "StreamingAssets").string();
    Engine::Application::persistentDataPath = (content.root / "persistent").string();
    auto service = L::DefaultLocalizeService::Create();
    service->Change("en");
    const std::string key = "LEVEL_" + std::to_string(state.range(0) / 2) + "_PROMPT";
    if (service->Get(key, "").empty()) state.SkipWithError("the file did not load");
    for (auto _ : state) benchmark::DoNotOptimize(service->Get(key, ""));
    L::Globrin::ResetForTests();
    Engine::Resources::SetRoot({});
}
BENCHMARK(BM_ServiceLookup)->Arg(500)->Arg(5000)->Arg(50000);

}  // namespace

BENCHMARK_MAIN();
