#pragma once
// A world on the simulated clock and a float to tween.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "tests/engine/core/TestWorld.h"

namespace TweenTest {

class TweenWorld : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::Time::Reset();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Engine::Time::Reset();
    }
    // A linear float tween of `value` from its current value.
    Engine::Tween Linear(float end, float duration) {
        return Engine::DOTween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Engine::Ease::Linear);
    }
    // Steps until the simulated game time reaches the given seconds.
    void StepTo(double seconds, double dt = 0.1) {
        while (Engine::Time::time < seconds - 1e-9) Step(dt);
    }
    float value = 0;
    std::vector<std::string> log;
};

}  // namespace TweenTest
