/*
 * Checks the state that renderers keep and answer for: sorting, bounds, mask visibility, line
 * points, particle playback and render texture creation. No image is compared; each test sets
 * fields and reads back results or logged messages. The fixture resets the sorting layers, which
 * are global, and its square sprites use one pixel per unit, so sizes in pixels are also sizes in
 * world units.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using namespace Engine;

class RenderStateTest : public EngineTest::WorldTest {
protected:
    void TearDown() override {
        SortingLayers::Reset();
        WorldTest::TearDown();
    }
    static std::shared_ptr<Sprite> Square(float pixels) {
        auto s = std::make_shared<Sprite>();
        s->size = {pixels, pixels};
        s->pixelsPerUnit = 1;
        return s;
    }
};

TEST_F(RenderStateTest, SortingLayersOrderRenderers) {
    SortingLayers::SetLayers({"Background", "Default", "Foreground"});
    EXPECT_EQ(SortingLayers::IndexOf("Background"), 0);
    auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    a->sortingLayerName = "Foreground";
    b->sortingOrder = 100;
    // b has order 100, but its layer comes before "Foreground" and the layer is compared first.
    // Once both share a layer, 0 against 100 puts a behind.
    EXPECT_GT(a->CompareSorting(*b), 0);
    b->sortingLayerName = "Foreground";
    EXPECT_LT(a->CompareSorting(*b), 0);
    // An unknown name is accepted here and treated as "Default" when the value is read, with a
    // warning.
    b->sortingLayerName = "Nope";
    EXPECT_EQ(b->sortingLayerValue(), SortingLayers::IndexOf("Default"));
    EXPECT_TRUE(Log::Contains("Unknown sorting layer", LogType::Warning));
    // "Default" is missing from this list, yet it must stay available, so it is put in front.
    SortingLayers::SetLayers({"Top"});
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Top"}));
}

TEST_F(RenderStateTest, SpriteBoundsFollowTheTransform) {
    auto* go = GameObject::Create("s");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Square(100);
    go->transform()->SetPosition({10, 20, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    Bounds b = sr->bounds();
    EXPECT_EQ(b.center, Vector3(10, 20, 0));
    // The sprite's width of 100 is doubled by the x scale, and a flat sprite has no depth.
    EXPECT_EQ(b.size, Vector3(200, 100, 0));
}

TEST_F(RenderStateTest, MaskInteractionDecidesVisibility) {
    auto* mask = GameObject::Create("mask")->AddComponent<SpriteMask>();
    // The mask covers -5 to 5 and the sprite -50 to 50, so (0, 0) is inside both and (30, 30) is
    // in the sprite alone.
    mask->sprite = Square(10);
    auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    sr->sprite = Square(100);
    struct Case {
        SpriteMaskInteraction mode;
        bool insideMask, outsideMask;
    };
    for (Case c : {Case{SpriteMaskInteraction::None, true, true}, Case{SpriteMaskInteraction::VisibleInsideMask, true, false},
                   Case{SpriteMaskInteraction::VisibleOutsideMask, false, true}}) {
        sr->maskInteraction = c.mode;
        EXPECT_EQ(sr->IsVisibleAt({0, 0}), c.insideMask) << static_cast<int>(c.mode);
        EXPECT_EQ(sr->IsVisibleAt({30, 30}), c.outsideMask) << static_cast<int>(c.mode);
    }
    // The loop leaves the mode at VisibleOutsideMask, so the point is refused for lying beyond the
    // sprite and not because of the mask.
    EXPECT_FALSE(sr->IsVisibleAt({300, 0}));
}

TEST_F(RenderStateTest, LineRendererGuardsItsIndices) {
    auto* lr = GameObject::Create("line")->AddComponent<LineRenderer>();
    // Two points make 0 and 1 the valid indices, so 2 and -1 are refused below and reading 7 gives
    // a zero vector.
    lr->SetPositionCount(2);
    EXPECT_TRUE(lr->SetPosition(1, {5, 6, 0}));
    EXPECT_EQ(lr->GetPosition(1), Vector3(5, 6, 0));
    EXPECT_FALSE(lr->SetPosition(2, {1, 1, 1}));
    EXPECT_FALSE(lr->SetPosition(-1, {1, 1, 1}));
    EXPECT_EQ(lr->GetPosition(7), Vector3());
    EXPECT_TRUE(Log::Contains("out of range", LogType::Error));
    // A negative count is ignored and the old count stays.
    lr->SetPositionCount(-3);
    EXPECT_EQ(lr->positionCount(), 2);
    // Replaces the points and the count together, from 2 to 3.
    lr->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(lr->positionCount(), 3);
    EXPECT_EQ(lr->bounds().size, Vector3(1, 1, 0));
}

TEST_F(RenderStateTest, ParticleSystemPlaysOnActivationAndStopsAfterItsDuration) {
    auto* go = GameObject::Create("fx");
    // Inactive before the component is added, so playback waits for activation and the fields can
    // be set first.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // 0.6 seconds is past the duration of 0.5, and with loop off the system stops by itself.
    world->Advance(0.6);
    EXPECT_TRUE(ps->isStopped());
    ps->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
    auto* child = GameObject::Create("child", go)->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    // Play and Pause reach down to child systems by default.
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    ps->Pause();
    EXPECT_TRUE(child->isPaused());
    // Passing false keeps the stop to this system, so the child stays paused.
    ps->Stop(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(child->isPaused());
}

TEST_F(RenderStateTest, RenderTextureCreation) {
    // A width of 0 and a depth of 7 can both be constructed; they are refused later, when Create
    // returns false.
    RenderTexture ok(64, 32, 16), bad(0, 32), badDepth(8, 8, 7);
    EXPECT_TRUE(ok.Create());
    EXPECT_TRUE(ok.IsCreated());
    ok.Release();
    EXPECT_FALSE(ok.IsCreated());
    EXPECT_FALSE(bad.Create());
    EXPECT_FALSE(badDepth.Create());
    EXPECT_FALSE(bad.IsCreated());
}

}  // namespace
