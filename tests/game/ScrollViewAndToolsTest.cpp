/*
 * Drives a scroll view with simulated touches and checks where its content ends up, then checks
 * the developer tools' geometry helpers on small shapes worked out by hand. A touch test sends
 * presses, moves or drags to sim, lets Play run them, and reads the content's position and the
 * view's drag state. The device type is static state that outlives a test, so the fixture saves it
 * and puts it back. The box-clamping test borrows that fixture without touching its view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/UI/ImprovedScrollView.h"
#include "game/Tools/DeveloperTools/DeveloperTools.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;
using PelliquinStudio::Scripts::ImprovedScrollView;

// A 400 x 400 view at the screen's lower left holding 1000 x 2000 content.
class ImprovedScrollViewTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        device = SystemInfo::deviceType;
        SystemInfo::deviceType = DeviceType::Handheld;
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* viewObject = MakeImage(canvas->gameObject(), "view", {200, 200}, {400, 400})->gameObject();
        auto* content = GameObject::Create("content", viewObject)->AddComponent<RectTransform>();
        // With anchors and pivot at the lower left, anchoredPosition is the content's corner
        // measured from the view's. At (-300, -800) the window has 300 units of content hidden on
        // the left and right and 800 above and below, so these drags stay clear of the edges.
        content->anchorMin = content->anchorMax = content->pivot = {0, 0};
        content->sizeDelta = {1000, 2000};
        content->anchoredPosition = {-300, -800};
        view = viewObject->AddComponent<ImprovedScrollView>();
        view->content = Ref<RectTransform>(content);
        EventSystem::current()->pixelDragThreshold = 0;
    }
    void TearDown() override {
        SystemInfo::deviceType = device;
        Fixture::TearDown();
    }
    Vector2 Content() const { return view->content.Get()->anchoredPosition; }

    ImprovedScrollView* view = nullptr;
    DeviceType device = DeviceType::Handheld;
};

TEST_F(ImprovedScrollViewTest, OneFingerScrollsByItsMovement) {
    sim.Drag({200, 200}, {200, 150}, 4);
    sim.Play();
    EXPECT_EQ(Content(), Vector2(-300, -850));
    EXPECT_FALSE(view->IsScrolling());
}

TEST_F(ImprovedScrollViewTest, TwoFingersScrollByTheSumOfTheirMovements) {
    sim.TwoFingerDrag({100, 300}, {100, 250}, {300, 300}, {300, 250}, 5);
    sim.Play();
    // Each finger moves down 50 and the two add up instead of averaging: -800 - 50 - 50 = -900.
    EXPECT_EQ(Content(), Vector2(-300, -900));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->ActiveTouchCount(), 0u);
}

TEST_F(ImprovedScrollViewTest, LiftingOneOfTwoFingersKeepsTheDragAndTheLastEndsIt) {
    sim.Press({100, 100}, 0);
    sim.Press({300, 100}, 1);
    sim.Play();
    sim.Move({100, 120}, 0);
    sim.Move({300, 120}, 1);
    sim.Play();
    sim.Release({300, 120}, 1);
    sim.Play();
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(view->IsScrolling());
    sim.Release({100, 120}, 0);
    sim.Play();
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->IsScrolling());
    EXPECT_EQ(view->ScrollingOffset(), Vector2(0, 0));
    // Read after both fingers are up, so the last check measures the third touch alone; a finger
    // position left over would add to its 30 units.
    const Vector2 after = Content();
    sim.Drag({200, 200}, {200, 230}, 3);
    sim.Play();
    EXPECT_EQ(Content(), after + Vector2(0, 30)) << "the next touch starts from its own position";
}

TEST_F(ImprovedScrollViewTest, DisablingForgetsItsFingers) {
    sim.Press({100, 100}, 0);
    sim.Play();
    sim.Move({100, 130}, 0);
    sim.Play();
    ASSERT_TRUE(view->IsScrolling());
    // The finger is still down and no release is sent, so the deactivation itself has to clear the
    // touch and the offset.
    view->gameObject()->SetActive(false);
    EXPECT_FALSE(view->IsScrolling());
    EXPECT_EQ(view->ActiveTouchCount(), 0u);
    EXPECT_EQ(view->ScrollingOffset(), Vector2(0, 0));
}

TEST_F(ImprovedScrollViewTest, OnADeviceThatIsNeitherHandheldNorDesktopItDoesNotDrag) {
    SystemInfo::deviceType = DeviceType::Console;
    sim.Drag({200, 200}, {200, 150}, 4);
    sim.Play();
    EXPECT_EQ(Content(), Vector2(-300, -800));
}

// ---- the developer tools' geometry

using namespace PelliquinStudio::Tools;

TEST(DeveloperGeometryTest, BoundingBoxAndItsText) {
    AABBCC box({{0, 2, 1}, {3, -1, 1}});
    EXPECT_EQ(box.ToString(), "([0, 3], [-1, 2], [1, 1])");
    EXPECT_EQ(AABBCC(std::vector<Vector3>{}).ToString(), "([0, 0], [0, 0], [0, 0])") << "no vertices, no box";
    EXPECT_EQ((V2{2, 3} * V2::one() + V2::up() - V2::right()).ToString(), "(1, 4)");
}

TEST_F(ImprovedScrollViewTest, KeepingAPointInsideABoxChangesOneCoordinate) {
    AABBCC box;
    box.minX = 0, box.maxX = 10, box.minY = 0, box.maxY = 10, box.minZ = 0, box.maxZ = 10;
    Transform* point = GameObject::Create("point")->transform();
    point->SetPosition({-1, 5, 12});
    EXPECT_EQ(GeometryTools::InsideXZ(point, box, 0.5f), Vector3(0.5f, 5, 12)) << "x first, z left alone";
    point->SetPosition({4, 7, 12});
    // x now lies within 0 to 10, so z is corrected: 12 is past 10 and lands at 10 - 0.5 = 9.5.
    // InsideZ below is given no margin and lands on 10.
    EXPECT_EQ(GeometryTools::InsideXZ(point, box, 0.5f), Vector3(4, 7, 9.5f));
    EXPECT_EQ(GeometryTools::InsideZ(point, box), Vector3(4, 7, 10));
    EXPECT_EQ(GeometryTools::InsideZ(nullptr, box), Vector3(0, 0, 0));
}

TEST(DeveloperGeometryTest, NormalsOfAFlatQuadPointAlongItsFace) {
    // Both real triangles run counter-clockwise seen from +z, which gives (0, 0, 1). The triangle
    // 9, 9, 9 points past the four vertices and must not disturb their normals.
    MeshGeometry quad{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {0, 1, 2, 0, 2, 3, 9, 9, 9}};
    MeshTools::CalculateNormalsManaged(quad);
    ASSERT_EQ(quad.normals.size(), 4u);
    for (const Vector3& n : quad.normals) EXPECT_EQ(n, Vector3(0, 0, 1));
    auto [spheres, lines] = DisplayTools::DisplayPolygon(quad.vertices, Color::red());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back().to, Vector3(0, 0, 0)) << "the last vertex joins the first";
    EXPECT_FLOAT_EQ(spheres[0].radius, DisplayTools::kVertexRadius);
}

}  // namespace
