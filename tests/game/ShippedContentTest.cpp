/*
 * Compares the sounds and levels in the source tree with what the tools produce from the
 * descriptions beside them. Described finds the description files while the tests are being
 * registered, and each file becomes one test case, so a new description is covered without
 * touching the code. A case loads its description, renders or writes it in memory, compares the
 * text with the stored file, and then loads the content through the engine's resources. A last
 * plain test checks that the address catalog and the level files agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/media/AudioClip.h"
#include "engine/media/SkeletonData.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Files.h"
#include "publisher/localization/RawDataStore.h"
#include "tests/game/GameFixture.h"
#include "tests/support/SourceTree.h"
#include "tools/audio/ToneDescription.h"
#include "tools/audio/ToneRenderer.h"
#include "tools/levels/LevelDescription.h"
#include "tools/levels/LevelValidator.h"
#include "tools/levels/LevelWriter.h"

namespace {

namespace fs = std::filesystem;

// Every file below the folders whose name ends so, sorted.
std::vector<fs::path> Described(std::initializer_list<const char*> folders, const std::string& ending) {
    std::vector<fs::path> out;
    for (const char* folder : folders) {
        const fs::path root = TestSupport::SourcePath(folder);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().filename().string().ends_with(ending)) out.push_back(entry.path());
    }
    // Directory iteration has no fixed order, so sorting keeps the order of the test cases the
    // same from one machine and run to the next.
    std::sort(out.begin(), out.end());
    return out;
}

std::string TestName(const fs::path& file) {
    std::string name = file.filename().string();
    // Cutting at the first dot drops the whole double ending, so "Level12.level.json" becomes
    // "Level12". The test framework accepts letters, digits and underscores in a case name, which
    // is why the rest is replaced below.
    name = name.substr(0, name.find('.'));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

std::string Text(const fs::path& file) {
    const auto bytes = Engine::Files::ReadAllBytes(file).Value;
    return std::string(bytes.begin(), bytes.end());
}

std::string ResourcePath(const fs::path& file) {
    // Gives the form Resources::Load is called with: relative to the resources folder, with
    // forward slashes and no ending. The cut is at the first dot of the whole path, so folder
    // names must not contain one.
    const std::string below =
        fs::relative(file, TestSupport::SourcePath("assets/Resources")).generic_string();
    return below.substr(0, below.find('.'));
}

// Every sound is the WAV its description renders, with the clip asset the sound maker writes.
class ShippedSoundTest : public GameTesting::GameFixture, public testing::WithParamInterface<fs::path> {};

TEST_P(ShippedSoundTest, IsTheWavAndClipItsDescriptionRenders) {
    Tools::Audio::ToneDescription tone;
    std::vector<std::string> errors;
    ASSERT_TRUE(Tools::Audio::ToneDescription::Load(GetParam(), tone, errors)) << errors.front();
    const auto samples = Tools::Audio::ToneRenderer::Render(tone);
    const fs::path folder = GetParam().parent_path();
    // The file is found by the name inside the description, not by the description's own file
    // name. The comparison covers every byte, so a change to the renderer means the shipped sounds
    // have to be rendered again.
    EXPECT_EQ(Text(folder / (tone.Name + ".wav")),
              Tools::Audio::ToneRenderer::EncodeWav(samples, tone.SampleRate));
    const std::string path = ResourcePath(folder / tone.Name);
    EXPECT_EQ(Text(folder / (tone.Name + ".audioclip.json")),
              Tools::Audio::ToneRenderer::ClipJson(samples.size(), tone.SampleRate, path + ".wav"));
    auto clip = Engine::Resources::Load<Engine::AudioClip>(path);
    ASSERT_TRUE(clip) << path;
    // The engine's clip length is compared with the length the description asks for, within a
    // millisecond, since whole samples may not hit it exactly.
    EXPECT_NEAR(clip->length, tone.Length(), 1e-3);
    EXPECT_EQ(clip->audioPath, path + ".wav");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSoundTest,
                         testing::ValuesIn(Described({"assets/Resources/Audio"}, ".tone.json")),
                         [](const auto& info) {
                             // Case names must be unique within a suite, so the folder goes in
                             // front to keep apart sounds of the same name in different folders.
                             return info.param.parent_path().filename().string() + "_" + TestName(info.param);
                         });

const std::vector<fs::path>& LevelDescriptions() {
    static const std::vector<fs::path> all =
        Described({"assets/Addressables", "assets/Resources"}, ".level.json");
    return all;
}

// Every shipped level is what the level maker writes from the description beside it, passes the
// validator, and names only content that ships: its sprites, sounds and skeletons and its prompt's
// text in every shipped language.
class ShippedLevelTest : public GameTesting::GameFixture, public testing::WithParamInterface<fs::path> {};

TEST_P(ShippedLevelTest, IsWhatTheLevelMakerWritesFromItsDescriptionAndPassesTheValidator) {
    Tools::Levels::LevelDescription level;
    std::vector<std::string> errors;
    ASSERT_TRUE(Tools::Levels::LevelDescription::Load(GetParam(), level, errors)) << errors.front();
    const fs::path prefab = GetParam().parent_path() / (level.Name + ".prefab.json");
    EXPECT_EQ(Text(prefab), Tools::Levels::LevelWriter::Text(level))
        << prefab << " was changed by hand; run scripts/content";
    // Each problem is a failure that does not stop the test, so one run reports them all.
    for (const std::string& problem : Tools::Levels::LevelValidator::CheckFile(prefab))
        ADD_FAILURE() << problem;

    // Names are gathered in sets, so content used several times is loaded and reported once. The
    // pointer sprite goes in first because it belongs to the level maker and not to the
    // description.
    std::set<std::string> sprites{Tools::Levels::LevelWriter::kPointerSprite};
    for (const auto& picture : level.Art) sprites.insert(picture.Sprite);
    for (const auto& m : level.Mechanics) {
        if (m.Piece) sprites.insert(m.Piece->Sprite);
    }
    if (!level.RedCircle.empty()) sprites.insert(level.RedCircle);
    for (const std::string& sprite : sprites)
        EXPECT_TRUE(Engine::Resources::Load<Engine::Sprite>(sprite)) << sprite;
    std::set<std::string> sounds, skeletons;
    if (!level.VoiceOverClip.empty()) sounds.insert(level.VoiceOverClip);
    for (const auto& cue : level.Cues) sounds.insert(cue.Sound);
    if (!level.FinishSkeleton.empty()) skeletons.insert(level.FinishSkeleton);
    for (const auto& m : level.Mechanics) {
        // A mechanic without an animation names no skeleton or sound here; its piece was handled
        // in the sprite loop above.
        if (!m.Animation) continue;
        skeletons.insert(m.Animation->Skeleton);
        if (!m.Animation->Sound.empty()) sounds.insert(m.Animation->Sound);
    }
    for (const std::string& sound : sounds)
        EXPECT_TRUE(Engine::Resources::Load<Engine::AudioClip>(sound)) << sound;
    for (const std::string& skeleton : skeletons)
        EXPECT_TRUE(Engine::Resources::Load<Engine::SkeletonData>(skeleton)) << skeleton;

    auto texts = Engine::Resources::Load<OrvendellGames::Localization::RawDataStore>("Localization/Game");
    ASSERT_TRUE(texts);
    // This check has to be fatal, because the loop below looks the prompt up with at().
    ASSERT_TRUE(texts->Data.ContainsKey(level.Prompt)) << level.Prompt << " is not in the game's sheet";
    for (const char* language : {"en", "ar", "he", "th", "tr"}) {
        const auto& byLanguage = texts->Data.at(level.Prompt);
        EXPECT_TRUE(byLanguage.ContainsKey(language) && !byLanguage.at(language).empty())
            << level.Prompt << " in " << language;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelTest, testing::ValuesIn(LevelDescriptions()),
                         [](const auto& info) { return TestName(info.param); });

// The catalog names every addressable level by its own name, each at its prefab, and the fallback
// ships in the resources instead; the series holds at least twelve levels.
TEST(ShippedLevels, TheCatalogAddressesEveryLevelAndTheFallbackShipsInTheResources) {
    const nlohmann::json catalog =
        nlohmann::json::parse(Text(TestSupport::SourcePath("assets/Addressables/catalog.json")));
    std::set<std::string> listed;
    for (const auto& [address, path] : catalog.items()) {
        EXPECT_TRUE(fs::exists(
            TestSupport::SourcePath("assets/Addressables/" + path.get<std::string>() + ".prefab.json")))
            << address;
        // The address has to equal the last part of its path, so an address "Level12" may point to
        // "Some/Folder/Level12" but not to "Some/Folder/Level13".
        EXPECT_EQ(fs::path(path.get<std::string>()).filename().string(), address);
        listed.insert(address);
    }
    int series = 0;
    for (const fs::path& description : Described({"assets/Addressables"}, ".level.json")) {
        // Together with the loop above this checks both directions: no address without a prefab,
        // no description without an address. TestName turns punctuation into underscores, so the
        // match relies on level names made of letters, digits and underscores.
        EXPECT_TRUE(listed.contains(TestName(description))) << description << " has no address";
        ++series;
    }
    EXPECT_GE(series, 12);
    EXPECT_FALSE(listed.contains("Level355"))
        << "the fallback is loaded from the resources, never by address";
    EXPECT_TRUE(fs::exists(TestSupport::SourcePath("assets/Resources/Level355.prefab.json")));
}

}  // namespace
