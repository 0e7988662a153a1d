/*
 * Plays the shipped decision levels in a built game scene and checks animations, buttons, progress
 * marks, step index, panels and the saved document. The fixture starts the services and the scene,
 * waits for a main level, and then lets a test place a decision level at a chosen step. From there
 * a test presses a button, advances time by the known animation lengths and looks at the state, so
 * the waits depend on the constants below. Derived fixtures run the same setup over tables of
 * cases. The last test reads the level templates without placing them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/DOTween.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionButtonsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionProgressBarAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionButton.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsProgressBar.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsPromptHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelTutorialHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/SkinCompleteButtonHandler.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Tools/SkeletonTools.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts;
using PelliquinStudio::Tools::SkeletonTools;

// The shipped levels of set 0: the puppy (three choice steps) and the kitten (a skin step, then three).
constexpr int kPuppy = 0;
constexpr int kKitten = 1;
// The shipped characters' animation lengths.
constexpr double kStart = 1.0;
constexpr double kSuccess = 1.6;
constexpr double kFail = 1.4;
constexpr double kReward = 2.0;
// Passes between the end of the start animation and the buttons coming up. Waits for the buttons
// therefore add kStart, this and kSlack: 1.0 + 0.2 + 0.05 = 1.25 s.
constexpr double kIdleDelay = 0.2;
// A frame more than the game needs, so a wait that ends on a frame edge has ended.
constexpr double kSlack = 0.05;

// The game scene with the shipped decision levels, placed one at a time straight from their
// templates, with the simulated mediation service answering rewarded videos at once.
class DecisionLevelRunTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
        namespace Z = OrvendellGames::ZelvarModule;
        // The simulated service is injected and its load delay set to zero before Zelvar starts,
        // so the ads module comes up with it and a test need not wait for a video to load.
        Z::DummyMediationService::Inject();
        ads = &Z::DummyMediationService::Instance().Settings();
        ads->LoadRewardedVideoDelay = 0;
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        OrvendellGames::DrumletModule::Drumlet::Instance().Initialize();
        Z::Zelvar::Instance().Initialize();
        hub = BuildGameScene();
        ASSERT_TRUE(hub);
        manager = hub->DecisionLevelsManager.Get();
        ASSERT_TRUE(manager);
        // The loading bar fills and the first main level is placed; a decision level replaces it.
        for (int i = 0; i < 200 && !PelliquinStudio::Scripts::LevelManager::PlacedLevel(hub); ++i) Play(0.1);
        ASSERT_TRUE(PelliquinStudio::Scripts::LevelManager::PlacedLevel(hub));
        Play(0.5);
        container = std::make_shared<DecisionLevelsContainerData>();
        container->decisionButtonsAssetData = Engine::Resources::Load<DecisionButtonsAssetData>("DecisionLevels/Buttons");
        container->decisionProgressBarAssetData =
            Engine::Resources::Load<DecisionProgressBarAssetData>("DecisionLevels/ProgressBar");
        // A copy of the set, so a case that edits its steps changes only this fixture's data and
        // not the loaded asset.
        set = std::make_shared<DecisionLevelsAssetData>(
            *Engine::Resources::Load<DecisionLevelsAssetData>("DecisionLevels/AnimalLevels"));
        container->decisionLevelsAssetData = {set};
        // These three counters start at zero in each test, since gtest makes a new fixture object
        // for each, and tests compare them with exact numbers.
        manager->OnFailPanelAppeared.Add([this] { ++failPanels; });
        manager->OnGameOverPanelAppeared.Add([this] { ++gameOvers; });
        manager->OnSuccessPanelAppeared.Add([this] { ++wins; });
    }

    // Level `index` of the set starting at `step`: made by the manager as the running level, or,
    // to tweak its template values first, straight from its template.
    DecisionsLevelBase* Place(int index, const std::function<void(DecisionsLevelBase&)>& tweak = {}, int step = 0) {
        if (!tweak) {
            manager->decisionLevelsContainerData = container;
            // The manager takes the level and the step from these two values, so both are set
            // before it creates the level. The 0 is the set, matching the single entry in the
            // container.
            manager->DecisionLevelsSaveData.levelSaveDataAsIndex[0] = index;
            manager->latestStepIndex = step;
            manager->CreateDecisionLevel(false);
            return manager->GetCurrentDecisionLevel();
        }
        const DecisionLevelsData* data = container->Level(0, index);
        // A missing level, template or component gives null, which the callers can assert on
        // instead of crashing.
        if (!data || !data->levelTemplate) return nullptr;
        Engine::GameObject* go = data->levelTemplate->Instantiate();
        auto* level = go ? go->GetComponent<DecisionsLevelBase>() : nullptr;
        if (!level) return nullptr;
        if (tweak) tweak(*level);
        // The tweak and the step have to be in place before Init, because Init starts the step at
        // once from the data it finds.
        level->currentStepIndex = step;
        level->Init(container, 0, index);
        return level;
    }
    // The level with its start animation played and its buttons up.
    DecisionsLevelBase* PlaceReady(int index, const std::function<void(DecisionsLevelBase&)>& tweak = {}, int step = 0) {
        DecisionsLevelBase* level = Place(index, tweak, step);
        Play(kStart + kIdleDelay + kSlack);
        return level;
    }
    static DecisionButton* Button(DecisionsLevelBase* level, int i) { return level->decisionButtons[static_cast<size_t>(i)].Get(); }
    // Raises the click signal directly, without pointer input or hit testing.
    static void Press(DecisionsLevelBase* level, int i) { Button(level, i)->Button()->onClick.Invoke(); }
    // Looks at the object's own active flag, not at its parents, and counts a null component as
    // not shown.
    static bool Shown(const Engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static std::vector<bool> ShownChoices(DecisionsLevelBase* level) {
        std::vector<bool> out;
        for (const auto& b : level->decisionButtons) out.push_back(Shown(b.Get()));
        return out;
    }
    static const std::string& Animation(DecisionsLevelBase* level) {
        // Static because the function returns a reference, which has to stay valid after the call
        // when track 0 plays nothing.
        static const std::string none;
        const auto* state = level->skeleton.Get()->state();
        auto entry = state ? state->GetCurrent(0) : nullptr;
        return entry ? entry->Animation.Name : none;
    }
    static std::string Skin(DecisionsLevelBase* level) { return level->skeleton.Get()->skeleton()->SkinName(); }
    // Bars are kept by level length, one for each number of steps: a level of three steps uses
    // barData[2]. The step then picks the image within that bar.
    static Engine::Image* Mark(DecisionsLevelBase* level, int step) {
        const auto& bar = level->progressBar.Get()->barData;
        return bar[static_cast<size_t>(level->TotalStepsCount() - 1)].progressImages[static_cast<size_t>(step)].Get();
    }
    // The raw saved text, or an empty string when nothing has been saved, so tests can search it
    // for single entries.
    std::string StoredDocument() const { return Engine::PlayerPrefs::GetString(DecisionLevelsManager::DecisionsSaveData, ""); }

    PelliquinStudio::Scripts::GameManager* hub = nullptr;
    DecisionLevelsManager* manager = nullptr;
    std::shared_ptr<DecisionLevelsContainerData> container;
    std::shared_ptr<DecisionLevelsAssetData> set;
    OrvendellGames::ZelvarModule::DummyMediationServiceConfig* ads = nullptr;
    int failPanels = 0;
    int gameOvers = 0;
    int wins = 0;
};

TEST_F(DecisionLevelRunTest, ARightChoiceAtStepZeroMarksItAndStartsTheNextStep) {
    DecisionsLevelBase* level = Place(kPuppy);
    ASSERT_TRUE(level);
    EXPECT_EQ(Animation(level), "Step1_START");
    EXPECT_EQ(ShownChoices(level), (std::vector<bool>{false, false, false})) << "the buttons wait for the start animation";
    Play(kStart + kIdleDelay + kSlack);
    EXPECT_EQ(Animation(level), "Step1_IDLE");
    EXPECT_EQ(ShownChoices(level), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(level->promptHandler.Get()->PromptText()->text, "The puppy is hungry. What should he eat?");

    Press(level, 0);
    EXPECT_EQ(Animation(level), "Step1_SUCCESS");
    // The success animation lasts 1.6 s and the check mark is due at 0.6 s. This stops at 0.55 s,
    // the next wait reaches 0.65 s, and the last one 1.65 s, just past the end.
    Play(kSuccess - 1 - kSlack);
    EXPECT_FALSE(Shown(Button(level, 0)->CheckImage())) << "the check mark comes 1 s before the end";
    Play(2 * kSlack);
    EXPECT_TRUE(Shown(Button(level, 0)->CheckImage()));
    EXPECT_EQ(Button(level, 0)->CheckImage()->sprite, container->DecisionButtonsAssetData()->CorrectMarkVisual());
    EXPECT_FALSE(Shown(Mark(level, 0)));
    Play(1);
    EXPECT_TRUE(Shown(Mark(level, 0)));
    EXPECT_EQ(Mark(level, 0)->sprite->name, "StepCorrect");
    // The end of the success animation does several things together: it shows the progress mark,
    // moves the index on, starts the next start animation and changes the prompt.
    EXPECT_EQ(level->currentStepIndex, 1);
    EXPECT_EQ(Animation(level), "Step2_START");
    EXPECT_EQ(level->promptHandler.Get()->LocalizedKey().value_or(""), "DM_PUPPY_2");
    Play(kStart + kIdleDelay + kSlack);
    EXPECT_EQ(ShownChoices(level), (std::vector<bool>{true, true, false})) << "step 2 has two choices";
}

// A wrong choice: the fail animation, the wrong marks, and the panel it calls for.
struct WrongCase {
    const char* name;
    int step;
    int choice;
    // The expected counts once the panel is up. In each case one of the two is 1 and the other 0,
    // so the wrong kind of panel fails the test as well.
    int failPanels;
    int gameOvers;
};
void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter to the scene fixture. TestWithParam would bring in a second
// testing::Test base.
class DecisionLevelWrongChoiceTest : public DecisionLevelRunTest, public testing::WithParamInterface<WrongCase> {};

TEST_P(DecisionLevelWrongChoiceTest, LeadsToItsPanel) {
    const WrongCase& c = GetParam();
    DecisionsLevelBase* level = PlaceReady(kPuppy, {}, c.step);
    ASSERT_TRUE(level);
    Press(level, c.choice);
    EXPECT_EQ(Animation(level), "Step" + std::to_string(c.step + 1) + "_FAIL");
    // 1.4 + 0.05 = 1.45 s is past the fail animation but short of the panel, due at 1.5 s. The
    // marks can so be checked before any panel is counted.
    Play(kFail + kSlack);
    EXPECT_TRUE(Shown(Button(level, c.choice)->CheckImage()));
    EXPECT_EQ(Button(level, c.choice)->CheckImage()->sprite, container->DecisionButtonsAssetData()->WrongMarkVisual());
    EXPECT_TRUE(Shown(Mark(level, c.step)));
    EXPECT_EQ(Mark(level, c.step)->sprite->name, "StepWrong");
    // The level was placed straight at this step, so the marks of earlier steps cannot come from
    // playing them. They have to follow from the step index alone.
    for (int earlier = 0; earlier < c.step; ++earlier) EXPECT_TRUE(Shown(Mark(level, earlier)));
    EXPECT_EQ(failPanels + gameOvers, 0) << "the panel comes 0.1 s later";
    Play(0.1 + kSlack);
    EXPECT_EQ(failPanels, c.failPanels);
    EXPECT_EQ(gameOvers, c.gameOvers);
    EXPECT_EQ(level->currentStepIndex, c.step) << "a wrong choice does not move on";
    EXPECT_EQ(wins, 0);
}

// In the puppy level the right choices of steps 0, 1 and 2 are 0, 1 and 1, so the wrong ones
// pressed here are 1, 0 and 0. A mistake at step 0 ends the game, while a later one offers the
// fail panel.
INSTANTIATE_TEST_SUITE_P(Steps, DecisionLevelWrongChoiceTest,
                         testing::Values(WrongCase{"AtStepZeroGameOver", 0, 1, 0, 1},
                                         WrongCase{"AtAMiddleStepTheFailPanel", 1, 0, 1, 0},
                                         WrongCase{"AtTheLastStepTheFailPanelNotCompletion", 2, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecisionLevelRunTest, TheSecondChancePlaysTheStepAgainWithoutItsWrongMark) {
    DecisionsLevelBase* level = PlaceReady(kPuppy, {}, 1);
    ASSERT_TRUE(level);
    Press(level, 0);
    Play(kFail + 0.1 + 2 * kSlack);
    ASSERT_EQ(failPanels, 1);
    ASSERT_TRUE(Shown(Mark(level, 1)));
    // Restarts the current step from its start animation and keeps the index, so the buttons need
    // the full wait again before the next press.
    level->GiveSecondChange();
    EXPECT_FALSE(Shown(Mark(level, 1)));
    EXPECT_EQ(Animation(level), "Step2_START");
    Play(kStart + kIdleDelay + kSlack);
    EXPECT_EQ(ShownChoices(level), (std::vector<bool>{true, true, false}));
    Press(level, 1);
    Play(kSuccess + kSlack);
    EXPECT_EQ(Mark(level, 1)->sprite->name, "StepCorrect");
    EXPECT_EQ(level->currentStepIndex, 2);
}

TEST_F(DecisionLevelRunTest, PassingTheLastStepCountsTheLevelBeforeTheWinPanel) {
    DecisionsLevelBase* level = PlaceReady(kPuppy, {}, 2);
    ASSERT_TRUE(level);
    const int before = manager->GetLevelIndexToPlay();
    int countedAtWin = -1;
    // Reads the index inside the signal, at the moment the panel appears. Reading it afterwards
    // could not tell whether the level was counted before or after the panel.
    manager->OnSuccessPanelAppeared.Add([&] { countedAtWin = manager->GetLevelIndexToPlay(); });
    // Not zero beforehand, so the reset to 0 after the last step can be seen.
    manager->latestStepIndex = 2;
    Press(level, 1);
    Play(kSuccess + kSlack);
    EXPECT_EQ(manager->GetLevelIndexToPlay(), before + 1);
    EXPECT_EQ(manager->latestStepIndex, 0);
    EXPECT_TRUE(level->completeParticle.Get()->isPlaying());
    Play(kSlack);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(countedAtWin, before + 1);
    // The saved text holds the index under the key of the set. With before at 0 the search is for
    // "0":1, which shows that the count was written out and not only kept in memory.
    EXPECT_NE(StoredDocument().find("\"0\":" + std::to_string(before + 1)), std::string::npos) << StoredDocument();
}

// Which animation a right choice plays: the reward animation only for a rewarded choice on a
// step that has one.
struct AnimationCase {
    const char* name;
    int rewardIndex;  // the step's reward animation; -1 for none
    int choice;
    const char* animation;
};
void PrintTo(const AnimationCase& c, std::ostream* os) { *os << c.name; }

class DecisionLevelRewardedTest : public DecisionLevelRunTest, public testing::WithParamInterface<AnimationCase> {};

TEST_P(DecisionLevelRewardedTest, PlaysItsAnimation) {
    const AnimationCase& c = GetParam();
    ads->GiveRewardAfterRewardedVideo = true;
    // The tweak makes Place build the level straight from its template, with the reward index
    // changed before Init reads it.
    DecisionsLevelBase* level = PlaceReady(kPuppy, [&](DecisionsLevelBase& l) { l.stepDataList[2].rewardIndex = c.rewardIndex; }, 2);
    ASSERT_TRUE(level);
    Press(level, c.choice);
    // Long enough for the video's answer to arrive, yet shorter than the animation, so the one
    // being checked is still playing.
    Play(0.5);
    EXPECT_EQ(Animation(level), c.animation);
}

// In the last step choice 1 is the right one and choice 2 needs a video. Index 14 is 5 * 2 + 4,
// the last of the five animations of step 2, and -1 means the step has none, so a rewarded choice
// falls back to the success animation.
INSTANTIATE_TEST_SUITE_P(Choices, DecisionLevelRewardedTest,
                         testing::Values(AnimationCase{"RewardedWithARewardAnimation", 14, 2, "Step3_REWARD"},
                                         AnimationCase{"RewardedWithoutOne", -1, 2, "Step3_SUCCESS"},
                                         AnimationCase{"RightAlwaysSuccess", 14, 1, "Step3_SUCCESS"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecisionLevelRunTest, ARewardedChoiceShinesUntilItsVideoIsWatched) {
    DecisionsLevelBase* level = PlaceReady(kPuppy, {}, 2);
    ASSERT_TRUE(level);
    DecisionButton* rewarded = Button(level, 2);
    EXPECT_TRUE(Shown(rewarded->shineImage.Get()));
    EXPECT_TRUE(rewarded->ShineRotation().IsActive());
    EXPECT_FALSE(Shown(Button(level, 1)->shineImage.Get()));
    const float before = rewarded->shineImage.Get()->transform()->localEulerAngles().z;
    // The wait must not be a whole number of turns, or the angle would be back at its old value
    // and the comparison would fail although the shine turns.
    Play(1.25);
    EXPECT_NE(rewarded->shineImage.Get()->transform()->localEulerAngles().z, before) << "it turns";

    ads->GiveRewardAfterRewardedVideo = false;
    Press(level, 2);
    Play(0.5);
    EXPECT_FALSE(rewarded->IsClicked()) << "a video closed early takes nothing";
    EXPECT_EQ(Animation(level), "Step3_IDLE");
    EXPECT_TRUE(rewarded->ShineRotation().IsActive());

    std::vector<std::string> sent;
    // Subscribed only after the press whose video gave nothing, so the single entry expected below
    // belongs to the watched video.
    manager->OnSendRewardedClickEvent.Add([&](std::string name) { sent.push_back(name); });
    ads->GiveRewardAfterRewardedVideo = true;
    Press(level, 2);
    Play(0.5);
    EXPECT_TRUE(rewarded->IsClicked());
    EXPECT_FALSE(Shown(rewarded->shineImage.Get()));
    EXPECT_FALSE(rewarded->ShineRotation().IsActive()) << "the shine stops with the badge";
    EXPECT_EQ(sent, (std::vector<std::string>{"AnimalLevelSkinRewardedClick"}));
}

TEST_F(DecisionLevelRunTest, AButtonSetUpAgainKeepsOneShineAndOneClick) {
    DecisionsLevelBase* level = PlaceReady(kPuppy, {}, 2);
    ASSERT_TRUE(level);
    DecisionButton* button = Button(level, 2);
    // A copy of the tween handle, kept so the old rotation can still be asked about after the
    // button has replaced it.
    const Engine::Tween first = button->ShineRotation();
    ASSERT_TRUE(button->Init(level, 2));
    EXPECT_FALSE(first.IsActive()) << "the first shine is stopped before a second starts";
    EXPECT_TRUE(button->ShineRotation().IsActive());
    int handled = 0;
    level->OnDecisionButtonClicked.Add([&](DecisionResultType, DecisionButton*) { ++handled; });
    ASSERT_TRUE(Button(level, 1)->Init(level, 1));
    ASSERT_TRUE(Button(level, 1)->Init(level, 1));
    Press(level, 1);
    Press(level, 1);
    // One handled click is expected although the button was set up three times, once with the
    // level and twice here, and pressed twice.
    EXPECT_EQ(handled, 1);
    // The step has three choices, so index 5 is out of range and Init reports false.
    EXPECT_FALSE(button->Init(level, 5)) << "a choice the step does not have";
}

TEST_F(DecisionLevelRunTest, SkinChoicesAreWornStoredAndTakenBack) {
    DecisionsLevelBase* level = PlaceReady(kKitten);
    ASSERT_TRUE(level);
    SkinCompleteButtonHandler* skins = level->skinCompleteButtonHandler.Get();
    ads->GiveRewardAfterRewardedVideo = false;
    Press(level, 2);  // the crown is rewarded: its video first
    Play(0.1);
    EXPECT_EQ(Skin(level), "Skin00") << "no video was watched";
    ads->GiveRewardAfterRewardedVideo = true;
    Press(level, 2);
    Play(0.1);
    EXPECT_EQ(Skin(level), "Skin03");
    // The saved number is the one in the skin's name: 3 for Skin03, and 0 for Skin00, the look
    // before a choice. It is stored as soon as the skin is worn, before the step is completed.
    EXPECT_EQ(manager->DecisionLevelsSaveData.skinSaveIndex, 3);
    EXPECT_NE(StoredDocument().find("\"skinSaveIndex\":3"), std::string::npos) << StoredDocument();
    // The return and complete buttons are fully up after 0.25 + 0.4 + 0.25 = 0.9 s. A scale of 1
    // shows that the complete button has reached its full size.
    Play(0.25 + 0.4 + 0.25 + kSlack);
    EXPECT_TRUE(Shown(skins->returnButton.Get()));
    EXPECT_FLOAT_EQ(skins->completeButton.Get()->transform()->localScale().x, 1);

    skins->returnButton.Get()->onClick.Invoke();
    EXPECT_EQ(Skin(level), "Skin00");
    EXPECT_EQ(manager->DecisionLevelsSaveData.skinSaveIndex, 0);
    // The skin and the saved index go back at once, but the choices take 0.3 + 0.25 = 0.55 s to
    // return. A press before that would meet a button that may still count as clicked.
    Play(0.3 + 0.25 + kSlack);
    EXPECT_FALSE(Button(level, 2)->IsClicked()) << "the choices are back";
    Press(level, 2);
    Play(0.1);
    EXPECT_EQ(Skin(level), "Skin03") << "a watched video holds for the rest of the step";

    skins->returnButton.Get()->onClick.Invoke();
    Play(0.3 + 0.25 + kSlack);
    Press(level, 1);
    Play(0.25 + 0.4 + 0.25 + kSlack);
    // Picking a skin only wears and saves it. The step is passed when this button confirms the
    // choice, which is why the success animation starts here and not at the press.
    skins->completeButton.Get()->onClick.Invoke();
    EXPECT_EQ(Animation(level), "Step1_SUCCESS");
    Play(kSuccess + kSlack);
    EXPECT_EQ(Skin(level), "Skin02");
    EXPECT_EQ(manager->DecisionLevelsSaveData.skinSaveIndex, 2);
    EXPECT_EQ(level->currentStepIndex, 1);
    EXPECT_EQ(Mark(level, 0)->sprite->name, "StepCorrect");
    EXPECT_EQ(Skin(level), "Skin02") << "the next step keeps the current skin";
}

TEST_F(DecisionLevelRunTest, AnUnknownSkinChangesNothing) {
    DecisionsLevelBase* level = PlaceReady(kKitten);
    ASSERT_TRUE(level);
    Press(level, 1);
    ASSERT_EQ(manager->DecisionLevelsSaveData.skinSaveIndex, 2);
    Engine::Log::ClearCaptured();
    // The argument counts from zero while the names of the choosable skins start at Skin01, so 8
    // asks for Skin09. The character has no such skin, and both the look and the saved index have
    // to stay as they were.
    level->TrySetSkin(8);
    EXPECT_EQ(Skin(level), "Skin02");
    EXPECT_EQ(manager->DecisionLevelsSaveData.skinSaveIndex, 2);
    EXPECT_TRUE(Engine::Log::Contains("no skin Skin09", Engine::LogType::Warning));
    level->TrySetSkinWithStringID("Hat");
    EXPECT_EQ(Skin(level), "Skin02");
    // Without the data asset no skin can be looked up. The call has to log an error and keep the
    // saved index at 2, so that a skin never worn is not saved.
    level->skeleton.Get()->skeletonDataAsset.reset();
    level->TrySetSkin(0);
    EXPECT_TRUE(Engine::Log::Contains("Skeleton data asset is not assigned.", Engine::LogType::Error));
    EXPECT_EQ(manager->DecisionLevelsSaveData.skinSaveIndex, 2);
}

// Step data the template or the set gets wrong: the level goes on where it safely can.
struct GuardCase {
    const char* name;
    // Runs on the new level and on the fixture's copy of the set before Init, so the setup already
    // meets the altered data.
    std::function<void(DecisionsLevelBase&, DecisionLevelsAssetData&)> tweak;
    int step;
    std::vector<bool> shown;  // the buttons up after the start
    const char* warning;
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class DecisionLevelGuardTest : public DecisionLevelRunTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(DecisionLevelGuardTest, KeepsThePlayGoing) {
    const GuardCase& c = GetParam();
    // Drops messages from building the scene, so a match below can only come from placing and
    // playing this level.
    Engine::Log::ClearCaptured();
    DecisionsLevelBase* level = Place(kPuppy, [&](DecisionsLevelBase& l) { c.tweak(l, *set); }, c.step);
    ASSERT_TRUE(level);
    // Only 0.25 s is played, without kStart. Each case leaves the step that runs without a start
    // animation, so the buttons have to be up after the idle delay alone.
    Play(kIdleDelay + kSlack);
    EXPECT_EQ(ShownChoices(level), c.shown);
    EXPECT_TRUE(Engine::Log::Contains(c.warning, Engine::LogType::Warning)) << c.warning;
}

INSTANTIATE_TEST_SUITE_P(
    Data, DecisionLevelGuardTest,
    testing::Values(
        GuardCase{"AbsentStartAnimationShowsTheButtonsAtOnce",
                  [](DecisionsLevelBase& l, DecisionLevelsAssetData&) { l.stepDataList[0].startIndex = -1; }, 0,
                  {true, true, true}, "has no animation -1"},
        GuardCase{"StartAnimationPastTheListShowsTheButtonsAtOnce",
                  [](DecisionsLevelBase& l, DecisionLevelsAssetData&) { l.stepDataList[0].startIndex = 99; }, 0,
                  {true, true, true}, "has no animation 99"},
        GuardCase{"StepWithoutAnimationEntry", [](DecisionsLevelBase& l, DecisionLevelsAssetData&) { l.stepDataList.clear(); },
                  0, {true, true, true}, "has no animation -1"},
        GuardCase{"MoreChoicesThanButtons",
                  [](DecisionsLevelBase& l, DecisionLevelsAssetData& s) {
                      // Skips the start animation so the short wait is enough. The warning this
                      // case looks for is about the choices, not the animation.
                      l.stepDataList[0].startIndex = -1;
                      auto& choices = s.decisionLevelsData[0].decisionLevelStepsData[0].decisionData;
                      // Repeats the first choice as a fourth, one more than the level has buttons.
                      // The three that fit are still shown.
                      choices.push_back(choices[0]);
                  },
                  0, {true, true, true}, "4 choices for 3 buttons"},
        GuardCase{"StepOutsideTheLevelStartsAtZero",
                  [](DecisionsLevelBase& l, DecisionLevelsAssetData&) { l.stepDataList[0].startIndex = -1; }, 7,
                  {true, true, true}, "there is no step 7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecisionLevelRunTest, TheRealTimeCompletionsEndWithTheLevel) {
    DecisionsLevelBase* level = PlaceReady(kPuppy);
    ASSERT_TRUE(level);
    Press(level, 0);
    // Destroys the level in the middle of its success animation, while the completion that would
    // mark the step and start the next one is still pending.
    Engine::Destroy(level->gameObject());
    Engine::Log::ClearCaptured();
    // 1.6 + 1.0 + 1 = 3.6 s, longer than the rest of this animation and the next start animation
    // together, so a completion that outlived the level would have fired by now.
    Play(kSuccess + kStart + 1);
    EXPECT_EQ(wins + failPanels + gameOvers, 0);
    EXPECT_FALSE(Engine::Log::Contains("", Engine::LogType::Error));
}

TEST_F(DecisionLevelRunTest, TheAuthoringRuleGivesStepKTheKthAnimationOfEachRole) {
    for (int index : {kPuppy, kKitten}) {
        const DecisionLevelsData* data = container->Level(0, index);
        ASSERT_TRUE(data);
        auto* shipped = data->levelTemplate->Root()->GetComponent<DecisionsLevelBase>();
        ASSERT_TRUE(shipped);
        Engine::GameObject* go = data->levelTemplate->Instantiate();
        auto* level = go->GetComponent<DecisionsLevelBase>();
        level->Init(container, 0, index);
        // The authored list is copied before it is cleared, since it is what the generated one is
        // compared with. Clearing is needed because GetAnimationIndexes appends to whatever is
        // there.
        const std::vector<StepData> authored = level->stepDataList;
        level->stepDataList.clear();
        level->GetAnimationIndexes();
        EXPECT_EQ(level->stepDataList, authored) << data->id;
        // Each step owns five animations in a row, in the order of the fields of StepData: step 0
        // holds 0 to 4, step 1 holds 5 to 9.
        for (size_t k = 0; k < authored.size(); ++k)
            EXPECT_EQ(authored[k], (StepData{5 * int(k), 5 * int(k) + 1, 5 * int(k) + 2, 5 * int(k) + 3, 5 * int(k) + 4}));
        // A second call without clearing doubles the list. The entries it adds find no free
        // animation, so the last one keeps its default values.
        level->GetAnimationIndexes();
        EXPECT_EQ(level->stepDataList.size(), 2 * authored.size()) << "it appends";
        EXPECT_EQ(level->stepDataList.back(), StepData{}) << "every animation is taken by then";
    }
}

// The hand hint: the countdown from the buttons being ready, the sweep by the number of choices.
TEST_F(DecisionLevelRunTest, TheHandShowsAfterTheCountdownAndGoesOnAChoice) {
    DecisionsLevelBase* level = PlaceReady(kKitten);
    ASSERT_TRUE(level);
    auto* hand = level->GetComponentInChildren<DecisionsLevelTutorialHandler>();
    ASSERT_TRUE(hand);
    ASSERT_FLOAT_EQ(hand->countDownDuration, 5);
    // PlaceReady has already run 0.05 s past the buttons coming up. These 4.9 s bring the
    // countdown to 4.95 s, just short of 5, and the next wait takes it to 5.1 s.
    Play(5 - kSlack - kSlack);
    EXPECT_FALSE(hand->IsHandShown());
    Play(3 * kSlack);
    EXPECT_TRUE(hand->IsHandShown());
    const float start = hand->tutorialHand.Get()->anchoredPosition.x;
    Play(0.5);
    EXPECT_GT(hand->tutorialHand.Get()->anchoredPosition.x, start) << "three choices: it sweeps";
    Press(level, 0);
    EXPECT_FALSE(hand->IsHandShown());
    EXPECT_FALSE(hand->IsReadyToPlay());
    Play(0.25 + 0.4 + 0.25 + kSlack);
    level->skinCompleteButtonHandler.Get()->returnButton.Get()->onClick.Invoke();
    // The countdown begins anew with the return: the hand is still hidden after 4.5 s and has to
    // be up by 5.5 s. A countdown that had merely gone on from before would show it too early.
    Play(4.5);
    EXPECT_FALSE(hand->IsHandShown()) << "returning starts the countdown again";
    Play(1);
    EXPECT_TRUE(hand->IsHandShown());
}

struct SweepCase {
    const char* name;
    // Passed straight to the hand, whatever number of choices the placed level has.
    int choices;
    bool sweeps;
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class DecisionLevelHandSweepTest : public DecisionLevelRunTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(DecisionLevelHandSweepTest, SweepsForTwoOrThreeChoicesOnly) {
    const SweepCase& c = GetParam();
    DecisionsLevelBase* level = PlaceReady(kKitten);
    ASSERT_TRUE(level);
    auto* hand = level->GetComponentInChildren<DecisionsLevelTutorialHandler>();
    // Skips the countdown, so the hand is up as soon as Play returns and its starting position can
    // be read before it moves.
    hand->isFirstLevelTutorial = true;
    hand->Play(c.choices);
    EXPECT_TRUE(hand->IsHandShown()) << "without the countdown at once";
    const float start = hand->positions[0].Get()->anchoredPosition.x;
    EXPECT_FLOAT_EQ(hand->tutorialHand.Get()->anchoredPosition.x, start);
    Play(0.4);
    EXPECT_EQ(hand->tutorialHand.Get()->anchoredPosition.x != start, c.sweeps);
}

// Two and three have an end position to sweep to. Four and zero lie outside that range, and the
// hand is then shown at the first position without moving.
INSTANTIATE_TEST_SUITE_P(Choices, DecisionLevelHandSweepTest,
                         testing::Values(SweepCase{"Two", 2, true}, SweepCase{"Three", 3, true}, SweepCase{"Four", 4, false},
                                         SweepCase{"None", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecisionLevelRunTest, TheHandWithoutItsPositionsStaysPut) {
    DecisionsLevelBase* level = PlaceReady(kKitten);
    auto* hand = level->GetComponentInChildren<DecisionsLevelTutorialHandler>();
    hand->isFirstLevelTutorial = true;
    // Leaves only the start position. The hand is still shown there, but with no end to sweep to
    // it stays put and logs a warning.
    hand->positions.resize(1);
    Engine::Log::ClearCaptured();
    hand->Play(3);
    Play(0.4);
    EXPECT_TRUE(hand->IsHandShown());
    EXPECT_FLOAT_EQ(hand->tutorialHand.Get()->anchoredPosition.x, hand->positions[0].Get()->anchoredPosition.x);
    EXPECT_TRUE(Engine::Log::Contains("no end position for 3 choices", Engine::LogType::Warning));
    // With no start position either, the hand falls back to x = 0 and the call still has to return
    // normally.
    hand->positions.clear();
    hand->Play(2);
    EXPECT_FLOAT_EQ(hand->tutorialHand.Get()->anchoredPosition.x, 0);
}

TEST_F(DecisionLevelRunTest, TheBarOfTheLevelsLengthIsTheOneShown) {
    DecisionsLevelBase* level = Place(kPuppy);
    ASSERT_TRUE(level);
    const auto& bars = level->progressBar.Get()->barData;
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_TRUE(bars[2].barObject.Get()->activeSelf());
    for (int step = 0; step < 3; ++step) EXPECT_FALSE(Shown(Mark(level, step)));
    // A template without a bar for its length, and one whose bar is short of a step, mark nothing.
    Engine::Log::ClearCaptured();
    // The second argument is one less than the number of steps, like the index of the bar: 5 asks
    // for a bar of 6 steps, and the template has bars for 1 to 3.
    level->progressBar.Get()->Init(level, 5);
    EXPECT_TRUE(Engine::Log::Contains("no bar for 6 steps", Engine::LogType::Warning));
    level->progressBar.Get()->barData[2].progressImages.resize(1);
    // Step 2 now lies past the one image left in the bar. Setting and clearing its mark both have
    // to cope with that, while the mark of step 0 is still shown.
    level->currentStepIndex = 2;
    level->progressBar.Get()->SetMarkSprite(true);
    level->progressBar.Get()->ResetMarkSprite();
    EXPECT_TRUE(Engine::Log::Contains("no mark for step 2", Engine::LogType::Warning));
    EXPECT_TRUE(Shown(Mark(level, 0))) << "the marks before it still show";
}

TEST_F(DecisionLevelRunTest, ThePromptFollowsTheLanguage) {
    DecisionsLevelBase* level = PlaceReady(kPuppy, {}, 1);
    ASSERT_TRUE(level);
    // The language changes while the level is up. The text shown has to be replaced at once, while
    // the key behind it stays the same.
    hub->LocalizationManager.Get()->ChangeLanguage("tr");
    EXPECT_EQ(level->promptHandler.Get()->PromptText()->text, "Dışarıda yağmur yağıyor. Köpek yavrusunun neye ihtiyacı var?");
    EXPECT_EQ(level->promptHandler.Get()->LocalizedKey().value_or(""), "DM_PUPPY_2");
}

}  // namespace

namespace {

using namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts;

// What every shipped level relies on of its template and its character.
TEST_F(DecisionLevelRunTest, EveryShippedLevelHasTheButtonsBarSkinsAndTextsItsStepsNeed) {
    auto* localization = hub->LocalizationManager.Get();
    ASSERT_TRUE(localization);
    for (const DecisionLevelsData& data : set->decisionLevelsData) {
        SCOPED_TRACE(data.id);
        ASSERT_TRUE(data.levelTemplate);
        // Read from the template's root without making an instance, so these checks cover the data
        // as stored, before any setup could change it.
        const auto* level = data.levelTemplate->Root()->GetComponent<DecisionsLevel>();
        ASSERT_TRUE(level);
        EXPECT_EQ(level->LevelType(), PelliquinStudio::Scripts::LevelType::Animal);
        ASSERT_TRUE(level->progressBar.Get());
        const auto& bars = level->progressBar.Get()->barData;
        // As many bars as steps means that the last bar is the one for this level's length, and
        // the next check wants one mark in it for each step.
        ASSERT_EQ(bars.size(), data.decisionLevelStepsData.size());
        EXPECT_EQ(bars.back().progressImages.size(), data.decisionLevelStepsData.size());
        EXPECT_TRUE(container->DecisionProgressBarAssetData()->Marks(data.StepCount(), data.StepCount() - 1));
        const Engine::SkeletonData* character = level->skeleton.Get()->skeletonDataAsset.get();
        ASSERT_TRUE(character);
        EXPECT_TRUE(character->FindSkin("Skin00")) << "a step wearing the current skin before any was chosen";
        for (const DecisionLevelStepsData& step : data.decisionLevelStepsData) {
            // A step with more choices than buttons would still run, but the extra choices could
            // not be picked.
            EXPECT_LE(step.decisionData.size(), level->decisionButtons.size()) << step.promptString;
            // A key that comes back unchanged counts as having no text.
            EXPECT_NE(localization->LocalizedText(step.promptString), step.promptString) << step.promptString;
            for (const DecisionData& choice : step.decisionData) {
                EXPECT_TRUE(choice.buttonSprite) << step.promptString;
                if (step.stepType == DecisionStepType::Skin) {
                    // The index goes through the same naming function as the level's own skins, so
                    // the check follows any change in how names are built. Other step types wear
                    // no new skin, so their index is not checked.
                    EXPECT_TRUE(character->FindSkin(DecisionsLevelBase::SkinName(choice.SkinIndex))) << step.promptString;
                }
            }
        }
    }
}

}  // namespace
