/*
 * Covers loading assets by path and type from the fixture folder, and from a temporary folder for
 * awkward files. Assets are cached by path and type together, and references inside an asset
 * resolve through that same cache. An absent asset or one of another type gives a quiet null,
 * while broken content, unknown types, refused paths and cycles are logged. Because the captured
 * log is part of the result, tests that loop over cases clear it before each one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <algorithm>

#include "engine/data/Prefab.h"
#include "tests/engine/data/DataTest.h"

namespace DataTest {
using Engine::Resources;
using Engine::TextAsset;

using ResourcesTest = DataWorldTest;

// Registered, with a reference to another of its kind.
class Chain : public Engine::Asset {
public:
    // The name the registry lists after Register, and the one that appears in log messages.
    static constexpr std::string_view kAssetType = "Chain";
    std::string_view AssetTypeName() const override { return kAssetType; }
    int32_t link = 0;
    std::shared_ptr<Chain> next;
    // Reading next loads another Chain by path, so loading one file can lead to further loads and,
    // with a loop in the data, back to the first.
    void Reflect(Engine::Visitor& v) {
        v.Field("link", link);
        v.Field("next", next);
    }
};

TEST_F(ResourcesTest, LoadsEachKind) {
    auto settings = Resources::LoadConfig<GameSettings>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->lives, 5);
    EXPECT_EQ(settings->greeting, "Hello");

    auto text = Resources::Load<TextAsset>("Texts/Hello");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Hello, world\n");
    EXPECT_EQ(text->name, "Hello");
    EXPECT_EQ(text->path, "Texts/Hello");
    auto csv = Resources::Load<TextAsset>("Texts/Table");
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->bytes().size(), 8u);

    auto level = Resources::Load<LevelData>("Data/Level");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->number, 12);
    EXPECT_EQ(level->intro, text) << "asset references resolve through the cache";

    auto badge = Resources::Load<Badge>("Ui/Star");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->points, 5);
    EXPECT_FLOAT_EQ(badge->tint.g, 0.5f);
    // Loading by type name shares the cache with the typed call, so both give the same object.
    EXPECT_EQ(Resources::Load("Ui/Star", "Badge"), badge);

    auto prefab = Resources::Load<Engine::Prefab>("Prefabs/Board");
    ASSERT_TRUE(prefab);
    EXPECT_TRUE(prefab->Root());
    EXPECT_FALSE(AnyError());
}

// Asking for something that is not there is an ordinary question and leaves no error. This also
// holds when a file exists under that path but belongs to another type.
TEST_F(ResourcesTest, AbsentOrOtherTypeIsNullWithoutNoise) {
    EXPECT_FALSE(Resources::Load<TextAsset>("Texts/Nope"));
    EXPECT_FALSE(Resources::Load<Badge>("Texts/Hello"));
    EXPECT_FALSE(Resources::Load<Engine::Prefab>("Data/Level"));
    EXPECT_FALSE(Resources::Load<LevelData>("Texts/Hello"));
    EXPECT_FALSE(AnyError());
}

TEST_F(ResourcesTest, CachesByPathAndType) {
    auto a = Resources::Load<TextAsset>("Data/Level");
    auto b = Resources::Load<TextAsset>("Data/Level");
    auto level = Resources::Load<LevelData>("Data/Level");
    // The same file is held twice, once as text and once as level data, because the type is part
    // of the cache key.
    ASSERT_TRUE(a && level);
    EXPECT_EQ(a, b);
    EXPECT_EQ(level, Resources::Load<LevelData>("Data/Level"));
    EXPECT_EQ(Resources::Load<Engine::Prefab>("Prefabs/Board"), Resources::Load<Engine::Prefab>("Prefabs/Board"));
    Resources::ClearCache();
    // The old asset is still held by a, so its address cannot be reused and a different pointer
    // proves a new load.
    EXPECT_NE(Resources::Load<TextAsset>("Data/Level"), a);
}

TEST_F(ResourcesTest, PrefabIsBuiltAgainInANewWorld) {
    auto first = Resources::Load<Engine::Prefab>("Prefabs/Board");
    ASSERT_TRUE(first);
    // The template objects belong to the world, so they go with it even though first still holds
    // the prefab asset. The cache must then build the prefab again instead of returning this empty
    // one.
    world.reset();
    EXPECT_FALSE(first->Root());
    world = std::make_unique<Engine::World>();
    auto second = Resources::Load<Engine::Prefab>("Prefabs/Board");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->Root());
}

TEST_F(ResourcesTest, FaultyFilesAreLoggedByName) {
    EXPECT_FALSE(Resources::Load<LevelData>("Data/Broken"));
    EXPECT_TRUE(Logged("Broken.json' is not valid JSON"));
    EXPECT_FALSE(Resources::Load<LevelData>("Data/Wrong"));
    EXPECT_TRUE(Logged("Wrong.json': 'number': expected an integer, got string"));
    // The file exists here; it is the type name that the registry does not know.
    EXPECT_FALSE(Resources::Load("Ui/Star", "Unregistered"));
    EXPECT_TRUE(Logged("'Unregistered' is not registered"));
}

// Each stands where a text asset's file should be; the load must fail at once, by name.
TEST_F(ResourcesTest, FilesThatAreNotSmallRegularFilesAreRefusedByName) {
    // Name serves as both the file name and the asset name, Make puts the object at the given
    // path, and Reason is the text expected right after the file name in the log.
    struct Case {
        const char* Name;
        std::function<void(const std::filesystem::path&)> Make;
        const char* Reason;
    };
    // Reading these as plain files would go wrong in different ways: opening a fifo waits for a
    // writer, /dev/zero never ends, and the sparse file claims 64 GiB. The kind and size must
    // therefore be checked before reading.
    const std::vector<Case> cases = {
        {"Fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"EndlessDevice", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a regular file"},
        {"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }, "is a folder"},
        {"Sparse",
         [](const std::filesystem::path& p) {
             // The temporary stream creates the file and closes it at once, since resize_file
             // needs an existing file.
             std::ofstream{p};
             std::filesystem::resize_file(p, std::uint64_t{64} << 30);
         },
         "is larger than"},
    };
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string,
    // and it holds the real folder name afterwards.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "resources-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    const std::filesystem::path texts = root / "Resources" / "Texts";
    std::filesystem::create_directories(texts);
    // The root is the folder above Resources, so "Texts/Fifo" is looked up as
    // Resources/Texts/Fifo.txt.
    Resources::SetRoot(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Log::ClearCaptured();
        c.Make(texts / (std::string(c.Name) + ".txt"));
        EXPECT_FALSE(Resources::Load<TextAsset>(std::string("Texts/") + c.Name));
        EXPECT_TRUE(Logged(std::string(c.Name) + ".txt': " + c.Reason));
    }
    // Removes the symlink itself and does not follow it to the device.
    std::filesystem::remove_all(root);
}

TEST_F(ResourcesTest, ReferenceCycleIsLoggedNotFollowedForever) {
    Engine::AssetTypeRegistry::Register<Chain>();
    const auto names = Engine::AssetTypeRegistry::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Chain"), names.end());
    auto self = Resources::Load<Chain>("Chains/Self");
    ASSERT_TRUE(self);
    // The asset is still being loaded when its own next asks for it, so that reference is left
    // empty and the load goes on.
    EXPECT_FALSE(self->next);
    EXPECT_TRUE(Logged("'Chains/Self' (Chain) refers back to itself"));

    Engine::Log::ClearCaptured();
    auto a = Resources::Load<Chain>("Chains/A");
    ASSERT_TRUE(a && a->next);
    EXPECT_EQ(a->next->link, 2);
    // A leads to the asset with link 2, whose next would be A again. The loop is cut there, at the
    // reference that closes it, and the rest of the chain stays.
    EXPECT_FALSE(a->next->next);
    EXPECT_TRUE(Logged("'Chains/A' (Chain) refers back to itself"));
    EXPECT_EQ(Resources::Load<Chain>("Chains/A"), a) << "the first load completed and is cached";
}

TEST_F(ResourcesTest, AssetPathThatNamesNoAssetEmptiesTheField) {
    auto level = Resources::Load<LevelData>("Data/Level");
    ASSERT_TRUE(level && level->intro);
    // The loaded asset is shared through the cache, so the overwrite is done on a copy.
    LevelData copy = *level;
    std::string error;
    ASSERT_TRUE(Engine::JsonDocument::FromJsonOverwrite(R"({"intro":"Texts/Nope"})", copy, &error)) << error;
    EXPECT_FALSE(copy.intro);
    // FromJsonOverwrite leaves members that the text does not name as they were, unlike FromJson,
    // which starts from defaults.
    EXPECT_EQ(copy.number, level->number);
    EXPECT_TRUE(Logged("'Texts/Nope' of type TextAsset not found"));
}

TEST_F(ResourcesTest, PathsMayNotLeaveTheAssetsFolder) {
    // Refusal goes by the form of the path: the first two lead back to a real asset and are still
    // refused. Absolute paths, backslashes and the empty path are turned away too.
    for (const char* path : {"../Resources/Texts/Hello", "Texts/../../Resources/Texts/Hello", "/etc/hostname",
                             "Texts\\Hello", "", ".."}) {
        Engine::Log::ClearCaptured();
        EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
        EXPECT_TRUE(Logged("refusing the path")) << path;
    }
    EXPECT_TRUE(Resources::IsSafePath("Texts/./Hello"));
    // Two dots inside a name are not a step to the parent, so the test has to look at whole path
    // segments.
    EXPECT_TRUE(Resources::IsSafePath("a..b/c"));
}

TEST_F(ResourcesTest, LoadAsyncCompletesOnALaterFrame) {
    auto request = Resources::LoadAsync<TextAsset>("Texts/Hello");
    int completions = 0;
    // Added after the request was made and still called, because completion waits for a later
    // frame instead of happening inside LoadAsync.
    request->completed.Add([&](Engine::AsyncOperation&) { ++completions; });
    EXPECT_FALSE(request->isDone());
    Step();
    EXPECT_TRUE(request->isDone());
    ASSERT_TRUE(request->asset);
    EXPECT_EQ(request->asset->text, "Hello, world\n");
    EXPECT_EQ(completions, 1);
}

TEST_F(ResourcesTest, RootFromTheEnvironment) {
    // An explicit root takes precedence, so it is cleared to let the environment variable decide.
    Resources::SetRoot({});
    setenv("PQ_ASSETS_DIR", FixtureRoot().c_str(), 1);
    EXPECT_EQ(Resources::Root(), FixtureRoot());
    EXPECT_TRUE(Resources::Load<TextAsset>("Texts/Hello"));
    unsetenv("PQ_ASSETS_DIR");
    // With the variable gone the root falls back to a folder named assets, which also shows that
    // the earlier value was not kept.
    EXPECT_EQ(Resources::Root().filename(), "assets");
}

}  // namespace DataTest
