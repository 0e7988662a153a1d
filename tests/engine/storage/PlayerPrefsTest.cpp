/*
 * Drives the static PlayerPrefs facade through its life: values held in memory, a store opened in
 * a folder, commits, close and reopen. The facade's state is shared by the whole process, so the
 * fixture closes it before and after each test. What reached the disk is judged by opening a
 * second SettingsStore on the same file, which sees none of the facade's pending changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/StorageTest.h"

namespace {

namespace fs = std::filesystem;
using Engine::PlayerPrefs;
using Engine::SettingsStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class PlayerPrefsTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        PlayerPrefs::Close();
    }
    void TearDown() override {
        // Close comes before the base teardown because it commits pending changes, and
        // StorageTest::TearDown removes the folder they go to.
        PlayerPrefs::Close();
        StorageTest::TearDown();
    }
    // What another reader of the file sees, that is what has been committed.
    bool Committed(const fs::path& folder, std::string_view key) {
        auto store = SettingsStore::Open(folder / PlayerPrefs::FileName);
        // A store that cannot be opened counts as not committed, just like an absent key.
        return store && store->HasKey(key);
    }
};

TEST_F(PlayerPrefsTest, WorksInMemoryUntilOpened) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("early", 3);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("s", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
    EXPECT_EQ(PlayerPrefs::GetString("early", "fallback"), "fallback");
    EXPECT_FALSE(PlayerPrefs::Save()) << "nothing is persisted";
    EXPECT_THAT(Entries(), IsEmpty()) << "nothing reaches a file";

    ASSERT_TRUE(PlayerPrefs::Open(_folder));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    // Values set before Open belong to the in-memory store and are not carried into the opened
    // one.
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
    EXPECT_THAT(Entries(), testing::Contains("playerprefs.db"));
}

TEST_F(PlayerPrefsTest, CommitsOnSavePauseQuitCloseAndReopen) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        bool Commits;
    };
    fs::path other = _folder / "other";
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"Save", [] { PlayerPrefs::Save(); }, true},
        {"pause", [] { PlayerPrefs::OnApplicationPause(true); }, true},
        {"resume", [] { PlayerPrefs::OnApplicationPause(false); }, false},
        {"quit", [] { PlayerPrefs::OnApplicationQuit(); }, true},
        {"Close", [] { PlayerPrefs::Close(); }, true},
        {"Open elsewhere", [other] { PlayerPrefs::Open(other); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a folder named after it, so a commit made by an earlier case cannot
        // satisfy a later one.
        fs::path folder = _folder / c.Name;
        ASSERT_TRUE(PlayerPrefs::Open(folder));
        PlayerPrefs::SetInt("k", 1);
        c.Act();
        // Checked before the Close below, which commits by itself and would make the "nothing" and
        // "resume" cases look committed.
        EXPECT_EQ(Committed(folder, "k"), c.Commits);
        PlayerPrefs::Close();
    }
    // Opening elsewhere commits the pending key to the old folder; it must not leak into the new
    // one.
    EXPECT_FALSE(Committed(other, "k"));
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PlayerPrefsTest, FacadeForwardsToThePersistentStore) {
    // Neither "a" nor "b" exists yet, so Open has to create the whole path.
    ASSERT_TRUE(PlayerPrefs::Open(_folder / "a" / "b"));
    PlayerPrefs::SetInt("i", -4);
    PlayerPrefs::SetFloat("f", 2.25f);
    PlayerPrefs::SetString("s", "v");
    PlayerPrefs::SetString("gone", "x");
    PlayerPrefs::DeleteKey("gone");
    // There was no Save, so the values read back below were committed by Close alone.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("i")) << "Close leaves an empty store in memory";

    ASSERT_TRUE(PlayerPrefs::Open(_folder / "a" / "b"));
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -4);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.25f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "v");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(_folder / "a" / "b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
}

TEST_F(PlayerPrefsTest, FailedOpenKeepsTheCurrentStore) {
    ASSERT_TRUE(PlayerPrefs::Open(_folder));
    PlayerPrefs::SetInt("k", 1);
    // A plain file stands where Open needs a folder, which makes the next Open fail.
    ASSERT_TRUE(Engine::Files::WriteAllText(_folder / "file", "x"));

    EXPECT_FALSE(PlayerPrefs::Open(_folder / "file"));
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr((_folder / "file").string())));
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    // "k" was never saved explicitly: Open commits the current store before trying the new folder,
    // even when that attempt fails.
    EXPECT_TRUE(Committed(_folder, "k")) << "committed before the attempt";
}

}  // namespace
