/*
 * Checks tween timing, callbacks, loops and handles on a simulated clock. The tests start a tween,
 * often on the fixture's float through Linear, move the clock with Step or StepTo, then read the
 * value, what the callbacks recorded and the state of the handle. One group covers playback, with
 * a table of cases for loops; the other covers killing, dead handles and bad input. Waiter runs a
 * tween inside a routine, to pin down the frame on which the routine resumes. StepTo moves in
 * steps of 0.1 s here, and the expected values rely on that grid.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace TweenTest {
namespace {

using TweenTiming = TweenWorld;

TEST_F(TweenTiming, ReachesTheEndAtItsDurationAndCompletesOnce) {
    int completed = 0;
    Tween t = Linear(10, 1.0f).OnComplete([&] { ++completed; });
    StepTo(0.5);
    EXPECT_NEAR(value, 5, 1e-4);
    EXPECT_NEAR(t.Elapsed(), 0.5, 1e-5);
    StepTo(0.9);
    EXPECT_EQ(completed, 0);
    StepTo(1.0);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Stepping a second past the end shows that the finished tween is not run again.
    StepTo(2.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad) {
    // Linear would set its own ease, so the tween is made directly. OutQuad at half time gives 1 -
    // 0.5 * 0.5 = 0.75.
    DOTween::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    StepTo(0.5);
    EXPECT_NEAR(value, 0.75f, 1e-4);
}

// The start value is read when the delay ends, not at creation. The tween therefore runs from 100
// to 105 between 0.5 s and 1.5 s, and stands at 102.5 at 1.0 s.
TEST_F(TweenTiming, DelayHoldsTheStartAndRelativeEndIsTakenWhenTheDelayEnds) {
    bool started = false;
    Linear(5, 1.0f).SetDelay(0.5f).SetRelative().OnStart([&] { started = true; });
    StepTo(0.3);
    value = 100;  // moved by someone else during the delay
    StepTo(0.5);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(value, 100);
    StepTo(1.0);
    EXPECT_NEAR(value, 102.5f, 1e-3);
    StepTo(1.5);
    EXPECT_FLOAT_EQ(value, 105);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    double midTime;
    float atMid;
    float atEnd;
};

class TweenLoops : public TweenWorld, public ::testing::WithParamInterface<LoopCase> {};

// One loop lasts a second, so the loop count is also the total time. Yoyo at 1.2 s is 0.2 into the
// way back, hence 8; an even number of yoyo loops ends at the start. Incremental adds 10 a loop,
// so 1.5 s gives 10 + 5 = 15.
TEST_P(TweenLoops, EndValuesAndStepEvents) {
    const LoopCase& c = GetParam();
    int steps = 0, completes = 0;
    Linear(10, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    StepTo(c.midTime);
    EXPECT_NEAR(value, c.atMid, 1e-3);
    // One step before the end no completion may have been reported, and the step events are
    // counted only after a further second, when extra ones would show.
    StepTo(c.loops - 0.1);
    EXPECT_EQ(completes, 0);
    StepTo(c.loops + 1.0);
    EXPECT_FLOAT_EQ(value, c.atEnd);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoops,
                         ::testing::Values(LoopCase{"RestartTwice", 2, LoopType::Restart, 1.5, 5, 10},
                                           LoopCase{"YoyoTwiceEndsAtStart", 2, LoopType::Yoyo, 1.2, 8, 0},
                                           LoopCase{"YoyoThriceEndsAtEnd", 3, LoopType::Yoyo, 2.5, 5, 10},
                                           LoopCase{"IncrementalAddsTheChange", 3, LoopType::Incremental, 1.5, 15, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop count of -1 never ends, so the duration is infinite; 10 s of 0.25 s loops make 40.
// Killing without completing runs OnKill but not OnComplete, yet the handle then reads as
// completed.
TEST_F(TweenTiming, EndlessLoopsNeverCompleteUntilKilled) {
    int completes = 0, kills = 0;
    Tween t = Linear(1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    StepTo(10);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 40);
    t.Kill();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(t.IsCompleted());  // what an awaiting routine sees
}

TEST_F(TweenTiming, IndependentUpdateRunsWhileTimeScaleIsZero) {
    float scaled = 0;
    DOTween::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    Tween unscaled = Linear(1, 0.5f).SetUpdate(true);
    bool realtimeCall = false, gameTimeCall = false;
    DOVirtual::DelayedCall(0.3f, [&] { realtimeCall = true; });
    // The last argument ties the call to game time; without it the call above runs on while the
    // time scale is zero.
    DOVirtual::DelayedCall(0.3f, [&] { gameTimeCall = true; }, false);
    Time::timeScale = 0;
    // Step is counted by hand because game time stands still at scale zero, and StepTo, which
    // waits for game time, would loop forever.
    for (int i = 0; i < 5; ++i) Step(0.1);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(unscaled.IsComplete());
    EXPECT_TRUE(realtimeCall);
    EXPECT_FALSE(gameTimeCall);
    EXPECT_EQ(scaled, 0);
    Time::timeScale = 1;
    for (int i = 0; i < 5; ++i) Step(0.1);
    EXPECT_TRUE(gameTimeCall);
    EXPECT_FLOAT_EQ(scaled, 1);
}

// Even with no duration, the setter and the callbacks wait for a step. That leaves the caller time
// to attach OnComplete after the tween has been created.
TEST_F(TweenTiming, ZeroLengthCompletesAtTheNextTweenStepNotAtCreation) {
    bool done = false;
    Tween t = Linear(7, 0).OnComplete([&] { done = true; });
    bool called = false;
    DOVirtual::DelayedCall(0, [&] { called = true; });
    EXPECT_FALSE(done);
    EXPECT_FALSE(called);
    EXPECT_EQ(value, 0);
    Step(0.01);
    EXPECT_TRUE(done);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTiming, CallbacksRunInLifecycleOrder) {
    Linear(1, 0.2f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    StepTo(1);
    // Start comes once, step once for each of the two loops, and kill last, since a completed
    // tween is killed automatically by default.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
}

TEST_F(TweenTiming, OnUpdateCountsIntegersEveryStep) {
    int shown = 0;
    std::vector<int> seen;
    DOTween::To<int>([&] { return shown; }, [&](int v) { shown = v; }, 100, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(shown); });
    // Ten steps of 0.1 give ten updates. OnUpdate runs after the setter, so index 2, the third
    // step, already sees 30, and the completing step still reports 100.
    StepTo(1);
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen[2], 30);
    EXPECT_EQ(seen.back(), 100);
}

TEST_F(TweenTiming, VirtualCountersHandEveryStepTheirValue) {
    std::vector<int> ints;
    std::vector<float> floats;
    DOVirtual::Int(10, 0, 0.5f, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
    DOVirtual::Float(0, 1, 0.5f, [&](float v) { floats.push_back(v); }).SetEase(Ease::Linear);
    StepTo(1);
    // Five steps of 0.1 take 2 off each time. The starting 10 is not handed over, and nothing
    // follows the end although the clock runs on to 1 s.
    EXPECT_EQ(ints, (std::vector<int>{8, 6, 4, 2, 0}));
    ASSERT_EQ(floats.size(), 5u);
    EXPECT_FLOAT_EQ(floats.back(), 1);
    EXPECT_FALSE(DOVirtual::Int(0, 1, 1, nullptr).IsActive());
}

// The value is 3 when paused at 0.3 s, and the pause until 0.6 s adds nothing; 0.2 s more gives 5.
// Restart and Complete set the value at once, without waiting for a step.
TEST_F(TweenTiming, PausePlayRestartAndComplete) {
    Tween t = Linear(10, 1.0f).SetAutoKill(false);
    StepTo(0.3);
    t.Pause();
    StepTo(0.6);
    EXPECT_NEAR(value, 3, 1e-3);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    StepTo(0.8);
    EXPECT_NEAR(value, 5, 1e-3);
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0);
    StepTo(0.9);
    EXPECT_NEAR(value, 1, 1e-3);
    t.Complete();
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept by SetAutoKill(false)
}

using TweenKill = TweenWorld;

TEST_F(TweenKill, ByIdAndByTargetTakeOnlyTheirOwn) {
    int other = 0;
    Tween a = Linear(1, 1).SetId("intro");
    Tween b = Linear(1, 1).SetId(7);
    Tween c = Linear(1, 1).SetTarget(&other);
    Tween d = Linear(1, 1);
    EXPECT_TRUE(DOTween::IsTweening("intro"));
    EXPECT_EQ(DOTween::Kill("intro"), 1);
    EXPECT_EQ(DOTween::Kill(7), 1);
    EXPECT_EQ(DOTween::Kill(&other), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(d.IsActive());
    EXPECT_EQ(DOTween::Kill("intro"), 0);
    // Kill returns how many tweens it ended. Three are gone by now, so only d is left to count.
    EXPECT_EQ(DOTween::KillAll(), 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenKill, CompleteTrueJumpsToTheEndAndRunsOnComplete) {
    bool completed = false;
    Linear(10, 1).SetId("x").OnComplete([&] { completed = true; });
    StepTo(0.2);
    DOTween::Kill("x", true);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenKill, DestroyedTargetEndsTheTweenWithoutCallbacksOrSetterCalls) {
    GameObject* go = GameObject::Create("box");
    bool anyCallback = false;
    Tween t = DOMoveX(go->transform(), 10, 1).OnComplete([&] { anyCallback = true; }).OnKill([&] { anyCallback = true; });
    int sets = 0;
    Tween counter = Linear(1, 1).SetTarget(go).OnUpdate([&] { ++sets; });
    StepTo(0.2);
    int setsBefore = sets;
    Destroy(go);
    // Destroy takes effect at the end of the frame, so two steps are needed: the first still
    // updates the counter once, the second must not.
    Step(0.1);  // destroyed at the end of this frame
    Step(0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(counter.IsActive());
    EXPECT_FALSE(anyCallback);
    EXPECT_EQ(sets, setsBefore + 1);  // the frame of Destroy still ran
    t.Kill(true);                     // harmless on the dead handle
    t.SetEase(Ease::InBack).Restart();
    EXPECT_FALSE(anyCallback);
}

TEST_F(TweenKill, KillingInsideOwnCompletionAndKillingOthersIsSafe) {
    int kills = 0;
    float other = 0;
    Tween victim = DOTween::To<float>([&] { return other; }, [&](float v) { other = v; }, 10.0f, 2.0f).SetEase(Ease::Linear);
    // Declared before it is assigned, so that the callback, which captures by reference, finds the
    // finished handle when it runs.
    Tween self;
    self = Linear(1, 0.5f)
               .OnComplete([&] {
                   // The tween is killed repeatedly while it is still completing, and the
                   // automatic kill follows. OnKill must run once all the same.
                   self.Kill();
                   self.Kill(true);
                   victim.Kill();
                   DOTween::KillAll();
               })
               .OnKill([&] { ++kills; });
    StepTo(0.5);
    // Taken right after the kill, so that any later movement of the victim would show as a
    // difference.
    float otherAtKill = other;
    StepTo(1.5);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(other, otherAtKill);
}

// The tween stores a callback that holds a handle to the same tween, which could keep both alive.
// The weak pointer expires only if the closure is destroyed after the kill in the third loop.
TEST_F(TweenKill, HandleCapturedInItsOwnCallbackDoesNotLeak) {
    auto probe = std::make_shared<int>(0);
    std::weak_ptr<int> weak = probe;
    {
        Tween t = Linear(1, 0.1f).SetLoops(-1);
        t.OnStepComplete([t, probe]() mutable {
            if (++*probe == 3) t.Kill();
        });
    }
    // Drops the test's own reference, leaving the closure's copy as the one that counts.
    probe.reset();
    StepTo(1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(TweenKill, BadInputGivesErrorsAndEmptyHandles) {
    Tween none = DOMove(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(Log::Contains("DOMove", LogType::Error));
    Tween noSetter = DOTween::To<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(noSetter.IsActive());
    none.SetDelay(1).OnComplete([] {}).Kill(true);  // all harmless
    // An empty handle reads as completed, like a killed one.
    EXPECT_TRUE(none.IsCompleted());
}

// A routine host that waits for a tween it starts.
class Waiter : public Component {
    PQ_COMPONENT(Waiter)
public:
    float value = 0;
    // Stays negative until the routine has got past its wait.
    double doneAt = -1;
    void Start() override { StartRoutine(this, Run()); }
    Routine Run() {
        Tween t = DOTween::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.3f);
        co_await WaitForCompletion(t);
        doneAt = Time::time;
    }
};

TEST_F(TweenTiming, RoutineAwaitsCompletionOnGameTimeFromItsCreationFrame) {
    Step(0.1);
    GameObject* go = GameObject::Create("waiter");
    auto* w = go->AddComponent<Waiter>();
    // The tween's 0.3 s are therefore the steps to 0.3, 0.4 and 0.5, and at 0.4 the routine must
    // still be waiting.
    Step(0.1);  // Start runs at 0.2 and makes the tween; it takes no time from this frame
    EXPECT_EQ(w->value, 0);
    StepTo(0.4);
    EXPECT_LT(w->doneAt, 0);
    StepTo(0.5);
    EXPECT_FLOAT_EQ(w->value, 1);
    StepTo(0.6);  // the routine resumes on the frame after the tween phase that completed it
    EXPECT_NEAR(w->doneAt, 0.6, 1e-6);
}

}  // namespace
}  // namespace TweenTest
