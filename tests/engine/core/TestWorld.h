#pragma once
// A fresh engine world on the simulated clock with the log captured, for each test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace EngineTest {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::StartCapture();
        world = std::make_unique<Engine::World>(Engine::ClockMode::Simulated);
    }
    void TearDown() override {
        world.reset();
        Engine::Log::StopCapture();
    }
    void Step(double dt = 0.1) { world->Step(dt); }
    std::unique_ptr<Engine::World> world;
};

// Frames until something another thread delivers has arrived: bounded, pausing a millisecond
// between frames so the worker gets real time. True when it arrived.
inline bool StepUntilFromWorker(Engine::World& world, const std::function<bool()>& arrived, int maxFrames = 3000) {
    return world.StepUntil(
        [&] {
            if (arrived()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        },
        maxFrames, 0.01);
}

// Records lifecycle calls into a shared journal.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Engine::Component {
    PQ_COMPONENT(Recorder)
public:
    std::string id = "r";
    void Note(const std::string& what) { Journal().push_back(id + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

}  // namespace EngineTest
