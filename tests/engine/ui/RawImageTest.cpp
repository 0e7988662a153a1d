/*
 * Checks that a RawImage can show either kind of texture, takes taps while it is a raycast target,
 * and shares its texture with a copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;
using UiTest::Events;
using UiTest::Recorder;

class RawImageTest : public UiTest::Fixture {};

TEST_F(RawImageTest, ShowsATextureOrARenderTargetAndTakesTaps) {
    auto* canvas = MakeCanvas("Canvas")->gameObject();
    auto* raw = MakeRect(canvas, "raw", {300, 300}, {100, 100})->AddComponent<RawImage>();
    raw->gameObject()->AddComponent<Recorder>();
    EXPECT_EQ(raw->uvRect, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(raw->texture, nullptr);

    raw->texture = std::make_shared<Texture2D>(4, 2);
    EXPECT_EQ(raw->texture->Width(), 4);
    // The same member accepts a plain texture and a render target. The unequal sides make a mix-up
    // of width and height visible.
    raw->texture = std::make_shared<RenderTexture>(1080, 1920, 0);
    EXPECT_EQ(raw->texture->Height(), 1920);

    TapAt({300, 300});
    EXPECT_EQ(Events(), (std::vector<std::string>{"raw.down", "raw.up", "raw.click"}));
    Events().clear();
    // The tap before this one reached the recorder, so an empty list now can only come from this
    // flag.
    raw->raycastTarget = false;
    TapAt({300, 300});
    EXPECT_TRUE(Events().empty());
}

TEST_F(RawImageTest, CopySharesTheTextureAndKeepsTheUvRect) {
    auto* canvas = MakeCanvas("Canvas")->gameObject();
    auto* raw = MakeRect(canvas, "raw", {300, 300}, {100, 100})->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture2D>(2, 2);
    raw->uvRect = {0.25f, 0, 0.5f, 1};
    auto* copy = Instantiate(raw->gameObject(), canvas->transform())->GetComponent<RawImage>();
    ASSERT_NE(copy, raw);
    // Compares pointers: the copy must refer to the same texture and not to a duplicate of it.
    EXPECT_EQ(copy->texture, raw->texture);
    EXPECT_EQ(copy->uvRect, raw->uvRect);
}

}  // namespace
