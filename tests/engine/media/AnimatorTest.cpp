/*
 * Runs a small door state machine, parsed from JSON, on the simulated clock and checks how
 * Animator changes state and sends end events. The tests set parameters or call Play, step the
 * world, then read the current state and the messages that a Listener on the same object noted
 * with their times. Transitions that depend on parameters are taken while the world steps, so a
 * test has to step before it looks for one.
 */
#include <gtest/gtest.h>

#include "engine/data/JsonDocument.h"
#include "engine/media/Animator.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace Engine;

namespace MediaTest {
namespace {

// Idle loops until the Open trigger is set while Locked is false. Opening moves on by itself:
// exitTime 1 is a share of the clip, so it leaves after its full 0.5 seconds. The Any transition
// needs Power above 0.5 and Stage equal to 2, and Stage starts at 1. The trigger Open and the
// state Open merely share a name.
constexpr const char* kDoor = R"({
  "defaultState": "Idle",
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Locked", "type": "Bool"},
                 {"name": "Power", "type": "Float"}, {"name": "Stage", "type": "Int", "defaultInt": 1}],
  "states": [{"name": "Idle", "length": 1, "loop": true, "endEvent": "OnIdleLoop"},
             {"name": "Opening", "length": 0.5, "endEvent": "OnOpened"},
             {"name": "Open", "length": 1},
             {"name": "Charged", "length": 1}],
  "transitions": [{"from": "Idle", "to": "Opening",
                   "conditions": [{"parameter": "Open", "mode": "If"}, {"parameter": "Locked", "mode": "IfNot"}]},
                  {"from": "Opening", "to": "Open", "hasExitTime": true, "exitTime": 1},
                  {"from": "Any", "to": "Charged",
                   "conditions": [{"parameter": "Power", "mode": "Greater", "threshold": 0.5},
                                  {"parameter": "Stage", "mode": "Equals", "threshold": 2}]}]
})";

class AnimatorTest : public MediaWorld {
protected:
    void SetUp() override {
        MediaWorld::SetUp();
        auto controller = std::make_shared<AnimatorController>();
        std::string error;
        ASSERT_TRUE(JsonDocument::FromJson(kDoor, *controller, &error)) << error;
        GameObject* go = GameObject::Create("door");
        listener = go->AddComponent<Listener>();
        animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
    }
    std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }
    int Count(const std::string& method) {
        int n = 0;
        // The comparison yields a bool, which adds 1 for each match.
        for (auto& [m, t] : listener->received) n += m == method;
        return n;
    }
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsAClipWhoseEndEventArrivesAtItsLength) {
    // No frame has run yet, so the default state has to be readable right after the controller is
    // assigned.
    EXPECT_EQ(State(), "Idle");
    StepTo(0.2);
    animator->SetTrigger("Open");
    Step(0.1);  // the transition is taken in this frame's Update
    EXPECT_EQ(State(), "Opening");
    // Opening began at 0.3 and lasts 0.5, so its end event is due at 0.8 and must not have arrived
    // at 0.7.
    StepTo(0.7);
    EXPECT_TRUE(listener->received.empty() || listener->received.back().first != "OnOpened");
    StepTo(0.8);
    ASSERT_FALSE(listener->received.empty());
    EXPECT_EQ(listener->received.back().first, "OnOpened");
    EXPECT_NEAR(listener->received.back().second, 0.8, 1e-9);
    EXPECT_EQ(State(), "Open");  // the exit-time transition follows in the same frame
    animator->Play("Idle");
    StepTo(1.2);
    EXPECT_EQ(State(), "Idle");  // the trigger was used up
}

TEST_F(AnimatorTest, LoopingClipSendsItsEndEventEveryLoopAndSpeedScalesTime) {
    StepTo(3.0);
    EXPECT_EQ(Count("OnIdleLoop"), 3);
    // normalizedTime counts the loops already played as well, so three rounds of a one-second clip
    // read 3.0 and not 0.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 3.0f, 1e-4);
    animator->speed = 2;
    StepTo(4.0);
    // At speed 2 the second from 3.0 to 4.0 holds two more loops, which makes 5.
    EXPECT_EQ(Count("OnIdleLoop"), 5);
    animator->SetEnabled(false);
    StepTo(6.0);
    EXPECT_EQ(Count("OnIdleLoop"), 5);
}

TEST_F(AnimatorTest, ConditionsMustAllHold) {
    animator->SetBool("Locked", true);
    animator->SetTrigger("Open");
    Step(0.1);
    // The trigger is set, but Locked fails its IfNot condition, so the transition is not taken.
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->GetBool("Locked"));

    animator->SetFloat("Power", 0.7f);
    Step(0.1);
    EXPECT_EQ(State(), "Idle");  // Stage is still 1
    animator->SetInteger("Stage", 2);
    Step(0.1);
    EXPECT_EQ(State(), "Charged");
    // Unlike a trigger, an Int keeps its value after the transition that tested it.
    EXPECT_EQ(animator->GetInteger("Stage"), 2);
}

TEST_F(AnimatorTest, BadNamesAreReportedAndChangeNothing) {
    animator->SetTrigger("Nope");
    EXPECT_TRUE(Log::Contains("'Nope' does not exist", LogType::Warning));
    // This name exists but has another type, which is refused with a warning of its own.
    animator->SetFloat("Locked", 1);
    EXPECT_TRUE(Log::Contains("'Locked' is a Bool", LogType::Warning));
    animator->Play("Flying");
    EXPECT_TRUE(Log::Contains("'Flying' could not be found", LogType::Error));
    EXPECT_EQ(State(), "Idle");
    // Starts on layer 0 halfway through the clip, and both state and time can be read without a
    // step.
    animator->Play("Open", 0, 0.5f);
    EXPECT_EQ(State(), "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, EndEventWithoutReceiverIsAnError) {
    // Without the listener nothing on the object takes the message that the first loop sends at
    // 1.0.
    DestroyImmediate(listener);
    StepTo(1.0);
    EXPECT_TRUE(Log::Contains("OnIdleLoop has no receiver", LogType::Error));
}

TEST_F(AnimatorTest, ReactivationRestartsFromTheDefaultState) {
    animator->Play("Open");
    animator->SetInteger("Stage", 5);
    // Switching the object off and on resets the parameters along with the state: Stage goes from
    // 5 back to the defaultInt of 1.
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator->GetInteger("Stage"), 1);
}

}  // namespace
}  // namespace MediaTest
