/*
 * Exercises the game at three depths: the loading bar and the debug options in a world stepped by
 * the test, the whole game booted from splash to started level, and the shipped art and texts
 * compared with what the tools produce from their sources. The loading tests reach the bar and the
 * event manager through the hub, so a full bar is observed as OnStartGame reaching its
 * subscribers. The boot test steps frames until a stage is reached, so its checks must stay in the
 * order in which the stages come. The sprite tests take their cases from the art descriptions on
 * disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/DebugPanel.h"
#include "engine/storage/Files.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/UI/Init.h"
#include "game/Scripts/UI/InitSceneSplash.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "publisher/localization/RawDataStore.h"
#include "publisher/startup/GameInitializeManager.h"
#include "tests/game/GameFixture.h"
#include "tools/localization/LocalizationTool.h"
#include "tools/art/ArtDescription.h"
#include "tools/art/ArtRenderer.h"

namespace {

using namespace PelliquinStudio::Scripts;
using OrvendellGames::GameUtilities::Managers::GameInitializeManager;
using Strings = std::vector<std::string>;

class LoadingScreenTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Comes after the base set-up, which registers the localization module, and before a test
        // builds the scene.
        StartLocalization("en");
    }
};

// Emptying OnStartGame is part of the test: the HasSubscribers check near the end fails if the
// scene gains a third listener that is not removed here.
TEST_F(LoadingScreenTest, WithoutAListenerTheBarFillsAndNothingStarts) {
    GameManager* hub = BuildGameScene();
    ASSERT_TRUE(hub);
    // The level flow and the music are the scene's listeners; without them nothing starts.
    hub->EventManager->OnStartGame.Remove(hub->LevelManager.Get(), &LevelManager::StartGame);
    hub->EventManager->OnStartGame.Remove(hub->AudioManager.Get(), &AudioManager::PlayMusic);
    Init* loading = hub->LoadingScreen.Get();
    // activeInHierarchy also needs the parents to be active, so this proves the canvas can be
    // seen. The activeSelf check at the end reads the object's own flag, so it proves that closing
    // switched off the canvas itself and not a parent.
    EXPECT_TRUE(loading->LoadingCanvas()->gameObject()->activeInHierarchy());
    Play(loading->_barFillingTime / 2);
    EXPECT_GT(loading->_loadingBar->value(), 0.0f);
    EXPECT_LT(loading->_loadingBar->value(), 1.0f);
    EXPECT_FALSE(loading->IsFull());
    // The extra 0.1 s is six frames of 1/60 s, enough to absorb rounding in the two halves.
    Play(loading->_barFillingTime / 2 + 0.1);
    EXPECT_FLOAT_EQ(loading->_loadingBar->value(), 1.0f);
    EXPECT_TRUE(loading->IsFull());
    EXPECT_FALSE(hub->EventManager->OnStartGame.HasSubscribers());
    loading->CloseLoadingCanvas();
    EXPECT_FALSE(loading->LoadingCanvas()->gameObject()->activeSelf());
}

// The scene's own two listeners stay subscribed here, so the real level flow and music start as
// well; the recorded names only stand for the order of adding.
TEST_F(LoadingScreenTest, AFullBarStartsTheGameForItsListenersInTheirOrder) {
    GameManager* hub = BuildGameScene();
    ASSERT_TRUE(hub);
    Strings heard;
    hub->EventManager->OnStartGame.Add([&heard] { heard.push_back("level flow"); });
    hub->EventManager->OnStartGame.Add([&heard] { heard.push_back("music"); });
    const float fill = hub->LoadingScreen->_barFillingTime;
    // BuildGameScene has already run one frame of about 0.017 s. Whether or not the bar counted
    // it, at most fill - 0.083 s has passed here, and at least fill + 0.1 s after the next Play,
    // so the event falls between the two checks.
    Play(fill - 0.1);
    EXPECT_TRUE(heard.empty());
    Play(0.2);
    EXPECT_EQ(heard, (Strings{"level flow", "music"}));
    // Another whole filling time, long enough for a bar that started over to fire the event a
    // second time.
    Play(fill);
    EXPECT_EQ(heard.size(), 2u) << "once";
}

TEST_F(LoadingScreenTest, ClosingWithTheTweenStopsTheBarWhereItIs) {
    GameManager* hub = BuildGameScene();
    ASSERT_TRUE(hub);
    bool started = false;
    hub->EventManager->OnStartGame.Add([&started] { started = true; });
    // Has to be shorter than the filling time, otherwise the bar would be full and the event
    // raised before the close.
    Play(0.3);
    hub->LoadingScreen->CloseLoadingCanvasWithDestroyTween();
    // Read after the close, so the exact comparison below holds only if nothing moves the bar from
    // then on. The wait in between would be enough for a surviving tween to finish and start the
    // game.
    const float stopped = hub->LoadingScreen->_loadingBar->value();
    Play(hub->LoadingScreen->_barFillingTime);
    EXPECT_EQ(hub->LoadingScreen->_loadingBar->value(), stopped);
    EXPECT_FALSE(started);
    EXPECT_FALSE(hub->LoadingScreen->LoadingCanvas()->gameObject()->activeSelf());
}

// --- the game's debug options ---

class DebugOptionsTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The level is saved before the options are created because the LevelId row takes its
        // first value at creation; saved later, the row would not show 12.
        Data::PlayerData::CurrentLevelId(12);
        Engine::DebugPanel::Instance().Initialize();
        DebugOptions::Create();
        DebugOptions::OnLevelInvoked().Add([this] { ++invoked; });
    }
    static bool Press(const std::string& name) { return Engine::DebugPanel::Instance().Press(name); }
    static std::shared_ptr<Engine::DebugOption> Row(const std::string& name) {
        return Engine::DebugPanel::Instance().Find(name);
    }
    int invoked = 0;
};

TEST_F(DebugOptionsTest, TheRowsStandInTheirCategoriesWithTheirFirstValues) {
    for (const auto& [name, category] : std::vector<std::pair<std::string, std::string>>{
             {"LevelId", "Test"}, {"InvokeLevel", "Test"}, {"NextLevel", ""}, {"OffsetValue", "Offset"},
             {"InvokeOffsetSet", "Offset"}, {"IntersDelayTime", "INTERS DELAY TIME AFTER CONFETTI"},
             {"UpdateIntersDelayTime", "INTERS DELAY TIME AFTER CONFETTI"}, {"LogRemoteValues", "ADMOST REMOTE TEST"},
             {"CollectDailyReward", "DAILY REWARD"}}) {
        // The assertion ends the test at the first missing row, since the next line dereferences
        // it.
        auto row = Row(name);
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->Category(), category) << name;
    }
    EXPECT_EQ(Row("LevelId")->DisplayText(), "12") << "the saved level when made";
    EXPECT_EQ(Row("OffsetValue")->DisplayText(), "200");
    EXPECT_FLOAT_EQ(DebugOptions::Current()->IntersDelayTime, 0.5f);
}

// Traced through: the row is set to 57 while the saved level stays 12; InvokeLevel saves 57 and
// raises the event once; two presses of NextLevel save 58 and 59, which brings the count to three.
TEST_F(DebugOptionsTest, AJumpSavesTheLevelAndStartsTheRoad) {
    ASSERT_TRUE(Row("LevelId")->SetFromText("57"));
    EXPECT_EQ(Data::PlayerData::CurrentLevelId(), 12) << "setting only stores the value";
    EXPECT_TRUE(Press("InvokeLevel"));
    EXPECT_EQ(Data::PlayerData::CurrentLevelId(), 57);
    EXPECT_EQ(invoked, 1);
    Press("NextLevel");
    Press("NextLevel");
    EXPECT_EQ(Data::PlayerData::CurrentLevelId(), 59);
    EXPECT_EQ(invoked, 3);
}

TEST_F(DebugOptionsTest, AValueReachesItsListenersOnlyThroughItsAction) {
    std::vector<float> delays;
    std::vector<int32_t> offsets;
    int logs = 0, rewards = 0;
    DebugOptions::OnIntersDelayTimeUpdated().Add([&delays](float d) { delays.push_back(d); });
    DebugOptions::OnOffsetSet().Add([&offsets](int32_t o) { offsets.push_back(o); });
    DebugOptions::OnRequestLogRemoteValues().Add([&logs] { ++logs; });
    DebugOptions::OnDailyRewardCollectedByDebugger().Add([&rewards] { ++rewards; });
    ASSERT_TRUE(Row("IntersDelayTime")->SetFromText("0.25"));
    EXPECT_TRUE(delays.empty());
    Press("UpdateIntersDelayTime");
    Press("InvokeOffsetSet");
    Press("LogRemoteValues");
    Press("CollectDailyReward");
    // 0.25 has an exact binary form, so the floats can be compared for equality. A value such as
    // 0.3 might need a tolerance.
    EXPECT_EQ(delays, (std::vector<float>{0.25f}));
    // The offset row was never edited, so its action sends the first value, 200.
    EXPECT_EQ(offsets, (std::vector<int32_t>{200}));
    EXPECT_EQ(logs, 1);
    EXPECT_EQ(rewards, 1);
}

// --- the whole game, booted as the executable boots it ---

class GameBootTest : public GameTesting::GameFixture {};

TEST_F(GameBootTest, TheSplashHoldsASecondThenTheLoadingViewThenTheGameSceneFillsItsBar) {
    const App::Boot::Result booted = BootGame();
    ASSERT_TRUE(booted.Ok()) << booted.Error;
    auto* splash = Engine::GameObject::Find("Splash")->GetComponent<InitSceneSplash>();
    ASSERT_TRUE(splash);
    Engine::GameObject* image = splash->_splash.Get();
    Engine::GameObject* view = splash->_loading.Get();
    // Localization has reported at the boot already: the image stays up for the whole second.
    ASSERT_TRUE(StepFastUntil([] { return Engine::Time::time >= 0.95; }));
    EXPECT_TRUE(image->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    EXPECT_FALSE(GameInitializeManager::Existing());
    // 0.95 and 1.05 bracket the one-second hold with 0.05 s on either side, so the test does not
    // depend on the exact frame at which the view changes.
    ASSERT_TRUE(StepFastUntil([] { return Engine::Time::time >= 1.05; }));
    EXPECT_FALSE(image->activeSelf());
    EXPECT_TRUE(view->activeSelf());
    EXPECT_EQ(splash->_loadingText->text, "Loading...");
    EXPECT_EQ(splash->_betterWithAudioText->text, "Turn on the sound for the best experience");
    ASSERT_TRUE(GameInitializeManager::Existing()) << "the sequencer runs";
    EXPECT_EQ(GameInitializeManager::Existing()->gameObject()->name, "[GameInitializeManager]");

    ASSERT_TRUE(StepFastUntil(App::Boot::ReachedGameScene));
    GameManager* hub = GameManager::Instance();
    ASSERT_TRUE(hub);
    EXPECT_EQ(world->ActiveScene().name, App::Boot::kGameSceneName);
    // Taken on the frame the game scene is first seen, so the difference measured below covers the
    // bar's filling alone and not the splash or the start-up chain.
    const double reached = Engine::Time::time;
    EXPECT_TRUE(hub->LoadingScreen->LoadingCanvas()->gameObject()->activeInHierarchy());
    EXPECT_EQ(hub->LoadingScreen->_loadingText->text, "Loading...");
    ASSERT_TRUE(StepFastUntil(App::Boot::GameStarted));
    EXPECT_NEAR(Engine::Time::time - reached, hub->LoadingScreen->_barFillingTime, 0.1);
    EXPECT_TRUE(hub->LoadingScreen->IsFull());
    EXPECT_EQ(Data::PlayerData::FirstSession(), 0);
    EXPECT_TRUE(DebugOptions::Current()) << "the game's load hook made the options";
}

// --- the shipped content ---

TEST_F(GameBootTest, TheShippedScenesLoadWithoutAFault) {
    for (const char* path : {"Prefabs/Splash", "Prefabs/Game", "Prefabs/GameInitializeManager"})
        EXPECT_TRUE(Engine::Resources::Load<Engine::Prefab>(path)) << path;
    // A prefab can load and still log an error on the way, so the captured log is searched as well
    // as the results.
    for (const auto& entry : Engine::Log::Captured())
        EXPECT_NE(entry.Type, Engine::LogType::Error) << entry.Message;
}

// Every sprite of the game's art, and every variant of one, is the PNG its description renders,
// with a sprite description of its size beside it.
struct ShippedSprite {
    std::filesystem::path Description;
    std::string Variant;  // empty for the description's own image
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. The double
    // stem strips two extensions: Lamp.art.json becomes Lamp.art, then Lamp.
    friend void PrintTo(const ShippedSprite& s, std::ostream* os) { *os << s.Description.stem().stem().string() << " " << s.Variant; }
};

// Runs while the tests are being registered, before a fixture exists, so it must not rely on
// anything SetUp prepares. A description that fails to load still keeps its own entry, so the
// fault shows as a failing test and not as a missing one.
std::vector<ShippedSprite> ShippedSprites() {
    namespace fs = std::filesystem;
    std::vector<ShippedSprite> out;
    for (const auto& entry : fs::recursive_directory_iterator(TestSupport::SourcePath("assets/Resources/Sprites"))) {
        if (!entry.path().filename().string().ends_with(".art.json")) continue;
        out.push_back({entry.path(), ""});
        Tools::Art::ArtDescription art;
        std::vector<std::string> errors;
        if (Tools::Art::ArtDescription::Load(entry.path(), art, errors))
            for (const auto& variant : art.Variants) out.push_back({entry.path(), variant.Name});
    }
    // Directory iteration has no fixed order; sorting keeps the case order the same between runs
    // and machines. The empty variant puts a description's own image ahead of its variants.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return std::tie(a.Description, a.Variant) < std::tie(b.Description, b.Variant); });
    return out;
}

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second testing::Test base.
class ShippedSpriteTest : public GameTesting::GameFixture, public testing::WithParamInterface<ShippedSprite> {};

TEST_P(ShippedSpriteTest, IsThePngImageItsArtDescriptionRenders) {
    namespace fs = std::filesystem;
    const fs::path resources = TestSupport::SourcePath("assets/Resources");
    Tools::Art::ArtDescription art;
    std::vector<std::string> errors;
    ASSERT_TRUE(Tools::Art::ArtDescription::Load(GetParam().Description, art, errors)) << errors.front();
    // Applying replaces the description being walked: apply a copy of the variant, once.
    if (!GetParam().Variant.empty())
        for (const auto& variant : art.Variants)
            if (variant.Name == GetParam().Variant) {
                const auto chosen = variant;
                art = art.Applied(chosen);
                break;
            }
    std::string error;
    const auto rendered = Tools::Art::ArtRenderer::EncodePng(Tools::Art::ArtRenderer::Render(art), error);
    // The name is read after the variant has been applied, so the file looked for is the one the
    // resulting description names.
    const fs::path png = GetParam().Description.parent_path() / (art.Name + ".png");
    EXPECT_EQ(Engine::Files::ReadAllBytes(png).Value, rendered) << png << " is not what its description renders";
    // Resource paths are relative to the resources folder, use forward slashes and carry no
    // extension, as in Sprites/Folder/Name.
    const std::string path = fs::relative(GetParam().Description.parent_path() / art.Name, resources).generic_string();
    auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
    ASSERT_TRUE(sprite) << path;
    EXPECT_EQ(sprite->size, (Engine::Vector2{static_cast<float>(art.Width), static_cast<float>(art.Height)})) << path;
    EXPECT_EQ(sprite->texturePath, path + ".png");
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique. A
// variant dark-blue in folder Splash becomes Splash_dark_blue; the description's name is left out,
// so variants in one folder need different names. The cast matters because isalnum is undefined
// for negative char values.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSpriteTest, testing::ValuesIn(ShippedSprites()), [](const auto& info) {
    std::string name = info.param.Description.parent_path().filename().string() + "_" +
                       (info.param.Variant.empty() ? info.param.Description.stem().stem().string() : info.param.Variant);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// A lower bound, so new art needs no change here, while a walk that finds too little fails instead
// of quietly testing nothing.
TEST(ShippedSprites, IncludeTheSplashAndLoadingArt) { EXPECT_GE(ShippedSprites().size(), 6u); }

TEST_F(GameBootTest, TheShippedTextStoreIsTheOneTheToolWritesFromTheGamesSheet) {
    Tools::Localization::ConfigFile config;
    ASSERT_TRUE(Tools::Localization::LoadConfig(TestSupport::SourcePath("assets/Resources/Config/LanguageConfig.json"), config));
    const auto table = Tools::Localization::ReadSheets({TestSupport::SourcePath("tools/localization/sheets/Game.tsv")}, config.Config);
    EXPECT_TRUE(Tools::Localization::HasEveryActiveText(table, config.Config));
    Engine::Resources::SetRoot(TestSupport::SourcePath("assets"));
    auto shipped = Engine::Resources::Load<OrvendellGames::Localization::RawDataStore>("Localization/Game");
    ASSERT_TRUE(shipped);
    // Compares the whole table, so a sheet edited without writing the store again fails here.
    EXPECT_EQ(shipped->Data, table);
}

}  // namespace
