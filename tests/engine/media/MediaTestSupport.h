#pragma once
// A world on the simulated clock, a scratch folder, and a component that answers messages.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/core/TestWorld.h"

namespace MediaTest {

class MediaWorld : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        WorldTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "pq-media-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        WorldTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        Engine::Time::Reset();
    }
    std::filesystem::path Write(const std::string& relative, const std::string& text) {
        auto path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
    // Steps until the simulated game time reaches the given seconds.
    void StepTo(double seconds, double dt = 0.1) {
        while (Engine::Time::time < seconds - 1e-9) Step(dt);
    }
    std::filesystem::path dir;
};

// Notes every message it is sent, with the game time.
class Listener : public Engine::Component {
    PQ_COMPONENT(Listener)
public:
    std::vector<std::pair<std::string, double>> received;
    bool ReceiveMessage(std::string_view method) override {
        received.emplace_back(std::string(method), Engine::Time::time);
        return true;
    }
};

}  // namespace MediaTest
