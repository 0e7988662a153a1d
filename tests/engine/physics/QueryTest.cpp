/*
 * Checks the 2D and 3D physics queries against shapes whose edges can be worked out by hand, along
 * with layer names and masks and the rigid body's stored state. Tests place colliders and query
 * them directly, mostly without stepping the world. Many probes sit a unit or so either side of an
 * edge, so changing a size or position means working out the expected results again. The fixture
 * resets the layer names, which are global and which some tests change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using namespace Engine;

class QueryTest : public EngineTest::WorldTest {
protected:
    void TearDown() override {
        LayerMask::Reset();
        WorldTest::TearDown();
    }
};

TEST_F(QueryTest, PointQueriesThroughTransformOffsetAndShape) {
    auto* box = GameObject::Create("box")->AddComponent<BoxCollider2D>();
    box->size = {20, 10};
    box->offset = {5, 0};
    box->transform()->SetPosition({100, 0, 0});
    box->transform()->SetEulerAngles({0, 0, 90});  // the box now stands 10 wide, 20 tall, offset upwards
    auto* lshape = GameObject::Create("L")->AddComponent<PolygonCollider2D>();
    // Doubled by the scale below, the L has arms 40 long and 10 thick.
    lshape->points = {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}};  // concave
    lshape->transform()->SetLocalScale({2, 2, 1});
    struct Case {
        Vector2 p;
        const Collider2D* expected;
    };
    // The box offset (5, 0) turns to (0, 5), so the box covers x 95 to 105 and y -5 to 15: (100,
    // 14) is in and (106, 5) is out. For the L, (5, 35) is in the upright arm and (38, 8) in the
    // lower one, while (30, 30) falls in the notch and would be a hit if the shape were treated as
    // convex.
    for (Case c : {Case{{100, 14}, box}, Case{{106, 5}, nullptr}, Case{{104, 5}, box}, Case{{5, 35}, lshape},
                   Case{{30, 30}, nullptr}, Case{{38, 8}, lshape}, Case{{-1, 0}, nullptr}})
        EXPECT_EQ(Physics2D::OverlapPoint(c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST_F(QueryTest, OverlapAreasAndLayerMasks) {
    auto* circle = GameObject::Create("circle")->AddComponent<CircleCollider2D>();
    circle->radius = 10;
    auto* far = GameObject::Create("far")->AddComponent<BoxCollider2D>();
    far->transform()->SetPosition({100, 0, 0});
    // A layer of its own lets the masks below pick out or drop this box by bit 8.
    far->gameObject()->layer = 8;
    // The query circle reaches back to x = 9, inside the radius of 10. Moved to 17 it reaches 11
    // and misses.
    EXPECT_EQ(Physics2D::OverlapCircle({15, 0}, 6), circle);
    EXPECT_EQ(Physics2D::OverlapCircle({17, 0}, 6), nullptr);
    // The size is the full width: 20 - 11 = 9, which is inside the circle.
    EXPECT_EQ(Physics2D::OverlapBox({20, 0}, {22, 2}, 0), circle);
    // Upright, the box covers x 13 to 15 and so stays clear of the circle. Turned by -45 degrees
    // its long axis points at the origin: the centre is 19.8 away and half the length is 11,
    // leaving 8.8.
    EXPECT_EQ(Physics2D::OverlapBox({14, 14}, {2, 22}, 0), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({14, 14}, {2, 22}, -45), circle);  // turned towards the circle
    EXPECT_EQ(Physics2D::OverlapBoxAll({50, 0}, {120, 2}, 0).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapBoxAll({50, 0}, {120, 2}, 0, ~(1 << 8)).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapPointAll({100, 0}, 1 << 8).size(), 1u);
}

TEST_F(QueryTest, Raycast2DFindsTheNearestHit) {
    auto* nearBox = GameObject::Create("near")->AddComponent<BoxCollider2D>();
    nearBox->size = {10, 10};
    nearBox->transform()->SetPosition({50, 0, 0});
    auto* farCircle = GameObject::Create("far")->AddComponent<CircleCollider2D>();
    farCircle->radius = 5;
    farCircle->transform()->SetPosition({100, 0, 0});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, nearBox);
    // The near face is at 50 - 5 = 45.
    EXPECT_FLOAT_EQ(hit.distance, 45);
    EXPECT_EQ(hit.point, Vector2(45, 0));
    EXPECT_EQ(hit.normal, Vector2(-1, 0));
    nearBox->SetEnabled(false);
    // The direction has length 2, but the distance must still come back in world units: 100 - 5 =
    // 95.
    hit = Physics2D::Raycast({0, 0}, {2, 0});
    EXPECT_EQ(hit.collider, farCircle);
    EXPECT_FLOAT_EQ(hit.distance, 95);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 90));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
    // A zero direction gives a miss and logs an error.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
    EXPECT_TRUE(Log::Contains("direction is zero", LogType::Error));
    EXPECT_FLOAT_EQ(Physics2D::Raycast({100, 0}, {1, 0}).distance, 0);  // from inside
}

struct RayCase {
    std::string name;
    Ray ray;
    float maxDistance;
    int mask;
    std::string expected;  // object name, empty for a miss
    float distance;
};

class Raycast3D : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycast3D, NearestHitWithinDistanceOnTheMask) {
    // Must come before "back" is made, since NameToLayer gives -1 for an unknown name.
    LayerMask::SetLayerName(9, "Pieces");
    auto make = [](const std::string& name, Vector3 pos, int layer, Vector3 euler = {}) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        go->layer = layer;
        go->tag = name + "Tag";
        go->AddComponent<BoxCollider>()->size = {10, 10, 10};
        return go;
    };
    // The boxes are 10 deep, so a ray along z from the origin meets "front" at 15, "back" at 35
    // and "ignored" at 5.
    make("front", {0, 0, 20}, 0);
    make("back", {0, 0, 40}, LayerMask::NameToLayer("Pieces"));
    // Layer 2 is left out of the default mask. This box is the nearest on the axis, yet rays with
    // the default mask pass through it to "front".
    make("ignored", {0, 0, 10}, 2);
    // Turned 45 degrees, it shows an edge to the ray: half the diagonal is 7.07, so the hit is at
    // 20 - 7.07 = 12.93.
    make("turned", {100, 0, 20}, 0, {0, 45, 0});
    const auto& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.ray, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, !c.expected.empty());
    if (got) {
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_EQ(hit.transform()->gameObject()->tag, c.expected + "Tag");
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // Rebuilding the ray through its constructor matters for LongRay: the field holds length
        // 4, while the expected point lies 15 world units along the ray.
        EXPECT_EQ(hit.point, Ray(c.ray.origin, c.ray.direction).GetPoint(hit.distance));
    } else {
        EXPECT_EQ(hit.collider, nullptr);
    }
}

const int kAll = LayerMask::kDefaultRaycastLayers;
// Assigns the field directly to get a direction that is not of unit length.
Ray LongRay() {
    Ray r;
    r.direction = {0, 0, 4};
    return r;
}
// The misses are close ones: "TooShort" stops at 14 before the face at 15, and "Beside" runs at x
// = 6 past a box that ends at 5. A ray starting inside a box hits it at distance 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raycast3D,
    ::testing::Values(RayCase{"NearestOfTwo", Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, kAll, "front", 15},
                      RayCase{"MaskSkipsTheFront", Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, 1 << 9, "back", 35},
                      RayCase{"IgnoreRaycastOnlyWhenAsked", Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, 1 << 2, "ignored", 5},
                      RayCase{"TooShort", Ray({0, 0, 0}, {0, 0, 1}), 14, kAll, "", 0},
                      RayCase{"PointingAway", Ray({0, 0, 0}, {0, 0, -1}), Physics::kInfinity, kAll, "", 0},
                      RayCase{"Beside", Ray({6, 0, 0}, {0, 0, 1}), Physics::kInfinity, kAll, "", 0},
                      RayCase{"RotatedBoxCorner", Ray({100, 0, 0}, {0, 0, 1}), Physics::kInfinity, kAll, "turned",
                              20 - 5 * 1.41421356f},
                      RayCase{"FromInside", Ray({0, 0, 20}, {1, 0, 0}), Physics::kInfinity, kAll, "front", 0},
                      // A direction written into the field keeps distances in world units.
                      RayCase{"LongDirectionField", LongRay(), 15, kAll, "front", 15}),
    [](const auto& i) { return i.param.name; });

TEST_F(QueryTest, ScreenRayFromTheMainCameraHitsTheBoxUnderThePointer) {
    auto* cam = GameObject::Create("cam");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto* box = GameObject::Create("box");
    box->transform()->SetPosition({100, 50, 0});
    box->AddComponent<BoxCollider>()->size = {20, 20, 20};
    RaycastHit hit;
    // With the screen centre at (540, 960), this pixel maps to world (100, 50). The camera's z of
    // -10 is also the plane of the box's front face, hence the hit at z = -10.
    ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay({640, 1010, 0}), hit));
    EXPECT_EQ(hit.point, Vector3(100, 50, -10));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    EXPECT_FALSE(Physics::Raycast(Camera::main()->ScreenPointToRay({540, 960, 0})));
}

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), 1 | (1 << 5));
    EXPECT_EQ(LayerMask::GetMask({"Nope"}), 0);
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Hint"));
    EXPECT_EQ(LayerMask::LayerToName(12), "Hint");
    // Layers run from 0 to 31, one bit each in an int mask, so 32 is refused.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "x"));
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    // The mask -1 has all its bits set, so the answer has to come from a range check on the layer.
    EXPECT_FALSE(LayerMask::Contains(-1, 40));
}

TEST_F(QueryTest, RigidbodyIsStateOnly) {
    auto* go = GameObject::Create("body");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->velocity = {10, 0};
    rb->SetIsKinematic(true);
    // A simulated body would have moved to x = 10 in this second.
    world->Advance(1);
    EXPECT_EQ(rb->position(), Vector2(0, 0));
    // Moves the transform at once, with no step needed before the check.
    rb->MovePosition({3, 4});
    EXPECT_EQ(go->transform()->position(), Vector3(3, 4, 0));
    EXPECT_TRUE(rb->isKinematic());
}

}  // namespace
