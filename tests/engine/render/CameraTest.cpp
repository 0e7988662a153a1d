/*
 * Checks the orthographic camera's mapping between screen pixels and world points, and how the
 * current camera is chosen. The expected values rest on a 1080 x 1920 screen and a default half
 * height of 960, which makes one world unit one pixel. The z of a screen point is its depth in
 * front of the camera, so a converted point can be fed straight back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using namespace Engine;

class CameraTest : public EngineTest::WorldTest {
protected:
    Camera* MakeCamera(const std::string& name, Vector3 pos = {}, const std::string& tag = "Untagged") {
        auto* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(pos);
        return go->AddComponent<Camera>();
    }
};

// Compares each axis within 0.001, since rotation and scaling leave small float errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(CameraTest, DefaultCameraMapsScreenCentreToItsPositionInPixels) {
    Camera* cam = MakeCamera("Main", {0, 0, -10});
    ExpectNear(cam->ScreenToWorldPoint({540, 960, 10}), {0, 0, 0});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-540, -960, 0});
    // 540 + 100 and 960 - 50 give the pixel; the depth is 5 - (-10) = 15.
    ExpectNear(cam->WorldToScreenPoint({100, -50, 5}), {640, 910, 15});
}

struct RoundTrip {
    std::string name;
    Vector3 camPos;
    Vector3 camEuler;
    float size;
    Vector3 world;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBack) {
    const auto& p = GetParam();
    Camera* cam = MakeCamera("C", p.camPos);
    cam->transform()->SetEulerAngles(p.camEuler);
    cam->orthographicSize = p.size;
    Vector3 s = cam->WorldToScreenPoint(p.world);
    ExpectNear(cam->ScreenToWorldPoint(s), p.world);
    // The ray through the screen point passes through the world point.
    Ray r = cam->ScreenPointToRay(s);
    // Works because the ray starts at depth 0, so travelling s.z along it ends at the world
    // point's depth.
    ExpectNear(r.GetPoint(s.z), p.world);
}

// "Zoomed" shows 10 units over 1920 pixels, or 192 pixels a unit, so x = 1.5 lands at 540 + 288 =
// 828. "Rolled" mixes the screen axes as well as scaling them.
INSTANTIATE_TEST_SUITE_P(Cases, CameraRoundTrip,
                         ::testing::Values(RoundTrip{"Origin", {0, 0, -10}, {}, 960, {12, 34, 0}},
                                           RoundTrip{"Moved", {300, -200, -5}, {}, 960, {-70, 15, 3}},
                                           RoundTrip{"Zoomed", {0, 0, -10}, {}, 5, {1.5f, -2.25f, 0}},
                                           RoundTrip{"Rolled", {10, 20, -10}, {0, 0, 30}, 480, {100, 50, 2}}),
                         [](const auto& i) { return i.param.name; });

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Camera* first = MakeCamera("Line");
    Camera* tagged = MakeCamera("Game", {}, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // A disabled camera drops out of main, allCameras and Find alike, so the untagged one takes
    // over.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::Find("Line"), first);
    EXPECT_EQ(Camera::Find("Game"), nullptr);
    DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, TargetTextureSetsThePixelSizeAndDegenerateSizesAreErrors) {
    Camera* cam = MakeCamera("RT");
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    // Half height 50 on a texture 100 pixels high is again one unit a pixel, now with the centre
    // at (100, 50).
    cam->orthographicSize = 50;
    ExpectNear(cam->ScreenToWorldPoint({100, 50, 0}), {0, 0, 0});
    ExpectNear(cam->ScreenToWorldPoint({200, 100, 0}), {100, 50, 0});
    // A half height of 0 leaves no usable scale. The test asks for the logged error and leaves the
    // returned point unchecked.
    cam->orthographicSize = 0;
    cam->WorldToScreenPoint({1, 1, 1});
    EXPECT_TRUE(Log::Contains("orthographicSize", LogType::Error));
}

}  // namespace
