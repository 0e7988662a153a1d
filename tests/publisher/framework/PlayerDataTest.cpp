/*
 * Checks the saved player record across simulated application runs: first session, version
 * updates, damaged data, access before the store is open, and the two places it can be kept.
 * NewRun replaces the world and the static state but leaves the settings store alone, so whatever
 * an earlier run saved is what the next one loads. A run normally goes NewRun, Initialize, reads
 * and writes through PlayerData, then a save, without which the next run would not see the
 * changes. The end of the file checks the label that shows the version.
 */
#include "publisher/framework/PlayerData.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/core/Application.h"
#include "engine/data/TextAsset.h"
#include "engine/storage/Files.h"
#include "engine/ui/Text.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/PlayerDataManager.h"
#include "publisher/framework/VersionNumber.h"
#include "publisher/framework/VersionTextManager.h"
#include "tests/publisher/framework/HollinFixture.h"

namespace {

using namespace OrvendellGames::GameUtilities;
using Models::PlayerData;
using Managers::PlayerDataManager;
using OrvendellGames::Tinkwell::InitializationResult;

class PlayerDataTest : public FrameworkTesting::HollinFixture {
protected:
    void TearDown() override {
        // The version is static and outlives the test, so a changed one would leak into the next.
        Engine::Application::version = "1.0.0";
        FrameworkTesting::HollinFixture::TearDown();
    }
    // A new process: fresh statics and world, the same settings store.
    void NewRun(const std::string& version) {
        // The old world goes first, so its objects are gone before the statics are reset. The
        // version is set last and must be in place before Initialize, which compares it with the
        // stored one.
        world.reset();
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        world = std::make_unique<Engine::World>(Engine::ClockMode::Simulated);
        Engine::Application::version = version;
    }
    // Holds a value only if the manager calls back before this function returns. Otherwise it
    // stays empty, and comparing it with an expected result fails.
    std::optional<InitializationResult> Initialize() {
        std::optional<InitializationResult> result;
        PlayerDataManager::Instance().Initialize();
        PlayerDataManager::Instance().WhenReady([&](InitializationResult r) { result = r; });
        return result;
    }
    // Where the record lies in PlayerPrefs. The tests use it to plant damaged text, to clear a
    // record and to see whether anything was written.
    std::string StoreKey() const { return Engine::Application::identifier + "_playerData"; }
};

TEST_F(PlayerDataTest, ThreeRunsReportFirstSessionThenUpdateThenNeither) {
    struct Run {
        const char* Version;
        bool First, Updated;
        std::optional<std::string> Previous;
    };
    // Going from "1.2" to "1.2.0" counts as an update, because a missing part ranks below a zero.
    // The third run finds its own version stored, so it is neither new nor updated, and the
    // previous version is empty again.
    const Run runs[] = {{"1.2", true, false, std::nullopt}, {"1.2.0", false, true, "1.2"}, {"1.2.0", false, false, std::nullopt}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.Version);
        NewRun(run.Version);
        EXPECT_EQ(Initialize(), InitializationResult::Initialized);
        EXPECT_EQ(PlayerData::FirstSession(), run.First);
        EXPECT_EQ(PlayerData::IsGameUpdated(), run.Updated);
        EXPECT_EQ(PlayerData::PreviousVersion(), run.Previous);
        EXPECT_EQ(PlayerData::AppVersion(), run.Version);
        // Writes the record out. Without it the next run would find nothing stored and report a
        // first session again.
        OrvendellGames::Tinkwell::Managers::GlobalEventsManager::Save.Raise();  // pause or quit
    }
}

