/*
 * Checks how a Sequence lays tweens, intervals and callbacks on one timeline and plays them back.
 * Each test builds a sequence, moves the game clock with Step or StepTo, and then compares the
 * animated values or the logged events with what that moment should show. Content has to be added
 * before the first step, because a started sequence refuses changes.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace TweenTest {
namespace {

class SequenceTest : public TweenWorld {
protected:
    // Notes an event with the game time it ran at.
    std::function<void()> Note(const std::string& what) {
        // The name is copied because the callback outlives the call, and the time is read when the
        // callback runs, not when it is made.
        return [this, what] {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s@%.2f", what.c_str(), Time::time);
            log.push_back(buf);
        };
    }
    // The tween keeps a reference to target, so target must outlive it. Linear easing keeps
    // expected values simple fractions.
    Tween Named(const std::string& name, float& target, float end, float duration) {
        return DOTween::To<float>([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + ".start"))
            .OnComplete(Note(name + ".complete"));
    }
    float a = 0, b = 0, c = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksRunInTimelineOrder) {
    Sequence s = DOTween::Sequence();
    // A and B start at 0, the interval ends at 1.5 where cb sits, and C starts at 0.25.
    // PrependInterval then moves all of them by 0.5, putting cb at 2.0. "first" is inserted
    // afterwards and so stays at 0.
    s.Append(Named("A", a, 1, 1.0f))
        .Join(Named("B", b, 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback(Note("cb"))
        .Insert(0.25f, Named("C", c, 1, 0.25f))
        .PrependInterval(0.5f)
        .InsertCallback(0, Note("first"))
        .OnComplete(Note("seq.complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    // Events are noted at the step that reaches them, so the callback at 0 logs 0.25.
    StepTo(1.0, 0.25);
    EXPECT_NEAR(a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(b, 1);
    StepTo(3.0, 0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0.25", "A.start@0.50", "B.start@0.50", "C.start@0.75",
                                             "B.complete@1.00", "C.complete@1.00", "A.complete@1.50", "cb@2.00",
                                             "seq.complete@2.00"}));
}

TEST_F(SequenceTest, LaterTweensOfTheSamePropertyStartWhereEarlierOnesEnded) {
    Sequence s = DOTween::Sequence();
    // The second tween must read its start value when it begins, not when it is appended: halfway
    // from 10 to 4 is 7.
    s.Append(Linear(10, 1.0f)).Append(Linear(4, 1.0f));
    StepTo(1.5);
    EXPECT_NEAR(value, 7, 1e-3);
    StepTo(2.0);
    EXPECT_FLOAT_EQ(value, 4);
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    int callbacks = 0;
    Sequence s = DOTween::Sequence();
    s.Append(Linear(10, 1.0f)).AppendCallback([&] { ++callbacks; }).SetLoops(2, LoopType::Yoyo);
    StepTo(1.5);
    EXPECT_NEAR(value, 5, 1e-3);
    StepTo(2.0);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_TRUE(s.IsCompleted());
    EXPECT_EQ(callbacks, 1);  // the turning point fires once

    Sequence r = DOTween::Sequence();
    // Starts at time 2.0 with value back at 0, so 3.5 is halfway through the second pass. Its
    // three passes add three callbacks to the earlier one.
    r.Append(Linear(10, 1.0f)).AppendCallback([&] { ++callbacks; }).SetLoops(3, LoopType::Restart);
    StepTo(3.5);
    EXPECT_NEAR(value, 5, 1e-3);
    StepTo(5.0);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(callbacks, 4);
}

TEST_F(SequenceTest, EaseBendsTheWholeTimeline) {
    Sequence s = DOTween::Sequence();
    // The ease acts on the sequence's progress: 0.5 becomes 0.25, which the linear child shows
    // directly.
    s.Append(Linear(1, 1.0f)).SetEase(Ease::InQuad);
    StepTo(0.5);
    EXPECT_NEAR(value, 0.25f, 1e-4);
}

TEST_F(SequenceTest, ContentCannotChangeOnceStartedAndTweensRunInOneSequenceOnly) {
    Tween t = Linear(1, 1.0f);
    Sequence s = DOTween::Sequence();
    s.Append(t);
    Sequence other = DOTween::Sequence();
    other.Append(t);
    EXPECT_TRUE(Log::Contains("already runs", LogType::Error));
    Step(0.1);
    s.AppendInterval(1);
    EXPECT_TRUE(Log::Contains("after it started", LogType::Error));
    // The late interval was refused, so the length is unchanged.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    s.Append(Tween());
    StepTo(1.0);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(SequenceTest, KillStopsChildrenAndADestroyedChildTargetOnlyDropsThatChild) {
    GameObject* go = GameObject::Create("gone");
    Sequence s = DOTween::Sequence();
    s.Append(DOMoveX(go->transform(), 5, 1.0f)).Join(Linear(10, 2.0f)).OnComplete(Note("done"));
    StepTo(0.5);
    // Only the move loses its target; the joined tween still runs to 2.0 and the sequence
    // completes.
    Destroy(go);
    StepTo(2.0);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"done@2.00"}));

    Sequence k = DOTween::Sequence();
    k.Append(Linear(0, 1.0f));
    StepTo(2.5);
    // Killed halfway from 10 to 0, so the value must stay where it is.
    k.Kill();
    float held = value;
    StepTo(4.0);
    EXPECT_FLOAT_EQ(value, held);
}

}  // namespace
}  // namespace TweenTest
