#pragma once
// What every publisher module test starts from: a fresh world on the simulated clock with the log
// captured, a temporary persistent folder with the settings store open in it, the framework's
// statics and every stand-in back to fresh, and Resources reading from a fixtures root.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/os/OsStandIns.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "publisher/framework/ResetRegistry.h"
#include "tests/engine/core/TestWorld.h"
#include "tests/support/SourceTree.h"

namespace ModuleTesting {

class ModuleFixture : public EngineTest::WorldTest {
protected:
    // The folder Resources reads from, below the repository root: the shipped assets unless a
    // module's fixture names its own fixtures folder.
    explicit ModuleFixture(std::string fixturesRoot = "assets") : fixturesRoot(TestSupport::SourcePath(fixturesRoot)) {}

    void SetUp() override {
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::SetRoot(fixturesRoot);
        EngineTest::WorldTest::SetUp();
        ResetStandIns();
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("pq_module_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::Application::persistentDataPath = folder.string();
        ASSERT_TRUE(Engine::PlayerPrefs::Open(folder)) << folder;
    }
    void TearDown() override {
        ResetStandIns();
        Engine::PlayerPrefs::Close();
        EngineTest::WorldTest::TearDown();
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::SetRoot({});
        Engine::Application::persistentDataPath.clear();
        std::filesystem::remove_all(folder);
    }
    // Every stand-in that exists, and the OS ones whether used yet or not.
    static void ResetStandIns() {
        Platform::Os::RegisterStandIns();
        Platform::Sdk::StandInRegistry::ResetAll();
    }

    // Messages written under a tag, in order.
    static std::vector<std::string> Lines(const std::string& tag) {
        std::vector<std::string> out;
        for (auto& e : Engine::Log::Captured())
            if (e.Tag == tag) out.push_back(e.Message);
        return out;
    }
    static std::vector<Engine::LogEntry> Entries(const std::string& tag) {
        std::vector<Engine::LogEntry> out;
        for (auto& e : Engine::Log::Captured())
            if (e.Tag == tag) out.push_back(e);
        return out;
    }
    static bool Logged(const std::string& text) { return Engine::Log::Contains(text); }
    // Up to the frame of the reachability poll that sees the new value.
    void Reach(Engine::NetworkReachability r) {
        using OrvendellGames::Tinkwell::Managers::InternetConnectionManager;
        InternetConnectionManager::Inject();
        Engine::Application::internetReachability = r;
        world->StepUntil([r] {
            return InternetConnectionManager::NetworkReachability() == OrvendellGames::Tinkwell::Managers::FromEngine(r);
        });
    }
    // Frames until a worker's answer has been delivered; bounded, yielding briefly between frames.
    bool FramesUntil(const std::function<bool()>& done) { return EngineTest::StepUntilFromWorker(*world, done); }

    std::filesystem::path fixturesRoot;
    std::filesystem::path folder;  // the persistent data folder
};

}  // namespace ModuleTesting