TEST_F(PlayerDataTest, VersionCheckCases) {
    struct Case {
        const char* Stored;
        const char* Running;
        bool Updated;
        const char* StoredAfter;
    };
    const Case cases[] = {
        {"1.3.0", "1.2.9", false, "1.2.9"},   // no update, overwritten all the same
        {"1.2.9", "1.10", true, "1.10"},      // parts compare as numbers
        {"2.0", "2.0.0.1", true, "2.0.0.1"},
        {"1.x", "1.2", false, "1.x"},         // does not parse: nothing written
        {"1.2", "99999999999.1", false, "1.2"},  // a part overflows: does not parse
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + " -> " + c.Running);
        // This run only creates a record. Its version is then replaced by the case's stored text
        // and saved, so the second run compares exactly the pair in the table.
        NewRun("1.0");
        ASSERT_EQ(Initialize(), InitializationResult::Initialized);
        PlayerData::AppVersion(c.Stored);
        PlayerData::SaveManually();
        NewRun(c.Running);
        ASSERT_EQ(Initialize(), InitializationResult::Initialized);
        EXPECT_EQ(PlayerData::IsGameUpdated(), c.Updated);
        EXPECT_EQ(PlayerDataManager::Store()->Get<std::string>("AppVersion"), c.StoredAfter);
        // NewRun keeps the settings store, so the record is removed by hand to let the next case
        // begin without one.
        Engine::PlayerPrefs::DeleteKey(StoreKey());
    }
}

TEST(VersionNumberTest, ParsesTwoToFourPartsOnly) {
    // The last entry holds the largest signed 32-bit number, and the last bad one below is one
    // higher.
    for (const char* good : {"0.0", "1.2.3", "1.2.3.4", "2147483647.0"})
        EXPECT_TRUE(VersionNumber::TryParse(good).has_value()) << good;
    for (const char* bad : {"", "1", "1.2.3.4.5", "1..2", "1.2.", ".1", "-1.2", "+1.2", " 1.2", "1.2a", "2147483648.0"})
        EXPECT_FALSE(VersionNumber::TryParse(bad).has_value()) << bad;
    // A missing part sorts before a zero, so versions of different length are never equal even
    // when the extra parts are zero. Leading zeros, on the other hand, make no difference.
    EXPECT_LT(*VersionNumber::TryParse("1.2"), *VersionNumber::TryParse("1.2.0"));
    EXPECT_LT(*VersionNumber::TryParse("1.2.0"), *VersionNumber::TryParse("1.2.0.0"));
    EXPECT_EQ(*VersionNumber::TryParse("01.2"), *VersionNumber::TryParse("1.2"));
}

TEST(VersionNumberTest, PartOutsideTheVersionIsMissing) {
    const auto v = *VersionNumber::TryParse("4.5.6");
    EXPECT_EQ(v.Count(), 3);
    // Index 3 is the fourth part, which "4.5.6" does not have. It gives -1, just like an index
    // outside any version, so callers need no range check of their own.
    for (const auto& [index, part] : {std::pair{-1, -1}, {0, 4}, {2, 6}, {3, -1}, {4, -1}, {1000, -1}})
        EXPECT_EQ(v.Part(index), part) << index;
}

TEST_F(PlayerDataTest, CorruptedStoreFailsSkipsTheCheckAndKeepsTheRecord) {
    // Taken before the damaged text is stored, so a copy kept during this test cannot be older
    // than it.
    const auto start = std::chrono::system_clock::now();
    Engine::PlayerPrefs::SetString(StoreKey(), "broken");
    NewRun("1.0.0");
    EXPECT_EQ(Initialize(), InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Logged("Error loading hollin: CorruptedFile"));
    EXPECT_FALSE(PlayerData::FirstSession());
    // The version check is skipped after a failed load; had it run, it would have stored the key.
    EXPECT_FALSE(PlayerDataManager::Has("AppVersion"));
    PlayerData::Level(4);
    // Saving after a failed load must not lose the damaged text, which the last check expects to
    // find unchanged and exactly once.
    PlayerData::SaveManually();
    EXPECT_EQ(KeptTexts(StoreKey(), start), std::vector<std::string>{"broken"});
}

