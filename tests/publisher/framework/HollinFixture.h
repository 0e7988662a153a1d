#pragma once
// The framework fixture over the shipped assets, with the store's settings put back after each test.
#include <chrono>
#include <string>
#include <vector>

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
        Engine::Resources::SetRoot(TestSupport::SourcePath("assets"));
    }
    void TearDown() override {
        OrvendellGames::HollinModule::HollinSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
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
};

}  // namespace FrameworkTesting
