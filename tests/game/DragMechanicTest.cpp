/*
 * Plays finger input against draggables and their boxes in a level built by code, then checks
 * where each draggable ends up, whether its mechanic succeeded and how many reports came. A test
 * first adds its mechanics and changes their settings, then initializes the level, and sends input
 * or raises events after that. Positions are given in screen pixels and turned into world
 * positions by WorldAt, where one pixel upward equals one world unit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector2;
using Engine::Vector3;
using GameTesting::WorldAt;
using Utilities::MechanicUtilities::BaseMechanic;

class DragMechanicTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>()->gameObject()->tag = "MainCamera";
        level = std::make_unique<GameTesting::LevelBuilder>();
        level->level->_levelBehaviourData.LevelMechanicType = Utilities::MechanicType::Drag;
    }

    // A draggable (100 x 100) resting at `from` and its box (200 x 200) at `box`, in screen pixels.
    DragMechanic* AddDrag(Vector2 from, Vector2 box, bool decoy = false, const std::string& name = "Drag") {
        auto* mechanic = level->AddMechanic<DragMechanic>(name, decoy);
        auto* draggable = Engine::GameObject::Create(name + "Draggable", mechanic->gameObject());
        draggable->transform()->SetPosition(WorldAt(from));
        // Centred on the object, so a press up to 50 px from the resting point still lands on the
        // draggable.
        draggable->AddComponent<Engine::BoxCollider2D>()->size = {100, 100};
        auto* boxObject = Engine::GameObject::Create(name + "Box", mechanic->gameObject());
        boxObject->tag = CompletionBoxUtility::kTag;
        boxObject->transform()->SetPosition(WorldAt(box));
        boxObject->AddComponent<CompletionBoxUtility>();
        auto* collider = boxObject->AddComponent<Engine::BoxCollider2D>();
        // A box at (800, 1500) therefore covers x from 700 to 900 and y from 1400 to 1600.
        collider->size = {200, 200};
        collider->isTrigger = true;
        // The mechanic's references are filled by hand here, so this has to happen before the
        // level is initialized.
        mechanic->_dragTriggerUtility = Engine::Ref<DragTriggerUtility>(draggable->AddComponent<DragTriggerUtility>());
        mechanic->_completionBox = Engine::Ref<Engine::GameObject>(boxObject);
        return mechanic;
    }
    void Hear() {
        // Counts reports from whichever mechanic sends them, so a test with two mechanics reads
        // their sum.
        level->wrapper->OnMechanicCheckCompleted.Add([this](BaseMechanic*) { ++reports; });
    }
    // Press at `from`, move to `to` over a few frames, hold there, release.
    void DragFinger(Vector2 from, Vector2 to) {
        Engine::InputSimulator input;
        input.Drag(from, to, 6);
        input.Play(Frame());
        // One more frame after the input has played gives whatever follows the release time to run
        // before a test looks.
        Frames(1);
    }
    // Reads the draggable's own position; the mechanic's object is its parent and is not what the
    // finger moves.
    static Vector3 At(const DragMechanic* m) { return m->DragableObject()->transform()->position(); }

    std::unique_ptr<GameTesting::LevelBuilder> level;
    int reports = 0;
};

TEST_F(DragMechanicTest, TheDraggableHangsAboveTheFingerByTheOffsetTheDebugOptionSets) {
    auto* drag = AddDrag({300, 600}, {800, 1500});
    level->Initialize();
    Engine::InputSimulator input;
    input.Press({300, 600});
    input.Play(Frame());
    input.Move({400, 700});
    input.Play(Frame());
    EXPECT_TRUE(drag->DragableObject()->IsHolding());
    // With the starting offset of 225, a finger at y 700 holds the draggable at y 925.
    EXPECT_EQ(At(drag), (WorldAt({400, 700}) + Vector3{0, 225, 0}));
    // Changed in the middle of a hold: the next move must already use 200, which puts the
    // draggable at y 900.
    DebugOptions::OnOffsetSet().Raise(200);
    input.Move({420, 700});
    input.Play(Frame());
    EXPECT_EQ(At(drag), (WorldAt({420, 700}) + Vector3{0, 200, 0}));
}

struct DropCase {
    // The name becomes part of the test's name, so it may hold letters, digits and underscores but
    // no spaces.
    std::string name;
    bool snapping;
};

class DropTest : public DragMechanicTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, ARealDraggableDroppedInItsBoxSucceedsOnceAndStaysPut) {
    auto* drag = AddDrag({300, 600}, {800, 1500});
    level->AddTap({100, 100});  // keeps the level open
    drag->_isSnappingOnComplete = GetParam().snapping;
    Hear();
    level->Initialize();
    // The finger ends 40 px right of the box's centre; the draggable hangs 225 above the finger.
    DragFinger({300, 600}, {840, 1500 - 225});
    EXPECT_TRUE(drag->IsMechanicSucceed());
    EXPECT_EQ(reports, 1);
    // Snapping pulls the draggable 40 px left to the box's centre; without it the draggable stays
    // at x 840, where it was let go.
    const Vector3 expected = GetParam().snapping ? WorldAt({800, 1500}) : WorldAt({840, 1500});
    EXPECT_EQ(At(drag), expected);
    EXPECT_FALSE(drag->DragableObject()->GetComponent<Engine::BoxCollider2D>()->enabled()) << "it cannot be picked up again";
    PlayFast(2);
    EXPECT_EQ(At(drag), expected) << "a solved draggable does not glide back";
    // The press at x 840 falls on the draggable in both cases, since a snapped one covers 750 to
    // 850. What stops the pick-up is thus the disabled collider and not a missed press.
    DragFinger({840, 1500}, {300, 300});
    EXPECT_EQ(At(drag), expected);
    EXPECT_EQ(reports, 1);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropTest, testing::Values(DropCase{"Snapping", true}, DropCase{"NotSnapping", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DragMechanicTest, ADecoyDroppedInItsBoxReportsGlidesBackAndReportsAgain) {
    auto* decoy = AddDrag({300, 600}, {800, 1500}, true);
    // This one is never dragged to its box, so the level still has an unsolved real mechanic at
    // the end.
    AddDrag({700, 400}, {200, 1700}, false, "Real");
    Hear();
    level->Initialize();
    for (int drop = 1; drop <= 2; ++drop) {
        // The second round presses at the resting point again, so it can work only if the decoy
        // really came back after the first.
        DragFinger({300, 600}, {800, 1500 - 225});
        EXPECT_EQ(reports, drop);
        PlayFast(4);
        // The glide is checked to within one unit and not for an exact match.
        EXPECT_LT(Vector3::Distance(At(decoy), WorldAt({300, 600})), 1.0f) << "back at rest after drop " << drop;
    }
    EXPECT_FALSE(decoy->IsMechanicSucceed());
    EXPECT_FALSE(level->level->IsLevelCompleted());
}

TEST_F(DragMechanicTest, ADraggableThatReachesItsBoxWhileNotHeldDoesNotCount) {
    auto* drag = AddDrag({300, 600}, {800, 1500});
    Hear();
    level->Initialize();
    // The finger stops at y 900, so the draggable is let go at (300, 1125), well left of the box's
    // edge at x 700.
    DragFinger({300, 600}, {300, 900});  // dropped beside the box: it glides back
    EXPECT_FALSE(drag->DragableObject()->IsHolding());
    // Moved by code straight to the box's centre, so the overlap is real and the missing hold is
    // what keeps it from counting.
    drag->DragableObject()->transform()->SetPosition(WorldAt({800, 1500}));
    Frames(1);
    EXPECT_FALSE(drag->DragableObject()->IsInCompletionBox());
    EXPECT_EQ(reports, 0);
}

TEST_F(DragMechanicTest, APressWhileInputIsLockedDoesNotPickItUp) {
    auto* drag = AddDrag({300, 600}, {800, 1500});
    level->Initialize();
    InputController::IsInputDeactivated(true);
    DragFinger({300, 600}, {800, 1500 - 225});
    // The lock is set through a static call and does not belong to this level, so the test lifts
    // it again itself. The checks above all use EXPECT, which never leaves the test early.
    InputController::IsInputDeactivated(false);
    EXPECT_FALSE(drag->IsMechanicSucceed());
    EXPECT_EQ(At(drag), WorldAt({300, 600}));
}

struct LinearCase {
    std::string name;
    Vector2 finger;
    Vector2 expected;
};

class LinearDragTest : public DragMechanicTest, public testing::WithParamInterface<LinearCase> {};

// The line runs from the box at (540, 1500) through the start at (540, 1000).
TEST_P(LinearDragTest, ALinearDragSlidesOnTheLineWithoutTheOffsetAndStopsAtItsEnds) {
    auto* drag = AddDrag({540, 1000}, {540, 1500});
    drag->IsLinearDrag = true;
    // The start marker hangs under the mechanic and not under the draggable, so the drag does not
    // carry it along and the line stays fixed.
    auto* start = Engine::GameObject::Create("Start", drag->gameObject());
    start->transform()->SetPosition(WorldAt({540, 1000}));
    drag->DragableObject()->_startPointTransform = Engine::Ref<Engine::Transform>(start->transform());
    level->AddTap({100, 100});
    level->Initialize();
    Engine::InputSimulator input;
    input.Press({540, 1000});
    input.Play(Frame());
    input.Move(GetParam().finger);
    input.Play(Frame());
    EXPECT_EQ(At(drag), WorldAt(GetParam().expected));
}

// Box and start are 500 px apart, so the far end lies at 1500 - 2 * 500 = 500, and a finger at y
// 100 is held there. A finger at y 1900 is held at the box's 1500. The finger at (900, 1200) loses
// its sideways part and gives (540, 1200); with the usual offset it would have been y 1425.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinearDragTest,
    testing::Values(LinearCase{"FarBeyondTheStartStopsAtTwiceTheBoxToStart", {540, 100}, {540, 500}},
                    LinearCase{"BehindTheBoxStopsAtTheBox", {540, 1900}, {540, 1500}},
                    LinearCase{"BesideTheLineFollowsItsProjection", {900, 1200}, {540, 1200}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DragMechanicTest, AStartOnTheBoxLeavesALinearDraggableWhereItIs) {
    auto* drag = AddDrag({540, 1500}, {540, 1500});
    drag->IsLinearDrag = true;
    // Start and box are the same transform, so the line has no length and no direction to project
    // the finger on. The draggable must keep its place instead of taking a position worked out
    // from a zero length.
    drag->DragableObject()->_startPointTransform = Engine::Ref<Engine::Transform>(drag->CompletionBox()->transform());
    level->Initialize();
    Engine::InputSimulator input;
    input.Press({540, 1500});
    input.Play(Frame());
    input.Move({700, 800});
    input.Play(Frame());
    EXPECT_EQ(At(drag), WorldAt({540, 1500}));
}

TEST_F(DragMechanicTest, TheHintRunsFromTheDraggableToItsBoxAndAFinishedLoopPutsItBack) {
    auto* drag = AddDrag({300, 600}, {800, 1500});
    level->Initialize();
    const auto hint = drag->GetRelatedHintModule();
    ASSERT_EQ(hint.HintType, Utilities::HintUtilities::HintType::MultiPositionHint);
    EXPECT_EQ(hint.MultiPositionHintPositions, (std::vector<Vector3>{WorldAt({300, 600}), WorldAt({800, 1500})}));
    drag->DragableObject()->gameObject()->SetActive(false);
    // Hidden and moved away, so that the raise below has both the active state and the position to
    // restore. The resting point must have been remembered before this move.
    drag->DragableObject()->transform()->SetPosition(WorldAt({10, 10}));
    Utilities::AnimationWrapper::OnFakeMechanicLoop().Raise();
    EXPECT_TRUE(drag->DragableObject()->gameObject()->activeSelf());
    EXPECT_EQ(At(drag), WorldAt({300, 600}));
}

TEST_F(DragMechanicTest, ItsStaticListenersGoWithTheLevel) {
    // Counted before the mechanic exists, so listeners from elsewhere do not disturb the
    // comparison.
    const size_t offsets = DebugOptions::OnOffsetSet().Count();
    const size_t loops = Utilities::AnimationWrapper::OnFakeMechanicLoop().Count();
    AddDrag({300, 600}, {800, 1500});
    level->Initialize();
    EXPECT_EQ(DebugOptions::OnOffsetSet().Count(), offsets + 1);
    EXPECT_EQ(Utilities::AnimationWrapper::OnFakeMechanicLoop().Count(), loops + 1);
    Engine::Destroy(level->root);
    // Destruction is given a frame to take effect before the listeners are counted again.
    Frames(1);
    EXPECT_EQ(DebugOptions::OnOffsetSet().Count(), offsets);
    EXPECT_EQ(Utilities::AnimationWrapper::OnFakeMechanicLoop().Count(), loops);
    // Nothing is checked after these raises: they show that both events can still fire once the
    // level is gone, with no listener reaching into destroyed objects.
    DebugOptions::OnOffsetSet().Raise(100);
    Utilities::AnimationWrapper::OnFakeMechanicLoop().Raise();
}

}  // namespace
