/*
 * Checks the tween helpers that act on a Transform: moves, scales, rotations, a punch and paths.
 * The fixture puts a child under an offset parent, so world and local results differ. A table of
 * cases feeds one parameterised test, which starts a tween, steps the simulated clock to the half
 * and to the end, and compares what it reads back. StepTo takes absolute game time, not a length,
 * so its arguments must rise within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/tween/TransformTweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace TweenTest {
namespace {

class TransformTweens : public TweenWorld {
protected:
    // The child's world position comes out as (11, 1, 1). The table's expected values are worked
    // out from these two positions, so changing either one shifts them.
    void SetUp() override {
        TweenWorld::SetUp();
        parent = GameObject::Create("parent");
        parent->transform()->SetPosition({10, 0, 0});
        child = GameObject::Create("child", parent)->transform();
        child->SetLocalPosition({1, 1, 1});
    }
    GameObject* parent = nullptr;
    Transform* child = nullptr;
};

struct HelperCase {
    const char* name;
    std::function<Tween(Transform*)> start;
    std::function<Vector3(Transform*)> read;
    Vector3 mid;
    Vector3 end;
};

class TransformHelpers : public TransformTweens, public ::testing::WithParamInterface<HelperCase> {};

// Linear is set because the default ease is past its midpoint at half time. DOMove, for example,
// takes x from 11 to 13 and must read 12 after 0.5 s. The middle has a tolerance, but the end must
// match exactly.
TEST_P(TransformHelpers, MoveTheirPropertyLinearly) {
    const HelperCase& c = GetParam();
    c.start(child).SetEase(Ease::Linear);
    StepTo(0.5);
    Vector3 mid = c.read(child);
    EXPECT_NEAR(mid.x, c.mid.x, 1e-3);
    EXPECT_NEAR(mid.y, c.mid.y, 1e-3);
    EXPECT_NEAR(mid.z, c.mid.z, 1e-3);
    StepTo(1.0);
    EXPECT_EQ(c.read(child), c.end);
}

Vector3 World(Transform* t) { return t->position(); }
Vector3 Local(Transform* t) { return t->localPosition(); }
Vector3 Scale(Transform* t) { return t->localScale(); }
Vector3 LocalEuler(Transform* t) { return t->localEulerAngles(); }

INSTANTIATE_TEST_SUITE_P(
    Helpers, TransformHelpers,
    ::testing::Values(
        HelperCase{"DOMove", [](Transform* t) { return DOMove(t, {13, 3, 3}, 1); }, World, {12, 2, 2}, {13, 3, 3}},
        HelperCase{"DOMoveX", [](Transform* t) { return DOMoveX(t, 9, 1); }, World, {10, 1, 1}, {9, 1, 1}},
        HelperCase{"DOMoveY", [](Transform* t) { return DOMoveY(t, 3, 1); }, World, {11, 2, 1}, {11, 3, 1}},
        HelperCase{"DOMoveZ", [](Transform* t) { return DOMoveZ(t, -1, 1); }, World, {11, 1, 0}, {11, 1, -1}},
        HelperCase{"DOLocalMove", [](Transform* t) { return DOLocalMove(t, {3, 3, 3}, 1); }, Local, {2, 2, 2}, {3, 3, 3}},
        HelperCase{"DOLocalMoveX", [](Transform* t) { return DOLocalMoveX(t, 3, 1); }, Local, {2, 1, 1}, {3, 1, 1}},
        HelperCase{"DOLocalMoveY", [](Transform* t) { return DOLocalMoveY(t, -1, 1); }, Local, {1, 0, 1}, {1, -1, 1}},
        HelperCase{"DOScaleUniform", [](Transform* t) { return DOScale(t, 3.0f, 1); }, Scale, {2, 2, 2}, {3, 3, 3}},
        HelperCase{"DOScaleVector", [](Transform* t) { return DOScale(t, Vector3{3, 1, 0}, 1); }, Scale, {2, 1, 0.5f},
                   {3, 1, 0}},
        HelperCase{"DOScaleX", [](Transform* t) { return DOScaleX(t, 0, 1); }, Scale, {0.5f, 1, 1}, {0, 1, 1}},
        HelperCase{"DOScaleY", [](Transform* t) { return DOScaleY(t, 3, 1); }, Scale, {1, 2, 1}, {1, 3, 1}},
        HelperCase{"DOLocalRotateFastTakesTheShortWay",
                   [](Transform* t) {
                       // From 350 the short way to 30 is 40 degrees forward. The angle reads back
                       // unwrapped, so it is 370 at half time and 390 at the end.
                       t->SetLocalEulerAngles({0, 0, 350});
                       return DOLocalRotate(t, {0, 0, 30}, 1);
                   },
                   LocalEuler, {0, 0, 370}, {0, 0, 390}},
        HelperCase{"DOLocalRotateBeyond360TurnsInFull",
                   [](Transform* t) { return DOLocalRotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360); }, LocalEuler,
                   {0, 0, 360}, {0, 0, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTweens, WorldRotationRelativeTurnsByTheOffset) {
    child->SetEulerAngles({0, 0, 45});
    DORotate(child, {0, 0, 90}, 1).SetRelative().SetEase(Ease::Linear);
    StepTo(1.0);
    EXPECT_NEAR(child->eulerAngles().z, 135, 1e-3);
}

TEST_F(TransformTweens, PunchScaleSwingsAndReturnsToTheStart) {
    child->SetLocalScale({2, 2, 2});
    DOPunchScale(child, {1, 1, 0}, 1.0f, 4, 0.5f).SetEase(Ease::Linear);
    float highest = 2, lowest = 2;
    // A hundred steps of 0.01 cover the one second, fine enough to catch the peaks. A punch of 1
    // around 2 would reach 3 at full strength and 1.5 at half; z has no punch and must not move.
    for (int i = 0; i < 100; ++i) {
        Step(0.01);
        highest = std::max(highest, child->localScale().x);
        lowest = std::min(lowest, child->localScale().x);
        EXPECT_FLOAT_EQ(child->localScale().z, 2);
    }
    EXPECT_GT(highest, 2.8f);        // the first swing nears the full punch
    EXPECT_LT(lowest, 1.75f);        // swings past the start, at half strength
    EXPECT_GT(lowest, 1.5f);
    EXPECT_EQ(child->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TransformTweens, PathRunsAtConstantSpeedThroughTheWaypoints) {
    Transform* t = GameObject::Create("walker")->transform();
    // From the origin the path is 3 + 4 = 7 units long, so it runs at one unit a second: at the
    // corner after 3 s, 2 units up the second leg after 5 s.
    DOPath(t, {{3, 0, 0}, {3, 4, 0}}, 7.0f).SetEase(Ease::Linear);
    StepTo(3.0);
    EXPECT_EQ(t->position(), (Vector3{3, 0, 0}));
    StepTo(5.0);
    EXPECT_EQ(t->position(), (Vector3{3, 2, 0}));
    StepTo(7.0);
    EXPECT_EQ(t->position(), (Vector3{3, 4, 0}));

    // The clock already stands at 7, so this tween ends at 8. Its waypoint counts from the current
    // position (3, 4, 0).
    DOPath(t, {{1, 0, 0}}, 1.0f).SetRelative();
    StepTo(8.0);
    EXPECT_EQ(t->position(), (Vector3{4, 4, 0}));
    EXPECT_FALSE(DOPath(t, {}, 1.0f).IsActive());
}

TEST_F(TransformTweens, DOKillEndsEveryTweenOfTheTransformOnly) {
    Tween move = DOMove(child, {0, 0, 0}, 1);
    Tween scale = DOScale(child, 2.0f, 1);
    // This tween shifts the child in the world too, but its target is the parent, so DOKill(child)
    // must count two and leave it running.
    Tween other = DOMove(parent->transform(), {0, 0, 0}, 1);
    EXPECT_TRUE(DOTween::IsTweening(child));
    EXPECT_EQ(DOKill(child), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(other.IsActive());
}

}  // namespace
}  // namespace TweenTest
