/*
 * Checks that materials load from JSON files by resource path and that image components in prefab
 * content can name one. The fixture writes three small material files to a temporary folder, makes
 * that folder the resource root and registers the types the tests load. The tests then go through
 * Resources::Load or a prefab and look at the resulting objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Materials described under a temporary assets root.
class MaterialTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The process id keeps test processes running at the same time from sharing a folder and
        // deleting each other's files.
        root = fs::temp_directory_path() / ("pq_material_" + std::to_string(::getpid()));
        fs::create_directories(root / "Resources" / "Looks");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a test loads it.
        std::ofstream(root / "Resources" / "Looks" / "Grey.material.json") << R"({"grayscale": true})";
        std::ofstream(root / "Resources" / "Looks" / "Plain.material.json") << "{}";
        std::ofstream(root / "Resources" / "Looks" / "Broken.material.json") << R"({"grayscale": "very"})";
        Resources::SetRoot(root);
        AssetTypeRegistry::Register<Material>();
        RegisterUiComponents();
    }
    void TearDown() override {
        // Resets the root before the folder it points to is deleted.
        Resources::SetRoot({});
        fs::remove_all(root);
        Fixture::TearDown();
    }
    fs::path root;
};

TEST_F(MaterialTest, LoadsByPathWithTheNameOfItsFile) {
    auto grey = Resources::Load<Material>("Looks/Grey");
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->name, "Grey");
    EXPECT_TRUE(grey->grayscale);
    // An empty JSON object is a valid material whose fields keep their defaults.
    auto plain = Resources::Load<Material>("Looks/Plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->grayscale);
    EXPECT_FALSE(Resources::Load<Material>("Looks/Missing"));
    // Here "grayscale" holds a string where a boolean belongs. The load gives null and logs an
    // error naming the file.
    EXPECT_FALSE(Resources::Load<Material>("Looks/Broken"));
    EXPECT_TRUE(Log::Contains("Broken", LogType::Error));
}

TEST_F(MaterialTest, AGraphicInContentNamesItsMaterial) {
    std::string error;
    auto prefab = Prefab::FromText(
        R"({"components": [{"type": "Image", "fields": {"material": "Looks/Grey"}}],
            "children": [{"components": [{"type": "Image"}]}]})",
        "Images", &error);
    ASSERT_TRUE(prefab) << error;
    GameObject* copy = prefab->Instantiate();
    auto images = copy->GetComponentsInChildren<Image>();
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images[0]->material);
    // Compares pointers, not contents: loading the same path again must return the object the
    // image already holds.
    EXPECT_EQ(images[0]->material, Resources::Load<Material>("Looks/Grey")) << "one shared asset";
    EXPECT_FALSE(images[1]->material) << "none: the default look";
}

}  // namespace
