#pragma once
// A temporary persistent folder with the settings store opened in it, and the shipped assets.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/data/Resources.h"
#include "engine/storage/Files.h"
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
    // The texts that saves since `since` kept aside under "<key>.corrupt-<time>" settings keys, oldest first.
    static std::vector<std::string> KeptTexts(const std::string& key, std::chrono::system_clock::time_point since) {
        std::vector<std::string> texts;
        const auto never = [](const std::string&) { return false; };
        for (auto t = std::chrono::floor<std::chrono::seconds>(since);
             t <= std::chrono::system_clock::now() + std::chrono::seconds(1); t += std::chrono::seconds(1)) {
            const std::string stamped = Engine::Files::AsideName(key, t, never);
            for (int n = 0; n < 10; ++n) {
                const std::string kept = n == 0 ? stamped : stamped + "-" + std::to_string(n);
                if (Engine::PlayerPrefs::HasKey(kept)) texts.push_back(Engine::PlayerPrefs::GetString(kept));
            }
        }
        return texts;
    }

    std::filesystem::path folder;
};

}  // namespace FrameworkTesting
