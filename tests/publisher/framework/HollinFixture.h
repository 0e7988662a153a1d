#pragma once
// A temporary persistent folder with the settings store opened in it, and the shipped assets.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/data/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "publisher/framework/HollinSettings.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace FrameworkTesting {

class HollinFixture : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("pq_hollin_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::Application::persistentDataPath = folder.string();
        ASSERT_TRUE(Engine::PlayerPrefs::Open(folder));
        Engine::Resources::SetRoot(TestSupport::SourcePath("assets"));
    }
    void TearDown() override {
        Engine::PlayerPrefs::Close();
        Engine::Resources::SetRoot({});
        OrvendellGames::HollinModule::HollinSettings::ResetForTests();
        Engine::Application::persistentDataPath.clear();
        std::filesystem::remove_all(folder);
        FrameworkTest::TearDown();
    }
    // Frames until a worker's answer has been delivered; bounded, yielding briefly between frames.
    bool FramesUntil(const std::function<bool()>& done) { return EngineTest::StepUntilFromWorker(*world, done); }
    static bool Logged(const std::string& text) { return Engine::Log::Contains(text); }

    std::filesystem::path folder;
};

}  // namespace FrameworkTesting
