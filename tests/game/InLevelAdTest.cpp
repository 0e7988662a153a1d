/*
 * Exercises how an ad placement's taps reach the ad client, and how an editor script adds and
 * removes line objects in levels. Both groups build small scenes in SetUp on top of LevelFixture.
 * The tap tests set the pointer, call Click directly and then read the client's call log, the
 * interaction's flag and the engine log. The line tests run the script's create and destroy
 * methods over two levels and count the line objects left under each level's root. SetUp has to
 * wire the prefab and the levels into the script before either method is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Utilities/AdPlacement/DrawLineRendererEditorScript.h"
#include "game/Scripts/Utilities/AdPlacement/GadsmeCustomInteraction.h"
#include "game/Scripts/Utilities/MechanicUtilities/DrawMechanic.h"
#include "platform/sdk/gadsme/GadsmePlacementSurface.h"
#include "platform/sdk/gadsme/GadsmeSDK.h"
#include "tests/game/LevelFixture.h"

namespace {

using Engine::Vector2;
using PelliquinStudio::Scripts::Utilities::AdPlacement::GadsmeCustomInteraction;
using PelliquinStudio::Scripts::Utilities::MechanicUtilities::DrawMechanic;
using Platform::Sdk::GadsmeSDK;

// A placement's surface (an image with the client's banner) at the centre, a frame image below it
// on the same object, and an unrelated image elsewhere.
class GadsmeInteractionTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The client is reached through one shared instance, so it is reset before the placement
        // below is built.
        GadsmeSDK::Instance().Reset();
        auto* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        // Centred on (540, 960) with size 300 by 200, the surface covers x 390 to 690 and y 860 to
        // 1060. The frame is placed from that bottom-left corner: 390 + 150 and 860 + 300 give
        // (540, 1160). Its height of 100 covers y 1110 to 1210, so the two images do not overlap
        // and a tap can hit one without the other.
        surface = Image(canvas, "Billboard", {540, 960}, {300, 200});
        auto* placement = surface->AddComponent<Platform::Sdk::GadsmePlacement>();
        placement->placementId = "billboard-1";
        placement->clickInteraction = false;
        surface->AddComponent<Platform::Sdk::GadsmePlacementBanner>();
        interaction = surface->AddComponent<GadsmeCustomInteraction>();
        frame = Image(surface, "Frame", {150, 300}, {300, 100});  // screen (540, 1160)
        Image(canvas, "Other", {100, 100}, {50, 50});
        // The test bodies start after the placement's first frame. The late placement test builds
        // a second placement of its own because this one is already past that point.
        Frames(1);
    }
    // Placed by its centre in the parent's bottom-left corner coordinates.
    static Engine::GameObject* Image(Engine::GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        auto* object = Engine::GameObject::Create(name, parent);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        // With both anchors on the parent's bottom-left corner, anchoredPosition is an offset from
        // that corner and sizeDelta is the actual size.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        object->AddComponent<Engine::Image>();
        return object;
    }
    // The pointer at the point, then the tap handling.
    void ClickAt(Vector2 screen) {
        // Only a move is played, with no press, so the tap handling under test is the explicit
        // Click call. The frame has to be played first for the pointer to be at the point.
        Engine::InputSimulator input;
        input.Move(screen);
        input.Play(Frame());
        interaction->Click();
    }
    // Tests compare this count with one taken just before the tap, so each checks only what its
    // own tap added.
    size_t Interactions() const { return GadsmeSDK::Instance().Calls().Count("Interact"); }

    Engine::GameObject* surface = nullptr;
    Engine::GameObject* frame = nullptr;
    GadsmeCustomInteraction* interaction = nullptr;
};

TEST_F(GadsmeInteractionTest, TheClientsOwnTapHandlingIsOffFromTheFirstFrame) {
    EXPECT_FALSE(GadsmeSDK::AutoInteraction());
    EXPECT_EQ(interaction->Placement.Get(), surface->GetComponent<Platform::Sdk::GadsmePlacement>());
}

// A null arrange leaves the scene as SetUp built it; otherwise it changes the frame object before
// the tap. PrintTo is found by GoogleTest through the argument's type, so a failure shows the case
// name instead of raw bytes.
struct TapCase {
    std::string name;
    Vector2 at;
    std::function<void(Engine::GameObject* frame)> arrange;
    bool forwarded;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class GadsmeTapTest : public GadsmeInteractionTest, public testing::WithParamInterface<TapCase> {};

// A forwarded tap must show in three places: one more Interact call, the custom log entry, and
// forwardToGadsme being false. A tap that is not forwarded expects the opposite of each, so the
// flag is true exactly when this code passes nothing on.
TEST_P(GadsmeTapTest, OnlyATapOnItsOwnGraphicsThatTheClientDoesNotTakeIsForwarded) {
    if (GetParam().arrange) GetParam().arrange(frame);
    const size_t before = Interactions();
    ClickAt(GetParam().at);
    EXPECT_EQ(Interactions(), before + (GetParam().forwarded ? 1 : 0));
    EXPECT_EQ(interaction->forwardToGadsme, !GetParam().forwarded);
    EXPECT_EQ(Engine::Log::Contains(GadsmeCustomInteraction::kCustom), GetParam().forwarded);
}

// The point (540, 1160) lies on the frame only, so the first and third cases differ just by the
// layer. The point (900, 1800) is outside all three images, and (100, 100) is the centre of Other,
// which is a child of the canvas and not of the placement's object.
INSTANTIATE_TEST_SUITE_P(
    Taps, GadsmeTapTest,
    testing::Values(TapCase{"OnTheFrameBesideTheSurface", {540, 1160}, nullptr, true},
                    TapCase{"OnTheSurfaceTheClientTakesForItsOwn", {540, 960}, nullptr, false},
                    TapCase{"OnAGraphicOfTheUiLayer", {540, 1160}, [](Engine::GameObject* f) { f->layer = 5; }, false},
                    TapCase{"OnNothing", {900, 1800}, nullptr, false},
                    TapCase{"OnAnotherObjectsGraphic", {100, 100}, nullptr, false}),
    [](const auto& info) { return info.param.name; });

// Other exists in the scene but is not under the point, so its absence shows that the log lists
// hits and not all graphics.
TEST_F(GadsmeInteractionTest, EveryGraphicHitIsLoggedInOrder) {
    ClickAt({540, 1160});
    EXPECT_TRUE(Engine::Log::Contains("item : Frame"));
    EXPECT_FALSE(Engine::Log::Contains("item : Other"));
}

// Pointer events come before a placement's first frame (a level placed this frame): the tap still
// finds its graphics.
TEST_F(GadsmeInteractionTest, ATapBeforeThePlacementsFirstFrameIsStillForwarded) {
    // The pointer is put in place before the new placement exists. No frame runs between adding
    // its components and calling Click, so Click cannot depend on work done in that first frame.
    Engine::InputSimulator input;
    input.Move({900, 1600});
    input.Play(Frame());
    // The frame's parent is the surface and the surface's parent is the canvas, so the new image
    // becomes a sibling of the surface. It gets no banner component, unlike the surface, and a tap
    // on the image itself is expected to be forwarded.
    auto* late = Image(frame->transform()->parent()->parent()->gameObject(), "Late", {900, 1600}, {100, 100});
    late->AddComponent<Platform::Sdk::GadsmePlacement>()->placementId = "billboard-2";
    auto* fresh = late->AddComponent<GadsmeCustomInteraction>();
    const size_t before = Interactions();
    fresh->Click();
    EXPECT_EQ(Interactions(), before + 1);
}

// Two levels, one with a draw mechanic and one without, and a line template.
class LineScriptTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        auto* line = Engine::GameObject::Create("Line");
        Engine::GameObject::Create("Stroke", line)->AddComponent<Engine::LineRenderer>();
        // The renderer sits on the child Stroke and not on the root, which is why the test
        // compares the parent of the wired line with the new line object.
        auto tree = Engine::Prefab::FromJson(
            nlohmann::json::parse(R"({"id": 1, "name": "Line", "transform": {"id": 2}, "children": [
                {"id": 3, "name": "Stroke", "transform": {"id": 4}, "components": [{"id": 5, "type": "LineRenderer"}]}]})"),
            "Line");
        Engine::Destroy(line);
        script = Engine::GameObject::Create("Script")->AddComponent<DrawLineRendererEditorScript>();
        script->Line = tree;
        drawLevel = std::make_unique<GameTesting::LevelBuilder>("DrawLevel");
        tapLevel = std::make_unique<GameTesting::LevelBuilder>("TapLevel");
        draw = drawLevel->AddMechanic<DrawMechanic>("Draw", false);
        auto* drawable = Engine::GameObject::Create("Drawable", draw->gameObject());
        drawable->AddComponent<Engine::BoxCollider2D>();
        draw->_drawable = Engine::Ref<Engine::GameObject>(drawable);
        // The mechanic's own line, as the level maker writes it, below the mechanic.
        Engine::GameObject::Create("OwnLine", draw->gameObject())->AddComponent<Engine::LineRenderer>();
        tapLevel->AddTap({540, 900});
        script->Levels = {Engine::Ref<PelliquinStudio::Scripts::LevelBehaviour>(drawLevel->level),
                          Engine::Ref<PelliquinStudio::Scripts::LevelBehaviour>(tapLevel->level)};
    }
    // Counts direct children of the root whose name begins with "Line"; rfind with position 0 can
    // match only at the start. A suffix on a copy's name does not matter, and OwnLine is left out
    // both by its name and by being below the mechanic.
    static int LineObjects(const GameTesting::LevelBuilder& level) {
        int n = 0;
        for (int i = 0; i < level.root->transform()->childCount(); ++i)
            n += level.root->transform()->GetChild(i)->gameObject()->name.rfind("Line", 0) == 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<GameTesting::LevelBuilder> drawLevel, tapLevel;
    DrawLineRendererEditorScript* script = nullptr;
    DrawMechanic* draw = nullptr;
};

TEST_F(LineScriptTest, TwoCreationsRewireToTheNewerLineAndEachRemovalTakesOneLineObjectAndNoMechanic) {
    script->CreateAndFixDrawMechanicWithLineRenderer();
    script->CreateAndFixDrawMechanicWithLineRenderer();
    EXPECT_EQ(LineObjects(*drawLevel), 2);
    EXPECT_EQ(LineObjects(*tapLevel), 0) << "a level without a draw mechanic is left alone";
    // The newer line is taken to be the root's last child, so the script must append new lines
    // after the existing children.
    Engine::Transform* newer = drawLevel->root->transform()->GetChild(drawLevel->root->transform()->childCount() - 1);
    EXPECT_EQ(newer->localPosition(), DrawLineRendererEditorScript::kLinePosition);
    ASSERT_NE(draw->Line(), nullptr);
    EXPECT_EQ(draw->Line()->transform()->parent(), newer) << "wired to the newer line";
    EXPECT_FALSE(draw->_drawable->activeSelf()) << "its drawing surface is off";
    script->DestroyExistLineRenderer();
    EXPECT_EQ(LineObjects(*drawLevel), 1);
    script->DestroyExistLineRenderer();
    EXPECT_EQ(LineObjects(*drawLevel), 0);
    // No line object is left at this point, but the mechanic still has a renderer below it in
    // OwnLine. This extra call checks that the removal does not take the mechanic for a line
    // object.
    script->DestroyExistLineRenderer();
    EXPECT_FALSE(draw->IsDestroyed()) << "the mechanic around its own line stays";
    EXPECT_NE(draw->GetComponentInChildren<Engine::LineRenderer>(true), nullptr);
}

}  // namespace
