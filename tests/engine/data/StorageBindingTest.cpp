/*
 * Checks that binding storage to the application makes a pause or a quit commit PlayerPrefs, and
 * that store errors reach the engine log. Each test binds a fresh temporary folder, writes through
 * PlayerPrefs, then opens the settings file separately to see what has been committed. Teardown
 * unbinds and closes the prefs before it deletes the folder they live in.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/data/StorageBinding.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/core/TestWorld.h"

namespace DataTest {

class StorageBindingTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "binding-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so pattern has to be writable and names the real
        // folder only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ASSERT_TRUE(Engine::BindStorageToApplication(folder.string()));
    }
    void TearDown() override {
        Engine::UnbindStorageFromApplication();
        Engine::PlayerPrefs::Close();
        std::filesystem::remove_all(folder);
        WorldTest::TearDown();
    }
    // What another reader of the file sees: only committed values.
    int32_t Committed(const char* key) {
        auto store = Engine::SettingsStore::Open(folder / Engine::PlayerPrefs::FileName);
        // -1 means the file opened but has no such key, -2 that it could not be opened, so the two
        // cases fail differently.
        return store ? store->GetInt(key, -1) : -2;
    }
    std::filesystem::path folder;
};

TEST_F(StorageBindingTest, PauseAndQuitCommit) {
    Engine::PlayerPrefs::SetInt("coins", 5);
    EXPECT_EQ(Committed("coins"), -1);
    Engine::Application::SetPause(false);
    EXPECT_EQ(Committed("coins"), -1) << "resuming does not commit";
    Engine::Application::SetPause(true);
    EXPECT_EQ(Committed("coins"), 5);

    Engine::PlayerPrefs::SetInt("coins", 6);
    Engine::Application::Quit();
    EXPECT_EQ(Committed("coins"), 6);
}

TEST_F(StorageBindingTest, StoreErrorsReachTheEngineLog) {
    Engine::SettingsStore::ReportError("disk on fire");
    EXPECT_TRUE(Engine::Log::Contains("disk on fire", Engine::LogType::Error));
}

TEST_F(StorageBindingTest, UnbindStopsTheCommits) {
    // TearDown unbinds once more after this, so a second unbind has to be accepted.
    Engine::UnbindStorageFromApplication();
    Engine::PlayerPrefs::SetInt("coins", 5);
    Engine::Application::SetPause(true);
    EXPECT_EQ(Committed("coins"), -1);
}

}  // namespace DataTest
