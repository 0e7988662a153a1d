/*
 * Runs SettingsStore against real SQLite files: typed reads, commits, reopening, damaged files,
 * concurrent threads and a writer killed mid-commit. Most tests change a store, commit it through
 * Save or the destructor, then open the file again and compare, because only a fresh store proves
 * what reached the disk. Tests that loop over cases either empty the folder or clear the store
 * first, so no case sees another's data. Errors arrive through the sink that StorageTest installs,
 * and several tests count them as well as read them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <variant>

#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/storage/StorageTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::Files;
using Engine::SettingsStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class SettingsStoreTest : public StorageTest {
protected:
    std::unique_ptr<SettingsStore> Open() {
        // The fixed time makes the name of a file moved aside predictable. A failed open is
        // reported with the collected errors but still returns null, so callers that go on to use
        // the store assert it first where failure is plausible.
        auto store = SettingsStore::Open(File(), Now());
        EXPECT_NE(store, nullptr) << testing::PrintToString(Errors());
        return store;
    }
    fs::path File() const { return _folder / "playerprefs.db"; }
    // 2026-12-26T03:54:03Z
    static std::chrono::system_clock::time_point Now() {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1798257243));
    }
    // The database name, ".corrupt-" and the UTC time of Now() to the second: 03:54:03 becomes
    // T035403.
    static constexpr const char* Aside = "playerprefs.db.corrupt-20261226T035403";

    // Builds the file with SQL of its own, the way an older or foreign writer might have.
    void Prepare(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        // The journal mode is stored in the database file, so the store under test finds it
        // already in WAL mode. Closing the last connection normally folds the log back into the
        // main file, which then holds all the prepared rows.
        int rc = sqlite3_exec(db, ("PRAGMA journal_mode=WAL;" + sql).c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        // SQLite allocated the message, so SQLite has to free it; a null pointer is fine here.
        sqlite3_free(message);
        sqlite3_close(db);
    }
};

using Write = std::function<void(SettingsStore&)>;

TEST_F(SettingsStoreTest, ReadOfAnotherTypeAnswersTheDefault) {
    struct Case {
        const char* Name;
        Write Set;
        int32_t Int;
        float Float;
        std::string String;
    };
    // Nothing is converted between types: the string "7" read as an int gives the default -1.
    // Setting a key again replaces its type along with its value, so "x" followed by 3 leaves only
    // an int.
    const std::vector<Case> cases = {
        {"int", [](SettingsStore& s) { s.SetInt("k", 7); }, 7, -1.0f, "none"},
        {"float", [](SettingsStore& s) { s.SetFloat("k", 1.5f); }, -1, 1.5f, "none"},
        {"string", [](SettingsStore& s) { s.SetString("k", "7"); }, -1, -1.0f, "7"},
        {"int over a string",
         [](SettingsStore& s) {
             s.SetString("k", "x");
             s.SetInt("k", 3);
         },
         3, -1.0f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A default-constructed store has no file behind it. Both kinds go through the same steps
        // and must answer alike.
        SettingsStore memory;
        auto file = Open();
        ASSERT_TRUE(file);
        // The previous case's "k" was committed when its store was destroyed, so it is still in
        // the file at this point.
        file->DeleteAll();
        for (SettingsStore* s : {&memory, file.get()}) {
            c.Set(*s);
            EXPECT_TRUE(s->HasKey("k"));
            EXPECT_EQ(s->GetInt("k", -1), c.Int);
            EXPECT_EQ(s->GetFloat("k", -1.0f), c.Float);
            EXPECT_EQ(s->GetString("k", "none"), c.String);
        }
    }
}

TEST_F(SettingsStoreTest, ReadingNeverWrites) {
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("a", 5), 5);
        EXPECT_EQ(store->GetFloat("b", 2.5f), 2.5f);
        EXPECT_EQ(store->GetString("c", "d"), "d");
        EXPECT_FALSE(store->HasKey("a"));
        // The save would commit any default that a read had quietly stored, and the reopened store
        // would then show it.
        EXPECT_TRUE(store->Save());
    }
    auto reopened = Open();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(reopened->HasKey(key)) << key;
}

TEST_F(SettingsStoreTest, ValuesSurviveReopenExactly) {
    using Value = std::variant<int32_t, float, std::string>;
    // Strings holding a NUL are built with an explicit length, since a plain literal would stop at
    // the NUL. The length 25 takes in the 24 bytes written out plus the literal's own terminator,
    // so that value ends in a NUL too.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"-0", -0.0f},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"", "empty key"},
        {"'; DROP TABLE prefs; --", "quoted key"},
        {std::string("k\0ey", 4), "NUL in key"},
        {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", ""},
        {"bytes", std::string("NUL\0inside, \xFF\xFE not UTF-8", 25)},
        {"large", std::string(200 * 1024, 'L')},
    };
    {
        auto store = Open();
        for (const auto& [key, value] : cases) {
            std::visit(
                [&, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The branches are constexpr because the lambda is compiled once for each
                    // type, and a plain if would also have to compile SetInt with a string.
                    if constexpr (std::is_same_v<T, int32_t>) store->SetInt(key, v);
                    if constexpr (std::is_same_v<T, float>) store->SetFloat(key, v);
                    if constexpr (std::is_same_v<T, std::string>) store->SetString(key, v);
                },
                value);
        }
        ASSERT_TRUE(store->Save());
    }
    auto reopened = Open();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(testing::PrintToString(key));
        // The defaults passed here (1, 1.0f and "?") differ from all the stored values, so a lost
        // key cannot pass as a match, not even for the empty string.
        if (auto i = std::get_if<int32_t>(&value)) {
            EXPECT_EQ(reopened->GetInt(key, 1), *i);
        } else if (auto f = std::get_if<float>(&value)) {  // by bits: NaN and -0 included
            EXPECT_EQ(std::bit_cast<uint32_t>(reopened->GetFloat(key, 1.0f)), std::bit_cast<uint32_t>(*f));
        } else {
            EXPECT_EQ(reopened->GetString(key, "?"), std::get<std::string>(value));
        }
    }
    // Cut at its NUL, "k\0ey" would have been stored as "k".
    EXPECT_FALSE(reopened->HasKey("k")) << "a key with a NUL is kept whole";
}

TEST_F(SettingsStoreTest, ChangesReachTheFileOnlyWhenCommitted) {
    auto writer = Open();
    writer->SetInt("a", 1);
    writer->SetString("b", "x");
    // A second store on the same file reads only what is committed, while the writer still holds
    // its changes.
    EXPECT_FALSE(Open()->HasKey("a")) << "set but not saved";

    ASSERT_TRUE(writer->Save());
    auto reader = Open();
    EXPECT_EQ(reader->GetInt("a"), 1);
    EXPECT_EQ(reader->GetString("b"), "x");

    // The key changes type from int to float here, so the commit has to replace the kind as well
    // as the value.
    writer->SetFloat("a", 2.0f);
    writer->DeleteKey("b");
    EXPECT_EQ(Open()->GetInt("a"), 1) << "the last commit stays until the next";
    writer.reset();  // the destructor commits
    reader = Open();
    EXPECT_EQ(reader->GetFloat("a"), 2.0f);
    EXPECT_FALSE(reader->HasKey("b"));
}

TEST_F(SettingsStoreTest, ChangesToOneKeyCommitTheirLastState) {
    struct Case {
        const char* Name;
        Write Change;
        std::optional<int32_t> Committed;
    };
    const std::vector<Case> cases = {
        {"set then deleted", [](SettingsStore& s) { s.SetInt("k", 2), s.DeleteKey("k"); }, std::nullopt},
        {"deleted then set", [](SettingsStore& s) { s.DeleteKey("k"), s.SetInt("k", 3); }, 3},
        {"set, deleted, set", [](SettingsStore& s) { s.SetInt("k", 2), s.DeleteKey("k"), s.SetInt("k", 4); }, 4},
        {"set twice", [](SettingsStore& s) { s.SetInt("k", 2), s.SetInt("k", 5); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The folder is made again by hand because SettingsStore::Open does not create a parent
        // folder.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        {
            auto store = Open();
            // A committed 1 comes first so that each change meets an existing row. For "set then
            // deleted" it is not enough to forget the pending 2: the old row has to go as well.
            store->SetInt("k", 1);
            ASSERT_TRUE(store->Save());
            c.Change(*store);
            ASSERT_TRUE(store->Save());
            store->SetInt("other", 0);  // a later change must not bring back what was committed
            ASSERT_TRUE(store->Save());
        }
        auto reopened = Open();
        EXPECT_EQ(reopened->HasKey("k"), c.Committed.has_value());
        // An absent key reads as -1 on both sides, so one comparison serves the deleted and the
        // kept cases.
        EXPECT_EQ(reopened->GetInt("k", -1), c.Committed.value_or(-1));
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SettingsStoreTest, DeleteAllThenSetsCommitTogether) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Save());
        // The order has to survive the commit: the file holds a=1 and b=2, everything is cleared,
        // then c=3 and a=4 are set. Clearing after the sets would lose both, and not clearing
        // would keep b.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("c", 3);
        // "b" is already gone through DeleteAll; deleting it again must cause no error.
        store->DeleteKey("b");
        store->SetInt("a", 4);
        ASSERT_TRUE(store->Save());
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("a"), 4);
    EXPECT_FALSE(reopened->HasKey("b"));
    EXPECT_EQ(reopened->GetInt("c"), 3);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    struct Case {
        const char* Name;
        std::function<void()> Damage;
    };
    // The damage ranges from bytes that are no database to valid SQLite files whose table or rows
    // break the expected layout. All of it gets the same treatment: move the file aside, report
    // once, start empty.
    const std::vector<Case> cases = {
        {"not a database",
         [this] { Files::WriteAllText(File(), "key=value\nthis is no database at all\n"); }},
        {"damaged page",
         [this] {
             {
                 // The inner scope closes the store, and so commits it, before the raw write
                 // below. The values alone take 400 * 100 = 40000 bytes, so the overwritten range
                 // from 12288 to 16383 lies inside the file.
                 auto store = SettingsStore::Open(File(), Now());
                 for (int i = 0; i < 400; ++i)
                     store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             // Opening for both input and output keeps the existing bytes; output alone would
             // truncate the file.
             std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096 * 3);
             f << std::string(4096, '\x55');
         }},
        {"wrong columns", [this] { Prepare("CREATE TABLE prefs(name TEXT, data BLOB);"); }},
        {"no primary key",
         [this] { Prepare("CREATE TABLE prefs(key TEXT, kind INTEGER, value); INSERT INTO prefs VALUES('k', 0, 1);"); }},
        {"a view",
         [this] {
             // The view offers the right column names and a valid row, so only the type of the
             // object gives it away.
             Prepare(
                 "CREATE TABLE t(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
                 "INSERT INTO t VALUES('k', 0, 1); CREATE VIEW prefs AS SELECT key, kind, value FROM t;");
         }},
        {"triggers",
         [this] {
             // The table and its row are valid, but the trigger would abort each DELETE, so the
             // store could never remove a key.
             Prepare(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES('k', 0, 1);"
                 "CREATE TRIGGER keep BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'kept'); END;");
         }},
        {"unknown kind",
         [this] {
             Prepare(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES('k', 7, 1);");
         }},
        {"int out of range",
         [this] {
             // 4294967296 is 2^32. Narrowed to 32 bits it would read as 0, so the range has to be
             // checked before the value is converted.
             Prepare(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES('k', 0, 4294967296);");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // This also clears the file set aside by the previous case, which would otherwise occupy
        // the expected name.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        c.Damage();
        // Taken before the store opens the file, for the byte comparison with the moved copy.
        auto original = Files::ReadAllBytes(File());
        ASSERT_TRUE(original);
        // Errors pile up over all cases of this test, so each case compares with the count before
        // its own open.
        int errorsBefore = static_cast<int>(Errors().size());

        auto store = Open();
        ASSERT_TRUE(store);
        // Several cases hold a readable row for "k", yet nothing is salvaged: a damaged file is
        // set aside whole.
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_FALSE(store->HasKey("key1"));
        ASSERT_THAT(Errors(), SizeIs(errorsBefore + 1));
        EXPECT_THAT(Errors().back(), HasSubstr("damaged"));
        EXPECT_THAT(Errors().back(), HasSubstr(Aside));
        EXPECT_EQ(Files::ReadAllBytes(_folder / Aside).Value, original.Value) << "kept as it was";

        store->SetInt("k", 5);
        ASSERT_TRUE(store->Save());
        store.reset();
        // The replacement at the original path is an ordinary store: it keeps its value, and
        // opening it again reports nothing new.
        EXPECT_EQ(Open()->GetInt("k"), 5);
        EXPECT_THAT(Errors(), SizeIs(errorsBefore + 1));
    }
}

TEST_F(SettingsStoreTest, DamagedTwiceInOneSecondKeepsBothFiles) {
    for (const char* text : {"first", "second"}) {
        Files::WriteAllText(File(), std::string(text) + " is not a database");
        // The store returned here is destroyed at once, so the file is closed before the next
        // round overwrites it.
        ASSERT_TRUE(Open());
    }
    // Both opens use the same fixed second, so the second file finds the name taken and gets "-1"
    // instead of replacing the first.
    EXPECT_THAT(Entries(), testing::IsSupersetOf({std::string(Aside), std::string(Aside) + "-1"}));
    EXPECT_EQ(Files::ReadAllText(_folder / Aside).Value, "first is not a database");
    EXPECT_EQ(Files::ReadAllText(_folder / (std::string(Aside) + "-1")).Value, "second is not a database");
}

TEST_F(SettingsStoreTest, UnopenableFileIsLeftAlone) {
    // A directory stands at the database path. That is a failure to open, not damage, so the store
    // returns null and moves nothing.
    fs::create_directories(File());
    EXPECT_EQ(SettingsStore::Open(File(), Now()), nullptr);
    EXPECT_EQ(SettingsStore::Open(_folder / "missing" / "playerprefs.db", Now()), nullptr);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr(File().string()), HasSubstr("missing")));
    // The failed open in "missing" did not create that folder either.
    EXPECT_THAT(Entries(), ElementsAre("playerprefs.db"));
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(SettingsStoreTest, StrayThreadsDoNotCorruptState) {
    auto store = Open();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 300; ++i) {
                // Each thread writes keys of its own, such as "t2-17", so the end state is known
                // whatever the interleaving: 4 * 300 = 1200 keys.
                std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
                store->SetInt(key, i);
                store->GetInt(key);
                // Saves at 0, 100 and 200 run while other threads are setting values; what comes
                // later is committed by the destructor.
                if (i % 100 == 0) store->Save();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Only after all threads are joined may the store they share by reference be destroyed.
    store.reset();
    auto reopened = Open();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(reopened->GetInt("t" + std::to_string(t) + "-" + std::to_string(i), -1), i);
    EXPECT_THAT(Errors(), IsEmpty());
}

// The child commits 0, 1, 2, ... reporting each committed value; it is killed at a random
// point, often in the middle of a commit.
[[noreturn]] void CommitUntilKilled(const fs::path& file, int report) {
    auto store = SettingsStore::Open(file);
    // _exit skips the exit handlers and output buffers copied from the test process. The distinct
    // codes show which step failed if the child ends by itself.
    if (!store) _exit(2);
    // Counting resumes after the stored value; an empty store reads -1, so the first value is 0.
    for (int32_t i = store->GetInt("k", -1) + 1;; ++i) {
        store->SetInt("k", i);
        if (!store->Save()) _exit(3);
        // The report follows the successful Save, so every value in the pipe is known to be
        // committed. A pipe write this small is atomic, so a kill cannot leave half a number.
        if (write(report, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST_F(SettingsStoreTest, CommittedValuesSurviveKilledWriter) {
    // The fixed seed repeats the same sequence of report counts, though the exact moment of each
    // kill still varies.
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> reportsBeforeKill(0, 12);
    int32_t committed = -1;
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CommitUntilKilled(File(), fds[1]);
        }
        // The parent must drop its copy of the write end, otherwise the draining loop below would
        // never see end of file and would block.
        close(fds[1]);
        int32_t value;
        // Waits for 0 to 12 reports before the kill; with 0 the child may die before it has even
        // opened the store.
        for (int n = reportsBeforeKill(random); n > 0 && read(fds[0], &value, sizeof value) == sizeof value;
             --n)
            committed = value;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself: " << status;
        // Reports still in the pipe were committed too.
        while (read(fds[0], &value, sizeof value) == sizeof value) committed = value;
        close(fds[0]);

        // Opened only after the child is dead, and closed at the end of the iteration, so no
        // SQLite connection is carried across the next fork.
        auto store = Open();
        ASSERT_TRUE(store);
        int32_t stored = store->GetInt("k", -1);
        // If 41 was the last report, the file may hold 41, or 42 when the kill fell between the
        // commit and its report. Less than 41 means a lost commit.
        ASSERT_GE(stored, committed);
        ASSERT_LE(stored, committed + 1) << "at most the one commit not yet reported";
        committed = stored;
    }
    EXPECT_THAT(Errors(), IsEmpty());
    // An interrupted commit has to be recovered, not mistaken for damage and moved aside.
    EXPECT_THAT(Entries(), testing::Not(testing::Contains(HasSubstr("corrupt"))));
}

}  // namespace
