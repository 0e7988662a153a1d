/*
 * Checks the world forward and up of a transform after LookAt, for directions given as a table and
 * for targets that give no direction. Each case places a child under a parent that may be turned,
 * calls LookAt and compares the two axes with a small tolerance.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using namespace Engine;

// Where a transform at `from` (under a parent turned by `parentEuler`) points after LookAt.
struct LookCase {
    std::string name;
    Vector3 from;
    Vector3 target;
    // The up direction asked for; upAfter differs from it when it is not at right angles to the
    // new forward.
    Vector3 up;
    Vector3 parentEuler;
    Vector3 forward;  // expected world forward
    Vector3 upAfter;  // expected world up
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class LookAt : public EngineTest::WorldTest, public testing::WithParamInterface<LookCase> {};

TEST_P(LookAt, TurnsTheForwardToThePointWithTheUpAsNearAsItCan) {
    const LookCase& c = GetParam();
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetLocalEulerAngles(c.parentEuler);
    auto* child = GameObject::Create("child", parent);
    // Sets the world position, so the parent's rotation does not move the starting point.
    child->transform()->SetPosition(c.from);
    child->transform()->LookAt(c.target, c.up);
    ExpectNear(child->transform()->forward(), c.forward, "forward");
    ExpectNear(child->transform()->up(), c.upAfter, "up");
}

// For "UpAndAside" the forward is (0, 3, 3) made unit length. Taking the part along it out of the
// up (0, 1, 0) leaves (0, 0.5, -0.5), which at unit length is the expected up. In
// "StraightUpAlongTheUp" nothing is left after that step, so the case fixes which up is chosen
// instead. "UnderATurnedParent" expects world axes, so the local rotation has to undo the parent's
// 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Transform, LookAt,
    testing::Values(LookCase{"Ahead", {}, {0, 0, 5}, {0, 1, 0}, {}, {0, 0, 1}, {0, 1, 0}},
                    LookCase{"Right", {}, {3, 0, 0}, {0, 1, 0}, {}, {1, 0, 0}, {0, 1, 0}},
                    LookCase{"Behind", {}, {0, 0, -2}, {0, 1, 0}, {}, {0, 0, -1}, {0, 1, 0}},
                    LookCase{"FromAnOffset", {1, 1, 1}, {1, 1, 4}, {0, 1, 0}, {}, {0, 0, 1}, {0, 1, 0}},
                    LookCase{"UpAndAside", {}, {0, 3, 3}, {0, 1, 0}, {}, {0, 0.70710678f, 0.70710678f},
                             {0, 0.70710678f, -0.70710678f}},
                    LookCase{"AnotherUp", {}, {0, 0, 5}, {1, 0, 0}, {}, {0, 0, 1}, {1, 0, 0}},
                    LookCase{"StraightUpAlongTheUp", {}, {0, 4, 0}, {0, 1, 0}, {}, {0, 1, 0}, {1, 0, 0}},
                    LookCase{"UnderATurnedParent", {}, {-2, 0, 0}, {0, 1, 0}, {0, 90, 0}, {-1, 0, 0}, {0, 1, 0}}),
    [](const testing::TestParamInfo<LookCase>& info) { return info.param.name; });

class LookAtTarget : public EngineTest::WorldTest {};

TEST_F(LookAtTarget, ItsOwnPositionOrNoTargetLeavesTheRotation) {
    auto* go = GameObject::Create("go");
    go->transform()->SetPosition({2, 2, 2});
    go->transform()->SetLocalEulerAngles({0, 30, 0});
    const Quaternion before = go->transform()->rotation();
    // The target equals the position, so the difference is zero and has no direction to turn to.
    go->transform()->LookAt(Vector3{2, 2, 2});
    // The cast gives the null the Transform pointer type, so this goes through the same form as
    // the real target below.
    go->transform()->LookAt(static_cast<const Transform*>(nullptr));
    EXPECT_EQ(go->transform()->rotation(), before);
    auto* target = GameObject::Create("target");
    target->transform()->SetPosition({2, 2, 9});
    go->transform()->LookAt(target->transform());
    // From (2, 2, 2) to (2, 2, 9) is (0, 0, 7), which points along z and replaces the earlier 30
    // degree turn.
    ExpectNear(go->transform()->forward(), {0, 0, 1}, "forward");
}

}  // namespace
