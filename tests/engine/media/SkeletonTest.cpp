/*
 * Plays the animations of a small skeleton on numbered tracks and checks when entries start,
 * complete, end and hand over to queued ones. SetUp hooks the events of the animation state so
 * that each adds a line with the game time to log, which tests compare after stepping. The entries
 * returned by SetAnimation and AddAnimation are checked for delay, track time and identity. Other
 * tests cover time scales, refused requests, skins and the component's own start.
 */
#include <gtest/gtest.h>

#include "engine/data/JsonDocument.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/media/MediaTestSupport.h"

using namespace Engine;

namespace MediaTest {
namespace {

// Tests also pick animations by their position here: idle is 0, win is 1, jump is 2. The default
// skin lists no attachments, so body keeps the one of its slot and hat stays empty until the red
// skin fills it.
constexpr const char* kHero = R"({
  "animations": [{"name": "idle", "duration": 1}, {"name": "win", "duration": 0.5}, {"name": "jump", "duration": 0.3}],
  "slots": [{"name": "body", "attachment": "body"}, {"name": "hat", "attachment": ""}],
  "skins": [{"name": "default"},
            {"name": "red", "attachments": [{"slot": "body", "attachment": "body_red"}, {"slot": "hat", "attachment": "cap"}]}]
})";

class SkeletonTest : public MediaWorld {
protected:
    void SetUp() override {
        MediaWorld::SetUp();
        data = std::make_shared<SkeletonData>();
        data->name = "hero";
        std::string error;
        ASSERT_TRUE(JsonDocument::FromJson(kHero, *data, &error)) << error;
        go = GameObject::Create("hero");
        skel = go->AddComponent<SkeletonAnimation>();
        skel->skeletonDataAsset = data;
        // Needs the asset set first. Without one it returns false and state() stays null, so the
        // handlers below could not be added.
        ASSERT_TRUE(skel->Initialize());
        state = skel->state();
        state->Start.Add([this](TrackEntry& e) { Note("start " + e.Animation.Name); });
        state->Complete.Add([this](TrackEntry& e) { Note("complete " + e.Animation.Name); });
        state->End.Add([this](TrackEntry& e) { Note("end " + e.Animation.Name); });
    }
    void Note(const std::string& what) {
        char buf[16];
        // One decimal suits the steps of 0.1 and gives texts such as "@0.5" for the tests to
        // compare.
        std::snprintf(buf, sizeof buf, "@%.1f", Time::time);
        log.push_back(what + buf);
    }
    std::shared_ptr<SkeletonData> data;
    GameObject* go = nullptr;
    SkeletonAnimation* skel = nullptr;
    AnimationState* state = nullptr;
    std::vector<std::string> log;
};

TEST_F(SkeletonTest, CompleteArrivesAtTheDurationOnceOrEveryLoop) {
    auto entry = state->SetAnimation(0, "win", false);
    int entryCompletes = 0;
    // Added to the entry and not to the state, so it counts the completes of this entry alone.
    entry->Complete.Add([&](TrackEntry&) { ++entryCompletes; });
    StepTo(0.4);
    EXPECT_EQ(entryCompletes, 0);
    StepTo(0.5);
    EXPECT_EQ(entryCompletes, 1);
    StepTo(2.0);
    // A clip that does not loop completes once, even though its entry stays current while time
    // runs on.
    EXPECT_EQ(entryCompletes, 1);
    EXPECT_EQ(state->GetCurrent(0), entry);  // holds its last frame
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);

    log.clear();
    state->SetAnimation(0, 0, true);  // by index: idle, looping
    StepTo(5.0);
    // win completed at 0.5 but ends only at 2.0, when idle replaces it, and its end comes before
    // the start of idle.
    EXPECT_EQ(log, (std::vector<std::string>{"end win@2.0", "start idle@2.0", "complete idle@3.0",
                                             "complete idle@4.0", "complete idle@5.0"}));
    EXPECT_FALSE(entry->IsActive());
}