TEST_F(PlayerDataTest, BeforeInitializationAccessLogsAndDefaults) {
    // Starts as true so that the reset to false can be seen. The Try form reports failure and
    // gives a default, while the plain getter throws.
    bool flag = true;
    EXPECT_FALSE(PlayerData::TryGetFirstSession(flag));
    EXPECT_FALSE(flag);
    EXPECT_THROW(PlayerData::FirstSession(), Models::PlayerDataAccessError);
    // With no store open, reads return their default, and writes, removals and saves do nothing
    // but log. The four lines below come from these calls.
    EXPECT_EQ(PlayerData::Level(), 1u);
    EXPECT_FALSE(PlayerDataManager::Has("Level"));
    PlayerData::Level(3);
    PlayerDataManager::Remove("Level");
    PlayerData::SaveManually();
    for (const char* line : {"Hollin is null, returning defaultValue for Level", "Hollin is null, returning false for Level",
                             "Hollin is null, couldn't save Level", "Hollin is null, couldn't save hollin"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(PlayerDataTest, SecondInitializeReportsAtOnceAndOpensNothing) {
    NewRun("1.0.0");
    ASSERT_EQ(Initialize(), InitializationResult::Initialized);
    auto store = PlayerDataManager::Store();
    // Drops the lines of the first open, so that a "No save file found" afterwards could only come
    // from a second one.
    Engine::Log::ClearCaptured();
    std::optional<InitializationResult> again;
    PlayerDataManager::Instance().InitEvent.Add([&](InitializationResult r) { again = r; });
    PlayerDataManager::Instance().Initialize();
    EXPECT_FALSE(again.has_value());  // replaced by the caller's callback
    // The same store object as before, so data not yet saved is not thrown away by a second
    // Initialize.
    EXPECT_EQ(PlayerDataManager::Store(), store);
    EXPECT_FALSE(Logged("Hollin : No save file found."));
}

TEST_F(PlayerDataTest, WithoutAutoSaveNothingReachesTheBackingUntilTheSaveSignal) {
    NewRun("1.0.0");
    ASSERT_EQ(Initialize(), InitializationResult::Initialized);
    PlayerData::Level(9);
    // Not even the version check's own writes have reached the settings store yet; they wait for
    // Save along with the level.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(StoreKey()));
    OrvendellGames::Tinkwell::Managers::GlobalEventsManager::Save.Raise();
    NewRun("1.0.0");
    ASSERT_EQ(Initialize(), InitializationResult::Initialized);
    EXPECT_EQ(PlayerData::Level(), 9u);
}

TEST_F(PlayerDataTest, FileBackingWithAutoSaveWritesEveryKeyAtOnce) {
    // The shipped pass phrase beside a configuration that asks for the file and autosave.
    const auto resources = folder / "resources";
    std::filesystem::create_directories(resources / "Resources/Config");
    std::filesystem::copy(TestSupport::SourcePath("assets/Resources/Config/HollinSettings.json"),
                          resources / "Resources/Config/HollinSettings.json");
    ASSERT_TRUE(Engine::Files::WriteAllText(resources / "Resources/Config/GameConfig.json",
                                            R"({"DataType": "PersistentData", "AutoSave": true})"));
    NewRun("2.0");
    // Set after NewRun and before Initialize, so the manager reads this configuration when it
    // opens the store.
    Engine::Resources::SetRoot(resources);
    ASSERT_EQ(Initialize(), InitializationResult::Initialized);
    // Goes back to the saved file for each check instead of asking the manager's store, and no
    // Save is raised in between. A value found here was therefore written by autosave.
    const auto onDisk = [] { return OrvendellGames::HollinModule::Hollin::PersistentPath("playerData"); };
    EXPECT_EQ(onDisk()->Get<std::string>("AppVersion"), "2.0");  // the version check's writes
    // True is the fallback, so a false result proves that the key was really written.
    EXPECT_FALSE(onDisk()->Get<bool>("FirstSession", true));
    PlayerData::Level(6);
    EXPECT_EQ(onDisk()->Get<uint64_t>("Level"), 6u);
    // The file is used in place of the settings store, not alongside it.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(StoreKey()));
}

TEST_F(PlayerDataTest, VersionLabelShowsVersionAndShortCommit) {
    Engine::Application::version = "3.1.4";
    auto* go = world->CreateGameObject("label", nullptr);
    auto* text = go->AddComponent<Engine::Text>();
    auto* label = go->AddComponent<Behaviours::VersionTextManager>();
    EXPECT_EQ(text->text, "v3.1.4");  // no commit_hash asset shipped
    const auto fixtures = TestSupport::SourcePath("tests/publisher/framework/version_fixture");
    Engine::Resources::SetRoot(fixtures);
    // The label was filled when the component was added, before the resources were switched, so it
    // has to be refreshed by hand. The fixture folder supplies a commit, of which seven characters
    // are shown after the dash.
    label->UpdateVersionText();
    EXPECT_EQ(text->text, "v3.1.4-0123456");
}

}  // namespace
