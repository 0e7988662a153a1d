/*
 * Drives scripted taps, presses and drags through an input simulator and checks which collider
 * objects hear them, and in what order. Recorder components append "<name>.<event>" to one shared
 * journal, and the tests compare the whole journal, so an extra event fails as surely as a missing
 * one. The fixture supplies a camera at z = -10 and an empty journal. A test places its targets,
 * queues gestures on sim, calls Play and then reads the journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/TestWorld.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;
using Strings = std::vector<std::string>;
using EngineTest::Journal;

// Writes each pointer callback as the object's name plus the event, so targets in one test need
// different names to be told apart.
class PointerRecorder : public Component {
    PQ_COMPONENT(PointerRecorder)
public:
    void OnPointerDown() override { Journal().push_back(gameObject()->name + ".down"); }
    void OnPointerDrag() override { Journal().push_back(gameObject()->name + ".drag"); }
    void OnPointerUp() override { Journal().push_back(gameObject()->name + ".up"); }
};

class PointerTest : public EngineTest::WorldTest {
public:
    void SetUp() override {
        WorldTest::SetUp();
        // The journal is reached through a free function and not owned by the fixture, so entries
        // from an earlier test would otherwise spoil this one's comparison.
        Journal().clear();
        // NoCameraIsAnError looks this object up by name, so the two strings must stay equal.
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // A 100 x 100 box at a world position; with a sprite renderer when an order is given.
    GameObject* MakeTarget(const std::string& name, Vector3 pos, const std::string& layer = "", int order = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        // The box reaches 50 units each way from pos. A target at x = 10 covers -40 to 60 and
        // still contains a press at x = 0.
        go->AddComponent<BoxCollider2D>()->size = {100, 100};
        go->AddComponent<PointerRecorder>();
        // An empty layer means no sprite renderer at all, and order is then ignored.
        if (!layer.empty()) {
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sortingLayerName = layer;
            sr->sortingOrder = order;
        }
        return go;
    }
    void TearDown() override {
        // The layer list is global state that Frontmost replaces, so it is put back before the
        // next test.
        SortingLayers::Reset();
        WorldTest::TearDown();
    }
    // A 200 x 200 UI image on a canvas, placed from the screen centre.
    static Image* MakePanel(Vector2 offset) {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto* panel = GameObject::Create("panel", canvas);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 200};
        rt->anchoredPosition = offset;
        return panel->AddComponent<Image>();
    }
    // World (0, 0) is the screen centre.
    static Vector2 Screen(Vector2 world) { return world + Vector2{540, 960}; }
    // One simulator serves the whole test, so a press played by one Play can be released by a
    // later one.
    InputSimulator sim;
};

struct FrontCase {
    std::string name;
    // Takes the fixture so that a lambda outside the class can call MakeTarget, which therefore
    // has to be public.
    std::function<void(PointerTest&)> arrange;
    std::string expected;
};

class Frontmost : public PointerTest, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(Frontmost, PressGoesToTheFrontmostCollider) {
    // Later layers lie in front, so "Top" beats "Default". The list is set before the case creates
    // renderers that name these layers.
    SortingLayers::SetLayers({"Default", "Top"});
    GetParam().arrange(*this);
    sim.Tap(Screen({0, 0}));
    sim.Play();
    // Exactly two entries are allowed, so the collider behind must stay silent.
    EXPECT_EQ(Journal(), (Strings{GetParam().expected + ".down", GetParam().expected + ".up"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Frontmost,
    ::testing::Values(FrontCase{"HigherOrder",
                                [](PointerTest& t) {
                                    // Both boxes contain the press at x = 0: "low" spans -50 to 50
                                    // and "high" spans -40 to 60. Order 5 then beats 1.
                                    t.MakeTarget("low", {0, 0, 0}, "Default", 1);
                                    t.MakeTarget("high", {10, 0, 0}, "Default", 5);
                                },
                                "high"},
                      FrontCase{"LayerBeatsOrder",
                                [](PointerTest& t) {
                                    t.MakeTarget("top", {0, 0, 0}, "Top", 0);
                                    // Order 99 still loses, because the layer is compared before
                                    // the order.
                                    t.MakeTarget("default", {10, 0, 0}, "Default", 99);
                                },
                                "top"},
                      FrontCase{"NearerZOnATie",
                                [](PointerTest& t) {
                                    // Layer and order are equal, so depth decides. From the camera
                                    // at z = -10, "near" is 8 units away and "far" is 15.
                                    t.MakeTarget("far", {0, 0, 5}, "Default", 0);
                                    t.MakeTarget("near", {10, 0, -2}, "Default", 0);
                                },
                                "near"},
                      FrontCase{"RendererBeatsNone",
                                [](PointerTest& t) {
                                    // This box is nearer to the camera, 5 units against 10, yet a
                                    // collider without a renderer ranks behind a drawn one.
                                    t.MakeTarget("bare", {0, 0, -5});
                                    t.MakeTarget("drawn", {10, 0, 0}, "Default", 0);
                                },
                                "drawn"},
                      FrontCase{"MeshRendererSortsToo",
                                [](PointerTest& t) {
                                    t.MakeTarget("sprite", {0, 0, 0}, "Default", 1);
                                    // No layer is passed, so the mesh renderer is the object's
                                    // sole source of a sorting order.
                                    t.MakeTarget("mesh", {10, 0, 0})->AddComponent<MeshRenderer>()->sortingOrder = 5;
                                },
                                "mesh"},
                      FrontCase{"DisabledColliderIsSkipped",
                                [](PointerTest& t) {
                                    // Order 9 would win here if the disabled collider still took
                                    // part.
                                    t.MakeTarget("off", {0, 0, 0}, "Default", 9)->GetComponent<BoxCollider2D>()->SetEnabled(false);
                                    t.MakeTarget("on", {10, 0, 0}, "Default", 0);
                                },
                                "on"}),
    [](const auto& i) { return i.param.name; });

TEST_F(PointerTest, DragEveryHeldFrameAndUpWhereverReleased) {
    MakeTarget("piece", {0, 0, 0});
    // Spans x = 450 to 550, so the drag ends on it. Its silence shows that drag and up stay with
    // the object that took the press.
    MakeTarget("other", {500, 0, 0});
    sim.Drag(Screen({0, 0}), Screen({500, 0}), 3);  // ends over "other"
    sim.Play();
    EXPECT_EQ(Journal(), (Strings{"piece.down", "piece.drag", "piece.drag", "piece.drag", "piece.up"}));
    Journal().clear();
    // No release is queued, so the pointer stays down after Play and each later world step adds
    // one drag.
    sim.Press(Screen({0, 0}));
    sim.Play();
    sim.Play();  // nothing scripted: no frame
    world->Step(0.1);
    world->Step(0.1);
    EXPECT_EQ(Journal(), (Strings{"piece.down", "piece.drag", "piece.drag"}));
}

TEST_F(PointerTest, DownAndUpInOneFrameAndMissesAreQuiet) {
    MakeTarget("piece", {0, 0, 0});
    sim.Tap(Screen({0, 0}), InputSimulator::TapMode::OneFrame);
    // Lies outside the piece, which ends at 50, so this tap adds nothing to the journal.
    sim.Tap(Screen({300, 300}));
    sim.Play();
    EXPECT_EQ(Journal(), (Strings{"piece.down", "piece.up"}));
}

TEST_F(PointerTest, DestroyedWhileHeldGetsNothingMore) {
    auto* piece = MakeTarget("piece", {0, 0, 0});
    sim.Press(Screen({0, 0}));
    sim.Play();
    Destroy(piece);
    world->Step(0.1);  // the destroy runs at the end of this frame, after its drag
    // The object that took the press is gone by now, so this release must not produce an up.
    sim.Release(Screen({0, 0}));
    sim.Play();
    EXPECT_EQ(Journal(), (Strings{"piece.down", "piece.drag"}));
}

TEST_F(PointerTest, UiAboveGetsItsEventsAndLeavesThePressToTheCollider) {
    MakeTarget("piece", {0, 0, 0});
    // The panel covers the piece, and its recorder writes to the same journal, which makes the
    // order between UI and collider events visible.
    MakePanel({0, 0})->gameObject()->AddComponent<UiTest::Recorder>();
    sim.Drag(Screen({0, 0}), Screen({0, 50}), 1);
    sim.Play();
    EXPECT_EQ(Journal(), (Strings{"panel.down", "piece.down", "panel.begin", "panel.drag", "piece.drag", "panel.up", "panel.click",
                                  "panel.end", "piece.up"}));
}

TEST_F(PointerTest, UiUnderAnotherFingerLeavesThePressToTheCollider) {
    MakeTarget("piece", {0, 0, 0});
    // Spans y = 400 to 600, so finger 1 lands on the panel while finger 0 at y = 0 misses it.
    MakePanel({0, 500});
    sim.Press(Screen({0, 0}), 0);
    sim.Press(Screen({0, 500}), 1);
    sim.Play();
    sim.Release(Screen({0, 0}), 0);
    sim.Release(Screen({0, 500}), 1);
    sim.Play();
    EXPECT_EQ(Journal(), (Strings{"piece.down", "piece.up"}));
}

TEST_F(PointerTest, NoCameraIsAnError) {
    MakeTarget("piece", {0, 0, 0});
    // Destroy would wait until the end of the frame and leave the camera there for the tap.
    DestroyImmediate(GameObject::Find("Main Camera"));
    sim.Tap(Screen({0, 0}));
    sim.Play();
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Log::Contains("no enabled camera", LogType::Error));
}

}  // namespace
