/*
 * Draws strokes over 3D target boxes and checks which targets get marked and whether the release
 * solves the mechanic. A ray from the camera through the finger decides what is touched, so the
 * depth of a box matters as well as its place on the screen. Marks gather during one stroke and
 * are judged when the finger lifts; a failed judgement clears them. Each test adds its targets and
 * settings, initializes the level and then sends strokes, either through the helper or frame by
 * frame when something must happen in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/MechanicUtilities/DrawMechanic.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector2;
using Engine::Vector3;
using GameTesting::WorldAt;
using Utilities::MechanicUtilities::BaseMechanic;
using Utilities::MechanicUtilities::DrawMechanic;
using Target = Utilities::TriggerEntryUtilities::DrawTriggerUtility;

// Three targets on a row across the picture.
const std::vector<Vector2> kTargets{{200, 900}, {540, 900}, {880, 900}};

class DrawMechanicTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Back from the picture, so what is nearer it is hit first.
        auto* camera = Engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform()->SetPosition({0, 0, -100});
        camera->AddComponent<Engine::Camera>();
        Engine::GameObject::Create("Input")->AddComponent<InputController>();
        level = std::make_unique<GameTesting::LevelBuilder>();
        level->level->_levelBehaviourData.LevelMechanicType = Utilities::MechanicType::Draw;
    }

    // A 3D box (100 x 100, deep enough for the camera's ray) at the screen point, tagged or not.
    static Engine::BoxCollider* Box(Engine::GameObject* parent, Vector2 at, const std::string& tag, float z = 0) {
        auto* object = Engine::GameObject::Create("Box", parent);
        object->tag = tag;
        // The camera looks from z -100, so a negative z brings the box nearer to it and a positive
        // one moves it behind the picture.
        object->transform()->SetPosition(WorldAt(at) + Vector3{0, 0, z});
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->size = {100, 100, 10};
        return box;
    }
    DrawMechanic* AddDraw(const std::vector<Vector2>& targets, bool decoy = false, const std::string& name = "Draw") {
        auto* mechanic = level->AddMechanic<DrawMechanic>(name, decoy);
        auto* drawable = Engine::GameObject::Create("Drawable", mechanic->gameObject());
        drawable->AddComponent<Engine::BoxCollider2D>();
        mechanic->_drawable = Engine::Ref<Engine::GameObject>(drawable);
        auto* line = Engine::GameObject::Create("Line", mechanic->gameObject())->AddComponent<Engine::LineRenderer>();
        mechanic->_line = Engine::Ref<Engine::LineRenderer>(line);
        // The order of the list carries over to the hint, which visits the targets in the same
        // order, though a stroke may take them in any.
        for (Vector2 at : targets) {
            Engine::BoxCollider* box = Box(mechanic->gameObject(), at, Target::kTag);
            auto* target = box->gameObject()->AddComponent<Target>();
            // A ray's hit is matched to its target through this reference, so a target without it
            // cannot be marked.
            target->_drawCollider = Engine::Ref<Engine::BoxCollider>(box);
            mechanic->_drawTriggerUtilities.emplace_back(target);
        }
        return mechanic;
    }
    // One stroke through the points, 10 px a frame.
    void Stroke(const std::vector<Vector2>& points) {
        // Needs at least one point, since front() on an empty vector is undefined.
        std::vector<Vector2> path{points.front()};
        for (size_t i = 1; i < points.size(); ++i) {
            // The added 1 keeps each step under 10 px and prevents a division by zero when two
            // points are equal. From (200, 900) to (540, 900) it gives 340 / 10 + 1 = 35 steps of
            // about 9.7 px, so a target 100 px wide is not jumped over.
            const int steps = static_cast<int>(Vector2::Distance(points[i - 1], points[i]) / 10) + 1;
            for (int s = 1; s <= steps; ++s) path.push_back(Vector2::Lerp(points[i - 1], points[i], static_cast<float>(s) / steps));
        }
        Engine::InputSimulator input;
        input.Drag(path);
        input.Play(Frame());
        Frames(1);
    }
    void Hear() {
        // The sender is ignored, so reports from each mechanic in the level add up here.
        level->wrapper->OnMechanicCheckCompleted.Add([this](BaseMechanic*) { ++reports; });
    }

    std::unique_ptr<GameTesting::LevelBuilder> level;
    int reports = 0;
};

struct StrokeCase {
    std::string name;
    std::vector<Vector2> stroke;
};

class StrokeOrderTest : public DrawMechanicTest, public testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeOrderTest, OneStrokeOverEveryTargetInAnyOrderSolvesItAtTheRelease) {
    auto* draw = AddDraw(kTargets);
    level->Initialize();
    Stroke(GetParam().stroke);
    EXPECT_TRUE(draw->IsMechanicSucceed());
    EXPECT_TRUE(Engine::Log::Contains(DrawMechanic::kCompleted));
    EXPECT_EQ(draw->Line()->positionCount(), 0) << "the line is wiped at the release";
}

// The two straight strokes cross the middle target on their way. The third marks the middle, then
// the left, then the right one, leaving the row in between; its last leg passes x 540 at y 1100,
// clear of the middle box.
INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeOrderTest,
    testing::Values(StrokeCase{"LeftToRight", {{200, 900}, {880, 900}}},
                    StrokeCase{"RightToLeft", {{880, 900}, {200, 900}}},
                    StrokeCase{"MiddleFirst", {{540, 900}, {540, 1200}, {200, 900}, {200, 1300}, {880, 900}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrawMechanicTest, TwoStrokesThatTogetherPassEveryTargetDoNotSolveIt) {
    auto* draw = AddDraw(kTargets);
    level->Initialize();
    Stroke({{200, 900}, {540, 900}});
    // The first stroke marked the left and middle targets and this one reaches just the right one.
    // Had the earlier marks survived the failed release, all three would now be set.
    Stroke({{880, 900}, {880, 1200}});
    EXPECT_FALSE(draw->IsMechanicSucceed());
    for (const auto& target : draw->DrawTriggerUtilities()) EXPECT_FALSE(target->IsCollided) << "a failed release clears the marks";
}

TEST_F(DrawMechanicTest, AReleaseWhileInputIsLockedIsNotJudged) {
    auto* draw = AddDraw(kTargets);
    level->Initialize();
    Engine::InputSimulator input;
    input.Press({200, 900});
    input.Play(Frame());
    // Sent by hand instead of through Stroke, because the lock has to fall between the last move
    // and the release. The steps end exactly on 880, so every target has been passed by then.
    for (int x = 210; x <= 880; x += 10) {
        input.Move({static_cast<float>(x), 900});
        input.Play(Frame());
    }
    InputController::IsInputDeactivated(true);
    input.Release({880, 900});
    input.Play(Frame());
    Frames(1);
    InputController::IsInputDeactivated(false);
    EXPECT_FALSE(draw->IsMechanicSucceed());
    Stroke({{200, 900}, {880, 900}});
    EXPECT_TRUE(draw->IsMechanicSucceed()) << "the same stroke judged unlocked";
}

TEST_F(DrawMechanicTest, AnUntaggedColliderInFrontHidesTheTargetAndSkipsThePressSound) {
    auto* draw = AddDraw(kTargets);
    // Boxes are 10 deep, so this one's front is at z -10 and the target's at -5; the ray meets
    // this one first.
    Box(level->root, {540, 900}, "Untagged", -5);  // nearer the camera than the middle target
    level->Initialize();
    Stroke({{540, 900}, {880, 900}, {200, 900}});
    EXPECT_FALSE(draw->IsMechanicSucceed()) << "the middle target is never marked";
    // The log is searched as a whole, so this has to be checked before the next stroke, whose
    // press on the left target does log the sound.
    EXPECT_FALSE(Engine::Log::Contains(DrawMechanic::kSoundOn)) << "the press landed on the untagged box";
    Stroke({{200, 900}, {200, 1200}});
    EXPECT_TRUE(Engine::Log::Contains(DrawMechanic::kSoundOn));
}

TEST_F(DrawMechanicTest, AListWithoutTargetsIsSolvedByTheFirstJudgedRelease) {
    auto* draw = AddDraw({});
    level->Initialize();
    // The stroke touches no box. With an empty list there is no unmarked target left, so the
    // release counts as a success.
    Stroke({{100, 100}, {150, 100}});
    EXPECT_TRUE(draw->IsMechanicSucceed());
}

TEST_F(DrawMechanicTest, ATargetOfAnotherDrawMechanicOrAMissMarksNothing) {
    auto* draw = AddDraw({{200, 900}});
    // Added as a decoy, so its stroke can report without the mechanic succeeding.
    auto* other = AddDraw({{540, 1400}}, true, "Other");
    // A target that lost its collider must not count as hit by a ray that hits nothing.
    auto* bare = Engine::GameObject::Create("Bare", draw->gameObject())->AddComponent<Target>();
    draw->_drawTriggerUtilities.emplace_back(bare);
    Hear();
    level->Initialize();
    // Starts on the other mechanic's target and then runs through empty space at y 1200, well
    // above this mechanic's box, which ends at y 950. The rays there hit nothing, which is the
    // case the bare target must survive.
    Stroke({{540, 1400}, {540, 1200}, {100, 1200}});
    EXPECT_FALSE(draw->DrawTriggerUtilities()[0]->IsCollided);
    EXPECT_FALSE(bare->IsCollided);
    EXPECT_EQ(reports, 1) << "the other mechanic's own stroke reported";
    EXPECT_FALSE(other->IsMechanicSucceed());
    EXPECT_FALSE(draw->IsMechanicSucceed());
}

TEST_F(DrawMechanicTest, ALineOfSevenHundredPointsIsWipedAndItsMarksStay) {
    auto* draw = AddDraw({{200, 900}, {880, 1700}});
    // Half a pixel is less than the finger moves in any frame below, about 1.4 px, so no step is
    // too short to add a point.
    draw->_minDistance = 0.5f;
    level->Initialize();
    Engine::InputSimulator input;
    std::vector<Vector2> path{{200, 900}};
    // The x value swings between 200 and 201, so the finger climbs in a zigzag. It leaves the
    // first target after y 950, and most of the 720 points follow after that mark was set.
    for (int i = 1; i <= 720; ++i) path.push_back({200.0f + (i % 2), 900.0f + i});  // 720 frames of one pixel up
    // One jump from (200, 1620) to the second target, so the release comes with that target marked
    // last.
    path.push_back({880, 1700});
    input.Drag(path);
    input.Play(Frame());
    Frames(1);
    EXPECT_TRUE(draw->IsMechanicSucceed()) << "the first target's mark outlived the wipe";
}

TEST_F(DrawMechanicTest, TheHintRunsAlongTheTargetsAndTheReleaseListenerGoesWithTheLevel) {
    // Taken before the mechanic is added, so the later counts show its own listener coming and
    // going.
    const size_t listeners = InputController::OnPressCancelled().Count();
    auto* draw = AddDraw(kTargets);
    level->Initialize();
    const auto hint = draw->GetRelatedHintModule();
    EXPECT_EQ(hint.HintType, Utilities::HintUtilities::HintType::MultiPositionHint);
    EXPECT_EQ(hint.MultiPositionHintPositions, (std::vector<Vector3>{WorldAt(kTargets[0]), WorldAt(kTargets[1]), WorldAt(kTargets[2])}));
    EXPECT_EQ(InputController::OnPressCancelled().Count(), listeners + 1);
    Engine::Destroy(level->root);
    Frames(1);
    EXPECT_EQ(InputController::OnPressCancelled().Count(), listeners);
    // A full stroke with the level gone: its release must find no listener that still points at
    // the destroyed mechanic.
    Stroke({{200, 900}, {880, 900}});
}

}  // namespace
