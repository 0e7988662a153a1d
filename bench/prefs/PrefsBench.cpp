// Setting 10,000 keys and committing them in one save: the settings store against raw SQLite
// inserts in one transaction on the same table and settings (WAL, synchronous=FULL). The goal is
// within 1.3x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Times writing the same set of integer settings through the store and through a prepared SQLite
// statement, one commit per pass. Keys steps by the prime 7919 modulo the count, so for 10,000 the
// numbers run 0, 7919, 5838 and so on, out of order but each exactly once; a count divisible by
// 7919 would repeat keys. Each benchmark works on a database in its own FreshFolder and closes it
// before deleting the folder.
std::vector<std::string> Keys(int64_t count) {
    std::vector<std::string> keys;
    for (int64_t i = 0; i < count; ++i) keys.push_back("setting." + std::to_string((i * 7919) % count));
    return keys;
}

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the X's in place, so it needs the string's own
    // writable buffer.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void Ours(benchmark::State& state) {
    const auto keys = Keys(state.range(0));
    fs::path folder = FreshFolder();
    {
        auto store = Engine::SettingsStore::Open(folder / "prefs.db");
        if (!store) return state.SkipWithError("open failed");
        int32_t round = 0;
        for (auto _ : state) {
            // A new value each pass, so no key is set to what it already holds.
            ++round;
            for (const std::string& key : keys) store->SetInt(key, round);
            if (!store->Save()) state.SkipWithError("save failed");
        }
    }
    fs::remove_all(folder);
}

void RawSqlite(benchmark::State& state) {
    const auto keys = Keys(state.range(0));
    fs::path folder = FreshFolder();
    sqlite3* db = nullptr;
    sqlite3_open((folder / "prefs.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    // value has no declared type, so SQLite keeps the bound integers as they are. WITHOUT ROWID
    // stores the rows in the primary key's own tree.
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, 0, ?2)", -1, &upsert, nullptr);
    int32_t round = 0;
    for (auto _ : state) {
        ++round;
        // One transaction around all the keys means one commit per pass; without it each insert
        // would commit by itself.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert, 2, round);
            if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("insert failed");
            // The statement must be reset before its parameters can be bound again for the next
            // key.
            sqlite3_reset(upsert);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(Ours)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqlite)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