TEST_F(SkeletonTest, AddAnimationByIndexQueuesLikeByNameAndRefusesBadIndices) {
    state->SetAnimation(0, "win", false);
    auto next = state->AddAnimation(0, 2, false, 0);  // jump
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Animation.Name, "jump");
    // A delay of 0 is replaced by the time until the clip before it has played, here the 0.5
    // seconds of win.
    EXPECT_FLOAT_EQ(next->Delay, 0.5f);
    StepTo(0.6);
    EXPECT_EQ(state->GetCurrent(0), next);
    // The nearest indices outside the valid range of 0 to 2.
    for (int bad : {-1, 3}) {
        // Cleared in each round, so that the second index cannot pass on the error logged for the
        // first.
        Log::ClearCaptured();
        EXPECT_EQ(state->AddAnimation(0, bad, false, 0), nullptr);
        EXPECT_TRUE(Log::Contains("out of range", LogType::Error));
    }
    // Animation 0 exists, so it is the track that is refused: valid tracks stay below kMaxTracks.
    EXPECT_EQ(state->AddAnimation(AnimationState::kMaxTracks, 0, false, 0), nullptr);
}

TEST_F(SkeletonTest, QueuedAnimationStartsWhenTheCurrentOneHasPlayed) {
    state->SetAnimation(0, "win", false);
    auto next = state->AddAnimation(0, "idle", true, 0);
    // A delay above 0 counts from the start of the entry before it: idle starts at 0.5, so jump
    // starts at 1.0.
    auto after = state->AddAnimation(0, "jump", false, 0.5f);  // half a second into idle
    EXPECT_FLOAT_EQ(next->Delay, 0.5f);
    StepTo(1.1);
    // idle is replaced halfway through its first loop, so it has an end but no complete.
    EXPECT_EQ(log, (std::vector<std::string>{"start win@0.0", "complete win@0.5", "end win@0.5", "start idle@0.5",
                                             "end idle@1.0", "start jump@1.0"}));
    EXPECT_EQ(state->GetCurrent(0), after);
    EXPECT_NEAR(after->TrackTime(), 0.1f, 1e-4);
}

TEST_F(SkeletonTest, QueueAfterALoopWaitsForTheLoopInProgressAndEmptyTrackWaitsTheDelay) {
    state->SetAnimation(0, "idle", true);
    StepTo(1.3);
    auto next = state->AddAnimation(0, "win", false, 0);
    // At 1.3 the second loop is in progress and finishes at 2.0. The delay is measured from the
    // start of idle, hence 2.0 and not the 0.7 still to wait.
    EXPECT_FLOAT_EQ(next->Delay, 2.0f);
    StepTo(1.9);
    EXPECT_NE(state->GetCurrent(0), next);
    StepTo(2.0);
    EXPECT_EQ(state->GetCurrent(0), next);

    // Nothing plays on track 1, so the entry becomes current at once but waits out its delay
    // there. Added at 2.0, it runs from 2.4 and has a track time of 0.2 at 2.6.
    auto delayed = state->AddAnimation(1, "jump", false, 0.4f);
    EXPECT_EQ(state->GetCurrent(1), delayed);
    StepTo(2.6);
    EXPECT_FLOAT_EQ(delayed->TrackTime(), 0.2f);
}

TEST_F(SkeletonTest, TimeScalesMultiply) {
    skel->timeScale = 2;
    auto e = state->SetAnimation(0, "idle", false);
    e->TimeScale = 0.5f;
    state->TimeScale = 2;
    StepTo(0.3);
    // The three scales give 2 * 0.5 * 2 = 2, so 0.3 seconds of game time are 0.6 on the track, and
    // the one-second clip completes at 0.5.
    EXPECT_NEAR(e->TrackTime(), 0.6f, 1e-4);
    StepTo(0.5);
    EXPECT_TRUE(e->IsComplete());
}

