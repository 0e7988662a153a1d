/*
 * Checks that a MeshText described in prefab JSON receives its text, automatic size range and
 * colour, and that MeshText and Text remain separate component types.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Prefab.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;

class MeshTextTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The prefab names its components by type string, so the types must be registered before
        // it is instantiated.
        RegisterUiComponents();
    }
};

TEST_F(MeshTextTest, ContentSetsItsTextAndSizeRangeAndAPlainTextIsNotOne) {
    std::string error;
    auto prefab = Prefab::FromText(
        R"({"components": [{"type": "MeshText", "fields": {"text": "Hello", "enableAutoSizing": true,
                                                          "fontSizeMin": 20, "fontSizeMax": 90,
                                                          "color": {"r": 1, "g": 0, "b": 0, "a": 1}}}],
            "children": [{"components": [{"type": "Text", "fields": {"text": "legacy"}}]}]})",
        "Texts", &error);
    ASSERT_TRUE(prefab) << error;
    GameObject* copy = prefab->Instantiate();
    auto* mesh = copy->GetComponent<MeshText>();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->text, "Hello");
    EXPECT_TRUE(mesh->enableAutoSizing);
    EXPECT_FLOAT_EQ(mesh->fontSizeMin, 20);
    EXPECT_FLOAT_EQ(mesh->fontSizeMax, 90);
    EXPECT_FLOAT_EQ(mesh->color.g, 0);
    // The root holds a MeshText and its child a Text. Each search covers both objects and must
    // find exactly one, so neither type may pass for the other.
    EXPECT_EQ(copy->GetComponentsInChildren<MeshText>().size(), 1u) << "a legacy text is not a mesh text";
    EXPECT_EQ(copy->GetComponentsInChildren<Text>().size(), 1u) << "nor the other way round";
}

}  // namespace
