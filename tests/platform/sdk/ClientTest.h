#pragma once
// A test of one or more client stand-ins: a fresh world on the simulated clock and the clients
// fresh before and after each test.
#include <functional>

#include "tests/engine/core/TestWorld.h"

namespace ClientTesting {

template <class... Clients>
class ClientTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        (Clients::Instance().Reset(), ...);
    }
    void TearDown() override {
        (Clients::Instance().Reset(), ...);
        WorldTest::TearDown();
    }
    // A second of frames; then, when an answer is due, frames until it has come from any thread.
    void Settle(bool answerDue, const std::function<bool()>& arrived) {
        world->Advance(1);
        if (answerDue) EngineTest::StepUntilFromWorker(*world, arrived);
    }
};

}  // namespace ClientTesting