TEST_F(SkeletonTest, ReplacingInsideACompleteHandlerIsSafe) {
    auto first = state->SetAnimation(0, "jump", false);
    // Replaces the current entry while its own event is still being delivered. jump completes at
    // 0.3, so win starts there and completes at 0.3 + 0.5 = 0.8, exactly once.
    first->Complete.Add([this, first](TrackEntry&) { state->SetAnimation(0, "win", false); });
    StepTo(1.0);
    EXPECT_EQ(state->GetCurrent(0)->Animation.Name, "win");
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete win@0.8"), 1);
}

TEST_F(SkeletonTest, BadRequestsAreErrorsThatChangeNothing) {
    auto current = state->SetAnimation(0, "idle", true);
    EXPECT_EQ(state->SetAnimation(0, "fly", true), nullptr);
    // Index 7 lies past the three animations, and the call below fails on its track instead.
    EXPECT_EQ(state->SetAnimation(0, 7, true), nullptr);
    EXPECT_EQ(state->SetAnimation(-1, "idle", true), nullptr);
    EXPECT_EQ(state->AddAnimation(AnimationState::kMaxTracks, "idle", true, 0), nullptr);
    EXPECT_EQ(state->GetCurrent(0), current);
    EXPECT_EQ(state->GetCurrent(9), nullptr);
    EXPECT_TRUE(Log::Contains("'fly' not found", LogType::Error));
    EXPECT_TRUE(Log::Contains("out of range", LogType::Error));
}

TEST_F(SkeletonTest, SkinsFillTheirSlotsAndUnknownSkinsKeepTheCurrentOne) {
    Skeleton* s = skel->skeleton();
    EXPECT_EQ(s->SkinName(), "default");
    EXPECT_EQ(s->FindSlot("body")->attachment, "body");
    EXPECT_TRUE(s->SetSkin("red"));
    s->SetSlotsToSetupPose();
    EXPECT_EQ(s->FindSlot("body")->attachment, "body_red");
    EXPECT_EQ(s->FindSlot("hat")->attachment, "cap");
    s->SetAttachment("hat", "");
    // Undoes the change made by hand: with the red skin, the setup pose of hat is cap and not the
    // empty attachment of the slot itself.
    s->SetToSetupPose();
    EXPECT_EQ(s->FindSlot("hat")->attachment, "cap");
    EXPECT_FALSE(s->SetSkin("blue"));
    EXPECT_TRUE(Log::Contains("skin 'blue' not found", LogType::Error));
    EXPECT_EQ(s->SkinName(), "red");
}

TEST_F(SkeletonTest, ComponentStartsItsAnimationAndSortsThroughTheMeshRenderer) {
    GameObject* other = GameObject::Create("other");
    // Held inactive while the fields are filled in, because the component reads them when it
    // awakes.
    other->SetActive(false);
    auto* c = other->AddComponent<SkeletonAnimation>();
    c->skeletonDataAsset = data;
    c->animationName = "win";
    c->initialSkinName = "red";
    other->SetActive(true);  // awakes here
    ASSERT_TRUE(c->valid());
    EXPECT_EQ(c->state()->GetCurrent(0)->Animation.Name, "win");
    EXPECT_EQ(c->skeleton()->FindSlot("body")->attachment, "body_red");
    // No line of this test adds a MeshRenderer, so the component has to bring one to its object.
    c->meshRenderer()->sortingOrder = 12;
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->sortingOrder, 12);
    EXPECT_EQ(c->meshRenderer(), other->GetComponent<MeshRenderer>());

    // There is no asset here, so Initialize fails and no state is created.
    auto* bare = GameObject::Create("bare")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(bare->Initialize());
    EXPECT_EQ(bare->state(), nullptr);
    Step(0.1);  // an uninitialized component updates harmlessly
}

}  // namespace
}  // namespace MediaTest
