/*
 * Plays levels in the built game scene and checks what the in-game HUD shows and which presses it
 * takes: progress bar, stars, titles, icons, hint, settings and trivia. HudFixture points the
 * remote configuration at the fixture levels, and its helpers start a main, hard or special level
 * and solve it. Most tests place a level with StartAt, act through a tap or a direct call, step
 * some frames and then read the HUD's objects. The layout tests compare screen rectangles instead,
 * partly against the shipped levels. The last test boots the shipped game without the fixture
 * levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/InAppNotificationManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/DiamondPanel.h"
#include "game/Scripts/UI/HudPanel.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/UI/MechanicBar.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/Scripts/UI/StarPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPanelButton.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPopup.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "game/Scripts/UI/SpecialLevelButton.h"
#include "game/Tools/Utilities.h"
#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"
#include "tests/game/LevelFixture.h"
#include "tests/support/SourceTree.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Utilities::MechanicType;

// Every main-series level plays the fixture's tap level (a one-entry order sends every later
// number to it); hard index h plays the fixture's hard level from the hard order.
constexpr const char* kEveryLevelIsTheTapLevel = R"({"LevelOrderListItems":[{"DummyLevelNumber":1,"LevelId":1}]})";
constexpr const char* kHardLevelFile = R"({"LevelOrderListItems":[{"DummyLevelNumber":1,"LevelId":8},{"DummyLevelNumber":2,"LevelId":8},{"DummyLevelNumber":3,"LevelId":8}]})";

// Reads a file of the source tree whole. A file that cannot be opened gives an empty string rather
// than an error here, so the failure surfaces where the text is parsed.
std::string Text(const std::string& relative) {
    std::ifstream in(TestSupport::SourcePath(relative));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The helpers look up hub at each call and keep no HUD pointers, because a test may replace the
// scene with BuildGameScene. A pointer a test has taken itself belongs to the scene it was taken
// from.
class HudFixture : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        UseFixtureLevels();
        // The level orders are in place before a test builds its scene or asks for a level.
        Platform::Sdk::FirebaseRemoteConfig::Instance().SetDefaults(
            {{"LevelOrder_0", kEveryLevelIsTheTapLevel}, {"HardLevelOrder_0", kHardLevelFile}}, nullptr, nullptr);
    }
    InGamePanel* Hud() const { return InGamePanel::Of(hub); }
    HudPanel* Holder() const { return hub->UIManager->hudPanel.Get(); }
    // Read through the hierarchy, so a bar under a hidden container counts as hidden even if its
    // own flag is on. Tests that care about the object's own flag read activeSelf instead.
    bool BarShown() const { return Hud()->_progressBar->activeInHierarchy(); }
    float Fill() const { return Hud()->_progressBarFillingImage->fillAmount; }
    bool HintButtonShown() const { return Hud()->_hintButton->gameObject()->activeInHierarchy(); }
    // Every real mechanic of the placed level succeeds, then frames until its finish has played
    // out and the level flow has saved the progress and said the level is finished.
    void Solve() {
        // The assertions in this helper return from Solve alone, not from the test that called it,
        // so a caller carries on after a failure here.
        LevelBehaviour* level = Placed();
        ASSERT_TRUE(level);
        bool finished = false;
        // The listener writes to the local finished, so its token is kept and the listener removed
        // before Solve returns. Otherwise the next level end would write to a variable that no
        // longer exists.
        const Engine::EventToken heard = hub->EventManager->OnLevelFinished.Add([&finished](bool) { finished = true; });
        for (const auto& m : level->MechanicWrapper()->MultiMechanics())
            if (!m->IsFakeMechanic()) m->MechanicSuccess();
        EXPECT_TRUE(level->IsLevelCompleted());
        // The wait is capped at 5 * 120 = 600, so a level end that never comes fails the assertion
        // below instead of hanging the run. The listener is removed before that assertion, so it
        // goes away on failure too.
        world->StepUntil([&finished] { return finished; }, 5 * 120, Frame());
        hub->EventManager->OnLevelFinished.Remove(heard);
        ASSERT_TRUE(finished);
    }
    // The progress document: chapter entry 0 plays chapter 3 (whose second level the fixture
    // levels hold) from that position; the store appends the shipped chapters after it. With
    // `othersCompleted` every other chapter is done.
    static void FirstChapterAt(int position, bool othersCompleted = false) {
        std::string entries = R"({"IsUnlock":true,"PlayerCurrentIndexInChapter":)" + std::to_string(position) +
                              R"(,"OrderId":0,"IsCompleted":false,"ChapterId":3})";
        // With othersCompleted the loop adds two finished entries, order id 1 with chapter 2 and
        // order id 2 with chapter 3. Without it the condition is false at once and the document
        // holds entry 0 alone.
        for (int id = 1; othersCompleted && id < 3; ++id)
            entries += R"(,{"IsUnlock":true,"PlayerCurrentIndexInChapter":3,"OrderId":)" + std::to_string(id) +
                       R"(,"IsCompleted":true,"ChapterId":)" + std::to_string(id + 1) + "}";
        PlayerData::SpecialLevelDatas(R"({"newSpecialLevelLoadDatas":[)" + entries + "]}");
    }
    // Chapter entry 0's level (SP3_LV2), chosen from the placed main level and placed.
    LevelBehaviour* StartSpecialLevel() {
        // The current level is remembered because the new one is recognized by being a different
        // object. Placed() may be null during the change, so the wait asks for a level that is
        // both present and not main. If none comes in time the result is null, which callers
        // assert on.
        LevelBehaviour* main = Placed();
        Levels()->StartSpecialLevel(0);
        world->StepUntil([&] { return Placed() && Placed() != main; }, 10 * 120, Frame());
        return Placed() != main ? Placed() : nullptr;
    }
    bool StarBarShown() const { return Hud()->_specialLevelProgressBar->gameObject()->activeInHierarchy(); }
    int LitStars() const { return Hud()->_specialLevelProgressBar->LitStars(); }
    Engine::GameObject* SpecialLevelButton() const { return Hud()->_specialLevelButton->gameObject(); }
    bool ChapterListOpen() const {
        const SpecialLevelPanel* list = hub->UIManager->SpecialLevelPanel.Get();
        // An active object is not enough: a panel can be active yet faded out or closed to
        // presses, so the alpha and the interactable flag count too.
        return list->gameObject()->activeInHierarchy() && list->CanvasGroup()->alpha > 0 && list->CanvasGroup()->interactable;
    }
    static Engine::Vector2 Centre(const Engine::Component* c) {
        return c->GetComponent<Engine::RectTransform>()->ScreenRect().center();
    }
    // The hard level offered at this point of the series, placed.
    LevelBehaviour* StartHardLevel() {
        // Same wait as for a special level: the hard level is known by being another object than
        // the main level placed now, and null means it did not come.
        LevelBehaviour* main = Placed();
        hub->RemoteConfigManager->HardLevelWithRewarded = false;
        Levels()->BossLevelSelected(false);
        world->StepUntil([&] { return Placed() && Placed() != main; }, 8 * 120, Frame());
        return Placed() != main ? Placed() : nullptr;
    }
};

// The ten-level progress bar over the series: where it starts, whether it shows, and where the
// level's end fills it.
enum class Road { Main, Hard, Special };

// One level of the series with the bar expected at its start and after its end. On the main road
// the fill follows the level's place in its group of ten: (n - 1) % 10 tenths at the start and one
// tenth more at the end. Level 9 gives 8 tenths and then 9, level 10 gives 9 and then a full bar,
// and level 11 starts again at 0.
struct BarCase {
    std::string name;
    int levelNumber;
    Road road;
    bool shownAtStart;
    float fillAtStart;
    float fillAtEnd;
    friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

class HudBarTest : public HudFixture, public testing::WithParamInterface<BarCase> {};

TEST_P(HudBarTest, StartsAtTheLevelsPlaceInItsGroupOfTenAndFillsAtItsEnd) {
    const BarCase& c = GetParam();
    // The chapter document has to be written before the level starts, since the special level is
    // chosen from it afterwards.
    if (c.road == Road::Special) FirstChapterAt(1);
    ASSERT_TRUE(StartAt(c.levelNumber));
    // Hard and special levels are entered from a placed main level. That start is what sets the
    // fill they are expected to leave alone: level 25 gives (25 - 1) % 10 = 4 tenths.
    if (c.road == Road::Hard) {
        ASSERT_TRUE(StartHardLevel());
    }
    if (c.road == Road::Special) {
        ASSERT_TRUE(StartSpecialLevel());
    }
    const LevelType placed = c.road == Road::Hard ? LevelType::HardLevel
                             : c.road == Road::Special ? LevelType::SpecialLevel
                                                       : LevelType::NormalLevel;
    // Makes sure the intended kind of level is up; otherwise the checks below could pass or fail
    // on the wrong level.
    ASSERT_EQ(Levels()->PlacedLevelType(), placed);
    EXPECT_EQ(StarBarShown(), c.road == Road::Special) << "only a chapter's level shows its stars";
    EXPECT_EQ(BarShown(), c.shownAtStart);
    EXPECT_FLOAT_EQ(Fill(), c.fillAtStart);
    Solve();
    PlayFast(InGamePanel::kProgressFillTime / 2);
    // Halfway through the animation the fill must lie strictly between its two ends. Cases with
    // equal ends are left out, as nothing lies strictly between 0.4 and 0.4.
    if (c.fillAtEnd != c.fillAtStart) {
        EXPECT_GT(Fill(), std::min(c.fillAtStart, c.fillAtEnd)) << "it fills over time";
        EXPECT_LT(Fill(), std::max(c.fillAtStart, c.fillAtEnd));
    }
    // One and a half fill times have now passed, so the animation is over and the exact end value
    // can be compared.
    PlayFast(InGamePanel::kProgressFillTime);
    EXPECT_FLOAT_EQ(Fill(), c.fillAtEnd);
    EXPECT_EQ(BarShown(), c.shownAtStart) << "the end does not show or hide it";
}

// Levels 100 and 101 mark the edge of the bar's visibility. At 101 the bar is hidden, yet its fill
// is still expected to follow the same tenths, from 0.0 to 0.1.
INSTANTIATE_TEST_SUITE_P(
    Series, HudBarTest,
    testing::Values(BarCase{"Level1StartsEmpty", 1, Road::Main, true, 0.0f, 0.1f},
                    BarCase{"Level9IsTheNinthOfItsGroup", 9, Road::Main, true, 0.8f, 0.9f},
                    BarCase{"Level10FillsTheBar", 10, Road::Main, true, 0.9f, 1.0f},
                    BarCase{"Level11StartsTheNextGroup", 11, Road::Main, true, 0.0f, 0.1f},
                    BarCase{"Level100IsTheLastWithTheBar", 100, Road::Main, true, 0.9f, 1.0f},
                    BarCase{"Level101HidesItForGood", 101, Road::Main, false, 0.0f, 0.1f},
                    // The main level 25 set 0.4 before the hard level came; the hard level leaves it.
                    BarCase{"AHardLevelHidesItAndLeavesItsFill", 25, Road::Hard, false, 0.4f, 0.4f},
                    // Likewise a chapter's level chosen at main level 25.
                    BarCase{"ASpecialLevelShowsItsStarsInsteadAndLeavesTheFill", 25, Road::Special, false, 0.4f, 0.4f}),
    [](const auto& info) { return info.param.name; });

// Calls the two fill functions directly, without a scene. Plain arithmetic would leave the range:
// in C++ a remainder keeps the sign of the dividend, so (-7 - 1) % 10 is -8, and subtracting 1
// from the smallest int overflows.
TEST(HudProgress, ADamagedLevelCounterStillGivesAFillWithinTheBar) {
    for (const int n : {0, -7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        // Adds n to failure messages, as the loop would otherwise not tell which counter failed.
        SCOPED_TRACE(n);
        for (const float fill : {InGamePanel::ProgressAtLevelStart(n), InGamePanel::ProgressAtLevelEnd(n)}) {
            EXPECT_GE(fill, 0.0f);
            EXPECT_LE(fill, 1.0f);
        }
    }
    EXPECT_FLOAT_EQ(InGamePanel::ProgressAtLevelStart(0), 0.0f) << "it plays as level 1";
}

// A chapter's level under the HUD: its own title, its star bar lit up to its position, the
// special panels with the back button, and one more star once it is finished.
TEST_F(HudFixture, AChaptersLevelShowsItsTitleAndItsStarsAndLightsOneMoreAtItsEnd) {
    // Position 1 is the chapter's second level, so one level before it counts as finished and one
    // star is lit. Finishing this one makes it two.
    FirstChapterAt(1);
    ASSERT_TRUE(StartAt(5));
    ASSERT_TRUE(StartSpecialLevel());
    InGamePanel* hud = Hud();
    EXPECT_EQ(hud->_levelText->text, "Garden Party") << "chapter entry 0's title, as authored";
    EXPECT_TRUE(StarBarShown());
    EXPECT_EQ(LitStars(), 1) << "the level at position 1 follows one finished level";
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(hud->_specialLevelBackButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(SpecialLevelButton()->activeInHierarchy());
    // A chapter's title is no localized text: switching to Hebrew must neither translate nor
    // reshape it.
    hub->LocalizationManager->ChangeLanguage("he");
    EXPECT_EQ(hud->_levelText->text, "Garden Party") << "in every language";
    Solve();
    EXPECT_EQ(LitStars(), 2);
    EXPECT_FALSE(hud->_specialLevelBackButton->gameObject()->activeInHierarchy()) << "a finished level has no way back";
}

TEST_F(HudFixture, ASpecialLevelWhoseChapterTheAssetLacksIsTitledAsTheChapterList) {
    FirstChapterAt(1);
    ASSERT_TRUE(StartAt(5));
    ASSERT_TRUE(StartSpecialLevel());
    // The asset is swapped for an empty one while the special level is already placed, so the next
    // title update looks for chapter 0 and finds none. It has to log that and fall back to the
    // localized title of the chapter list.
    hub->SpecialLevelManager->_specialLevelAsset = std::make_shared<Data::SpecialLevelsAsset>();
    Hud()->ChangeTextLanguage();
    EXPECT_EQ(Hud()->_levelText->text, hub->LocalizationManager->LocalizedText(InGamePanel::kSpecialLevelsKey));
    EXPECT_TRUE(Engine::Log::Contains("holds no chapter 0", Engine::LogType::Error));
}

// The special-level button while the main series runs: shown at a level's start while some
// chapter is left, hidden as soon as the level ends.
TEST_F(HudFixture, TheSpecialLevelButtonShowsWhileAChapterIsLeftAndHidesAtTheLevelEnd) {
    FirstChapterAt(0);
    ASSERT_TRUE(StartAt(3));
    EXPECT_TRUE(SpecialLevelButton()->activeInHierarchy());
    Solve();
    EXPECT_FALSE(SpecialLevelButton()->activeInHierarchy()) << "the level end's first step";

    // Now the other chapters are finished and entry 0 stands at position 3, but its IsCompleted is
    // still false, so a chapter is left. The next two lines mark it as completed through the
    // store.
    FirstChapterAt(3, true);
    auto document = hub->SpecialLevelManager->GetDataContainer();
    hub->SpecialLevelManager->ModifyIsCompleted(document.newSpecialLevelLoadDatas[0]);
    // Checks the premise first: if a chapter were still left, the button would rightly show and
    // the last check would say nothing.
    ASSERT_FALSE(hub->SpecialLevelManager->IsAnySpecialLevelUncompleted());
    ASSERT_TRUE(StartAt(4));
    EXPECT_FALSE(SpecialLevelButton()->activeInHierarchy()) << "every chapter is completed";
}

TEST_F(HudFixture, AMainLevelEndReadsNoChapterForTheHiddenStarBar) {
    ASSERT_TRUE(StartAt(3));
    // The chapters are removed after the level has started, so the level end is the step that
    // would stumble over the empty list. Looking up a chapter for the hidden star bar would leave
    // the error searched for below.
    PlayerData::SpecialLevelDatas(R"({"newSpecialLevelLoadDatas":[]})");  // a game left without chapters
    Solve();
    EXPECT_FALSE(Engine::Log::Contains("no chapter entry", Engine::LogType::Error));
    EXPECT_EQ(LitStars(), 0);
}

// The chapter icon the special-level button takes when it is shown.
struct IconCase {
    std::string name;
    int levelNumber;
    bool onInitialize;
    bool othersCompleted;  // only chapter entry 0 is left
    bool allCompleted;
    bool drawsAnIcon;
    friend void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }
};

class HudIconTest : public HudFixture, public testing::WithParamInterface<IconCase> {};

TEST_P(HudIconTest, AChapterLeftToPlayIsDrawnEveryFifthLevel) {
    const IconCase& c = GetParam();
    // For allCompleted the other chapters must be finished too, hence the or. Entry 0 itself is
    // written as unfinished and gets marked through the store once the level is up.
    FirstChapterAt(c.allCompleted ? 3 : 0, c.othersCompleted || c.allCompleted);
    ASSERT_TRUE(StartAt(c.levelNumber));
    SpecialLevelManager* store = hub->SpecialLevelManager.Get();
    if (c.allCompleted) {
        auto document = store->GetDataContainer();
        store->ModifyIsCompleted(document.newSpecialLevelLoadDatas[0]);
    }
    Engine::Image* icon = Hud()->_specialLevelButton->GetComponent<Engine::Image>();
    // A brand-new sprite that no chapter uses. Sprites are compared by pointer here, so an icon
    // that was drawn can be told from one that was left alone, whatever the level start had put
    // there.
    const auto authored = std::make_shared<Engine::Sprite>();
    icon->sprite = authored;
    if (c.onInitialize)
        Hud()->UpdateSpecialLevelIcon(true);
    else
        Hud()->SetSpecialLevelButton(true);
    if (!c.drawsAnIcon) {
        EXPECT_EQ(icon->sprite, authored) << "the button keeps its icon";
        return;
    }
    // Which of the remaining chapters is drawn is left open, so the icon of each unfinished entry
    // is accepted. With othersCompleted just entry 0 remains and the icon can be named exactly.
    std::vector<std::shared_ptr<Engine::Sprite>> left;
    for (const auto& entry : store->GetUnCompletedSpecialLevels())
        left.push_back(store->SpecialLevelsAsset()->Container(entry.OrderId)->IconSprite);
    ASSERT_FALSE(left.empty());
    EXPECT_NE(std::find(left.begin(), left.end(), icon->sprite), left.end()) << "a chapter still to play";
    if (c.othersCompleted) {
        EXPECT_EQ(icon->sprite, store->SpecialLevelsAsset()->Container(0)->IconSprite);
    }
}

// The last case combines a level that would draw, 11, with the initializing call, so the lack of
// unfinished chapters is the one reason left for keeping the icon.
INSTANTIATE_TEST_SUITE_P(Levels, HudIconTest,
                         testing::Values(IconCase{"Level1Draws", 1, false, false, false, true},
                                         IconCase{"Level11Draws", 11, false, false, false, true},
                                         IconCase{"Level7KeepsTheIcon", 7, false, false, false, false},
                                         IconCase{"Level7DrawsOnInitialize", 7, true, false, false, true},
                                         IconCase{"OnlyTheChapterLeftIsDrawn", 6, false, true, false, true},
                                         IconCase{"EveryChapterCompletedKeepsTheIcon", 11, true, false, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HudFixture, AChapterEntryWithoutItsChapterLeavesTheIconAsItIs) {
    ASSERT_TRUE(StartAt(1));
    // Only an entry whose order id names no chapter of the asset is left to play.
    PlayerData::SpecialLevelDatas(
        R"({"newSpecialLevelLoadDatas":[{"IsUnlock":true,"PlayerCurrentIndexInChapter":0,"OrderId":9,"IsCompleted":false,"ChapterId":9}]})");
    Engine::Image* icon = Hud()->_specialLevelButton->GetComponent<Engine::Image>();
    // Set after the level start, because level 1 is one that draws an icon by itself. From here on
    // a change can come just from the call below.
    const auto authored = std::make_shared<Engine::Sprite>();
    icon->sprite = authored;
    Hud()->UpdateSpecialLevelIcon(true);
    EXPECT_EQ(icon->sprite, authored);
    EXPECT_TRUE(Engine::Log::Contains("chapter 9 has no icon", Engine::LogType::Warning));
}

TEST_F(HudFixture, TheFirstIconIsDrawnATenthOfASecondIntoTheScene) {
    FirstChapterAt(0, true);
    // (7 - 1) % 5 = 1, so a level start at this number draws nothing and a new icon can be put
    // down to the delayed first draw.
    PlayerData::CurrentLevelId(7);  // not a level that draws one
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    Engine::Image* icon = Hud()->_specialLevelButton->GetComponent<Engine::Image>();
    const auto authored = icon->sprite;
    // Half the delay has passed and nothing may have changed. The next step brings the total to
    // one and a half delays, after which the icon must be there. As entry 0 is the one chapter
    // left, the drawn icon is known in advance.
    PlayFast(InGamePanel::kFirstIconDelay / 2);
    EXPECT_EQ(icon->sprite, authored);
    PlayFast(InGamePanel::kFirstIconDelay);
    EXPECT_EQ(icon->sprite, hub->SpecialLevelManager->SpecialLevelsAsset()->Container(0)->IconSprite);
}

// The chapters as a player reaches them from the HUD: its button opens the list over the level,
// locked and at its top; the top card plays the chapter; the chapter level's back button opens
// the list again and its close button goes back to the main series.
TEST_F(HudFixture, TheHudOpensTheChapterListAndItsSpecialControlsLeadInAndOut) {
    // Leaving entry 0 as the one unfinished chapter decides which card must be on top of the list.
    FirstChapterAt(1, true);
    // Switched on beforehand, so that reading 0 after the list has opened shows that the opening
    // cleared it.
    PlayerData::IsSpecialLevelNotificationActive(1);
    LevelBehaviour* main = StartAt(4);  // no trivia popup comes over it
    ASSERT_TRUE(main);
    const PelliquinStudio::Scripts::SpecialLevelButton* badge = hub->InAppNotificationManager->_specialLevelButton.Get();
    ASSERT_TRUE(badge) << "the badge manager holds the HUD's button";
    EXPECT_EQ(badge->gameObject(), SpecialLevelButton());
    EXPECT_FALSE(badge->NotificationImage()->gameObject()->activeSelf()) << "every chapter is open: no badge";
    SpecialLevelPanel* list = hub->UIManager->SpecialLevelPanel.Get();
    list->_scrollView->content->sizeDelta.y = 3000;  // taller than the view, so it can move
    // Scrolled to the bottom, 0, first. Finding the view at 1, the top, afterwards then proves
    // that opening the list moved it.
    list->_scrollView->SetVerticalNormalizedPosition(0);
    Tap(Centre(Hud()->_specialLevelButton.Get()));
    // The tap needs a frame to be handled before its effect can be read. The other taps in this
    // test are followed by a frame or by a wait for the same reason.
    Frames(1);
    ASSERT_TRUE(ChapterListOpen());
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "the level takes no press under the list";
    EXPECT_FLOAT_EQ(list->_scrollView->verticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(PlayerData::IsSpecialLevelNotificationActive(), 0) << "the badge hears the list open";

    SpecialLevelPanelElement* top = nullptr;
    // The cards are laid out in sibling order, so the one with the lowest sibling index is the top
    // card, wherever it stands in the panel's own array.
    for (const auto& card : list->_specialLevelPanelElements)
        if (!top || card->transform()->GetSiblingIndex() < top->transform()->GetSiblingIndex()) top = card.Get();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->Id(), 0) << "the one chapter left";
    Tap(Centre(top));
    world->StepUntil([&] { return Placed() && Placed() != main; }, 10 * 120, Frame());
    LevelBehaviour* special = Placed();
    ASSERT_NE(special, main);
    EXPECT_EQ(Levels()->PlacedLevelType(), LevelType::SpecialLevel);
    EXPECT_FALSE(InputController::IsInputDeactivated());
    EXPECT_FALSE(ChapterListOpen());

    InGamePanel* hud = Hud();
    ASSERT_TRUE(hud->_specialLevelBackButton->gameObject()->activeInHierarchy());
    Tap(Centre(hud->_specialLevelBackButton.Get()));
    Frames(1);
    EXPECT_TRUE(ChapterListOpen()) << "back to the chapters";
    // The list is closed by a direct call to uncover the HUD again. That must also release the
    // input lock, and the tap on the HUD's close button comes after it.
    list->HidePanel();
    EXPECT_FALSE(InputController::IsInputDeactivated());

    Engine::Button* close = hud->CloseSpecialLevelButton();
    ASSERT_TRUE(close->gameObject()->activeInHierarchy());
    Tap(Centre(close));
    // Waits for a level other than the special one, not for the earlier main level to return:
    // going back places a level anew.
    world->StepUntil([&] { return Placed() && Placed() != special; }, 10 * 120, Frame());
    ASSERT_NE(Placed(), special);
    EXPECT_EQ(Levels()->PlacedLevelType(), LevelType::NormalLevel);
    EXPECT_FALSE(close->gameObject()->activeInHierarchy());
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(StarBarShown());
    EXPECT_TRUE(SpecialLevelButton()->activeInHierarchy()) << "the chapter is still to be finished";
}

TEST_F(HudFixture, PastLevelHundredTheBarIsHiddenFromTheStartOfTheScene) {
    // 150 lies past the last level with a bar, 100. The scene is built without placing a level, so
    // the HUD has to hide the bar from the saved level number alone.
    PlayerData::CurrentLevelId(150);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    EXPECT_FALSE(BarShown()) << "before any level is placed";
}

// The level title in each shipped language: "LEVEL" and the number, the number first for the
// right-to-left languages, the hard level's own title, each in its language's font.
struct TitleCase {
    std::string name;
    std::string language;
    bool hard;
    std::string expected;  // before right-to-left shaping of the word
    bool numberFirst;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }
};

class HudTitleTest : public HudFixture, public testing::WithParamInterface<TitleCase> {};

TEST_P(HudTitleTest, NamesTheLevelInTheActiveLanguage) {
    const TitleCase& c = GetParam();
    // The main case shows its number, 7, in the title. The hard case starts from main level 21 and
    // its title carries no number.
    ASSERT_TRUE(StartAt(c.hard ? 21 : 7));
    if (c.hard) {
        ASSERT_TRUE(StartHardLevel());
    }
    // The language changes with the level already placed, so the test goes through the retitling
    // of a running level and not through a level start.
    hub->LocalizationManager->ChangeLanguage(c.language);
    ASSERT_EQ(LocalizationManager::GetActiveLanguageCode(), c.language);
    const bool rightToLeft = PelliquinStudio::Tools::Utilities::IsRightToLeft(c.language);
    const std::string word = rightToLeft ? PelliquinStudio::Tools::Utilities::ShapeRightToLeft(c.expected) : c.expected;
    // For main level 7 Turkish gives "Seviye 7", while Hebrew and Arabic put "7 " before the
    // shaped word. A hard title is the word alone, which is why numberFirst plays no part in the
    // hard cases.
    const std::string title = c.hard ? word : c.numberFirst ? "7 " + word : word + " 7";
    EXPECT_EQ(Hud()->_levelText->text, title);
    EXPECT_EQ(Hud()->_levelText->font, hub->FontFor(c.language));
    const std::string prompt = hub->LocalizationManager->LocalizedText("LV_1");
    EXPECT_EQ(Hud()->_promptText->text,
              rightToLeft ? PelliquinStudio::Tools::Utilities::ShapeRightToLeft(prompt) : prompt);
    // Guards the comparison above: a missing text would make both sides empty and let them match.
    EXPECT_FALSE(prompt.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, HudTitleTest,
                         testing::Values(TitleCase{"English", "en", false, "Level", false},
                                         TitleCase{"TurkishInItsOwnWords", "tr", false, "Seviye", false},
                                         TitleCase{"HebrewNumberFirst", "he", false, "שלב", true},
                                         TitleCase{"ArabicNumberFirst", "ar", false, "المستوى", true},
                                         TitleCase{"ThaiInTheThaiFont", "th", false, "ด่าน", false},
                                         TitleCase{"EnglishHardLevel", "en", true, "Hard Level", false},
                                         TitleCase{"ArabicHardLevelShaped", "ar", true, "مستوى صعب", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HudFixture, ALanguageChangeRetitlesThePlacedLevelWithOneSubscription) {
    ASSERT_TRUE(StartAt(3));
    ASSERT_EQ(Hud()->_levelText->text, "Level 3");
    // The count is taken once the level is running. If ChangeTextLanguage subscribed anew at each
    // call, the three calls below would raise it by three, and a single language change would then
    // retitle the level several times.
    const size_t listeners = hub->LocalizationManager->OnLanguageChanged.Count();
    for (int i = 0; i < 3; ++i) Hud()->ChangeTextLanguage();
    EXPECT_EQ(hub->LocalizationManager->OnLanguageChanged.Count(), listeners);
    hub->LocalizationManager->ChangeLanguage("tr");
    EXPECT_EQ(Hud()->_levelText->text, "Seviye 3");
    // Turkish stays with the game font and Thai switches to its own, so the font has to be set
    // again on each change along with the text.
    EXPECT_EQ(Hud()->_levelText->font, hub->GameFont);
    hub->LocalizationManager->ChangeLanguage("th");
    EXPECT_EQ(Hud()->_levelText->font, hub->ThaiFont);
}

TEST_F(HudFixture, WithoutALiveLevelTheViewAndLanguageUpdatesLeaveTheHudAsItIs) {
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    ASSERT_FALSE(Placed()) << "the loading bar has not started the game yet";
    InGamePanel* hud = Hud();
    const size_t listeners = hub->LocalizationManager->OnLanguageChanged.Count();
    // Marker values that no update would produce here: a title no language has, and a fill of 0.4
    // where a first level starts at 0. If either is gone afterwards, the HUD wrote to itself
    // without a level.
    hud->_levelText->text = "as authored";
    hud->_progressBarFillingImage->fillAmount = 0.4f;
    hub->LocalizationManager->ChangeLanguage("he");
    hud->PopulateView();
    Holder()->PopulateView();
    EXPECT_EQ(hud->_levelText->text, "as authored");
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_EQ(hub->LocalizationManager->OnLanguageChanged.Count(), listeners) << "still listening for a later level";

    // A placed level that went away is no level either.
    world->StepUntil([this] { return Placed() != nullptr; }, 600, Frame());
    ASSERT_TRUE(Placed());
    const std::string title = hud->_levelText->text;
    EXPECT_NE(title, "as authored");
    // The frame after it lets the destruction take effect, so the HUD meets a level that existed
    // and is gone, not one that was never there.
    Engine::Destroy(Placed()->gameObject());
    Frames(1);
    hud->_progressBarFillingImage->fillAmount = 0.4f;
    // The title was written in Hebrew, so a HUD that still believed in the level would turn it
    // into English here and fail the comparison below.
    hub->LocalizationManager->ChangeLanguage("en");
    hud->PopulateView();
    EXPECT_EQ(hud->_levelText->text, title);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
}

TEST_F(HudFixture, TheHintButtonAsksTheLevelAndShowsAgainAfterEachSuccess) {
    ASSERT_TRUE(StartAt(4));  // the fixture's tap level: one real tap and a decoy
    LevelBehaviour* level = Placed();
    ASSERT_TRUE(HintButtonShown()) << "every level start shows it";
    EXPECT_FALSE(Hud()->_hintButtonRewardedIcon->gameObject()->activeSelf()) << "hints are unlimited";
    EXPECT_FALSE(Hud()->_hintButtonExistHintIcon->gameObject()->activeSelf());
    // The centre is measured while the button is shown, as the granted hint hides it.
    const Engine::Vector2 at = Hud()->_hintButton->GetComponent<Engine::RectTransform>()->ScreenRect().center();
    Tap(at);
    Frames(1);
    EXPECT_TRUE(level->IsHintUsed()) << "the press reached the level";
    EXPECT_TRUE(level->HintBehaviour()->IsPointerShown());
    EXPECT_FALSE(HintButtonShown()) << "the granted hint hides it";
    // Called directly in place of a mechanic's success, to bring the button back before the level
    // is solved.
    Hud()->ActivateHintButtons();
    ASSERT_TRUE(HintButtonShown());
    Solve();
    EXPECT_FALSE(HintButtonShown()) << "the level end hides it";
    // Reads the holder's own flag. The check before it would pass with either the button or its
    // holder hidden, so this one settles that the holder itself was switched off.
    EXPECT_FALSE(Hud()->_hintButtonParent->activeSelf()) << "the completed mechanics hide its holder";
}

// The settings as a player reaches them: the HUD's button opens them over the level with its
// input locked, a second press closes them, and so does the settings' own close button.
TEST_F(HudFixture, TheSettingsButtonOpensAndClosesTheSettingsAndTheirCloseButtonClosesThem) {
    ASSERT_TRUE(StartAt(4));
    InGamePanel* hud = Hud();
    UIManager* ui = GameManager::Instance()->UIManager.Get();
    ASSERT_TRUE(ui && ui->settingsPanel);
    Engine::GameObject* settings = ui->settingsPanel->gameObject();
    const auto centre = [](Engine::Component* c) { return c->GetComponent<Engine::RectTransform>()->ScreenRect().center(); };
    ASSERT_TRUE(hud->_settingsButton->gameObject()->activeInHierarchy()) << "the button is on the HUD";
    Tap(centre(hud->_settingsButton.Get()));
    Frames(1);
    EXPECT_TRUE(settings->activeInHierarchy());
    EXPECT_TRUE(hud->IsSettingsOpen());
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "the level takes no press under the settings";
    // OpenSettings works as a toggle: with the settings open it closes them and gives the input
    // back to the level. The tap after these checks therefore opens them again for the close
    // button's turn.
    hud->OpenSettings();  // the button again
    EXPECT_FALSE(settings->activeInHierarchy());
    EXPECT_FALSE(hud->IsSettingsOpen());
    EXPECT_FALSE(InputController::IsInputDeactivated());
    Tap(centre(hud->_settingsButton.Get()));
    Frames(1);
    ASSERT_TRUE(settings->activeInHierarchy());
    Engine::Button* close = nullptr;
    // The close button is found by its object's name among the active children, so one that is not
    // shown to the player would not count.
    for (Engine::Button* button : settings->GetComponentsInChildren<Engine::Button>(false))
        if (button->gameObject()->name == "CloseButton") close = button;
    ASSERT_TRUE(close);
    Tap(centre(close));
    Frames(1);
    EXPECT_FALSE(settings->activeInHierarchy()) << "the close button closes them";
    EXPECT_FALSE(hud->IsSettingsOpen());
    EXPECT_FALSE(InputController::IsInputDeactivated());
}

TEST_F(HudFixture, ALevelWithoutAPointerOrATargetIgnoresTheHintButton) {
    ASSERT_TRUE(StartAt(4));
    LevelBehaviour* level = Placed();
    // The reference to the pointer is emptied on a level that is already running. The press must
    // then do nothing at all: the level does not count a hint as used, and the button stays for
    // another try.
    level->_hintBehaviour = {};
    Hud()->HintButtonClicked();
    EXPECT_FALSE(level->IsHintUsed());
    EXPECT_TRUE(HintButtonShown());
}

TEST_F(HudFixture, TheMechanicBarLightsTheKindOfThePlacedLevel) {
    ASSERT_TRUE(StartAt(2));
    std::vector<MechanicType> lit;
    // The whole list is compared, so a second light left on would fail the test just as a missing
    // Tap light would.
    for (const auto& light : Holder()->_mechanicBar->_mechanicBarLights)
        if (light->gameObject()->activeSelf()) lit.push_back(light->MechanicType());
    EXPECT_EQ(lit, std::vector<MechanicType>{MechanicType::Tap});
}

// Which lights of a bar show for a level's kind of mechanic.
struct LightCase {
    std::string name;
    MechanicType level;
    std::vector<bool> shown;  // tap light, find-difference light (alternative hidden object), drag light
    friend void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }
};

class MechanicBarTest : public GameTesting::GameFixture, public testing::WithParamInterface<LightCase> {};

TEST_P(MechanicBarTest, ALightShowsWhenItsKindOrItsAlternativeMatches) {
    auto* bar = Engine::GameObject::Create("Bar")->AddComponent<MechanicBar>();
    // Creates a light under the bar and registers it there. The bar goes through its registered
    // list, so the light has to be added to that list as well as to the object tree.
    auto add = [&](MechanicType type, MechanicType alternative) {
        auto* light = Engine::GameObject::Create("Light", bar->gameObject())->AddComponent<MechanicBarLight>();
        light->_mechanicType = type;
        light->_alternativeMechanicType = alternative;
        bar->_mechanicBarLights.emplace_back(light);
        return light;
    };
    // A braced list is evaluated from left to right, so the lights are created in the order in
    // which the shown flags of a case are written.
    std::vector<MechanicBarLight*> lights{add(MechanicType::Tap, MechanicType::None),
                                          add(MechanicType::FindDifference, MechanicType::HiddenObject),
                                          add(MechanicType::Drag, MechanicType::None)};
    bar->_mechanicBarLights.emplace_back();  // a light the bar lost
    // The list now ends with an empty reference, so the bar has to skip it rather than reach
    // through it.
    bar->PrepareMechanicBar(GetParam().level);
    std::vector<bool> shown;
    for (auto* light : lights) shown.push_back(light->gameObject()->activeSelf());
    EXPECT_EQ(shown, GetParam().shown);
}

// The None case matters because the tap and drag lights have None as their alternative. Comparing
// kinds alone would match None with None and light both, while the expected result is that no
// light shows.
INSTANTIATE_TEST_SUITE_P(Kinds, MechanicBarTest,
                         testing::Values(LightCase{"Tap", MechanicType::Tap, {true, false, false}},
                                         LightCase{"FindDifference", MechanicType::FindDifference, {false, true, false}},
                                         LightCase{"HiddenObjectByTheAlternative", MechanicType::HiddenObject, {false, true, false}},
                                         LightCase{"EraseHasNoLight", MechanicType::Erase, {false, false, false}},
                                         LightCase{"NoneLightsNothing", MechanicType::None, {false, false, false}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HudFixture, AMechanicBarLightTogglesItsSprite) {
    auto* light = Engine::GameObject::Create("Light")->AddComponent<MechanicBarLight>();
    auto* sprite = Engine::GameObject::Create("Sprite", light->gameObject())->AddComponent<Engine::SpriteRenderer>();
    light->_lightSpriteRenderer = Engine::Ref<Engine::SpriteRenderer>(sprite);
    // The toggle acts on the object of the sprite renderer, so that child's own flag is what gets
    // checked, not the light's object.
    light->ToggleLightSprite(false);
    EXPECT_FALSE(sprite->gameObject()->activeSelf());
    light->ToggleLightSprite(true);
    EXPECT_TRUE(sprite->gameObject()->activeSelf());
}

TEST_F(HudFixture, TheStarPanelSortsOnItsOwnFromItsFirstFrame) {
    auto* object = Engine::GameObject::Create("Stars");
    auto* canvas = object->AddComponent<Engine::Canvas>();
    object->AddComponent<StarPanel>();
    EXPECT_FALSE(canvas->overrideSorting);
    // The canvas does not sort on its own when the panel is added; the panel's first frame turns
    // it on, so code that runs before that frame still sees the old setting.
    Frames(1);
    EXPECT_TRUE(canvas->overrideSorting);
}

TEST_F(HudFixture, TheSpecialAndNormalPanelsSwapAndADecisionLevelHidesTheNormalHud) {
    ASSERT_TRUE(StartAt(5));
    InGamePanel* hud = Hud();
    EXPECT_TRUE(hud->_normalLevelUIContainer->activeSelf()) << "a main-series start shows the normal HUD";
    EXPECT_FALSE(hud->_specialLevelUIContainer->activeSelf());
    hud->SetSpecialAndNormalLevelPanels(true);
    EXPECT_FALSE(hud->_normalLevelUIContainer->activeSelf());
    EXPECT_TRUE(hud->_specialLevelUIContainer->activeSelf());
    // Back to the normal panels first, so that the normal container is shown again and the hiding
    // checked below is the work of the next call.
    hud->SetSpecialAndNormalLevelPanels(false);
    hud->SetPanelForAnimalLevel(false);
    // The own flag of each part is read, since activeInHierarchy would also be false for a part
    // that merely sits under a hidden parent.
    for (Engine::GameObject* part : {hud->_normalLevelUIContainer.Get(), hud->_progressBar.Get(), hud->_levelText->gameObject(),
                                     hud->_promptText->gameObject(), hud->_hintButton->gameObject(), hud->_triviaButton.Get()})
        EXPECT_FALSE(part->activeSelf()) << part->name;
    // The same call with true brings the parts back. The hint button is checked through the
    // hierarchy this time, which needs its parents shown as well.
    hud->SetPanelForAnimalLevel(true);
    EXPECT_TRUE(hud->_progressBar->activeSelf());
    EXPECT_TRUE(HintButtonShown());
}

TEST_F(HudFixture, TheHudsTriviaButtonOpensTheTriviaList) {
    ASSERT_TRUE(StartAt(5));
    auto* trivia = Hud()->_triviaButton->GetComponent<PelliquinStudio::TriviaQuizSystem::TriviaQuizPanelButton>();
    ASSERT_TRUE(trivia) << "the HUD holds the trivia button";
    // A hidden button could not take the tap, so its visibility is asserted first and a failure
    // here is told apart from a tap that did nothing.
    ASSERT_TRUE(trivia->image->gameObject()->activeInHierarchy()) << "past the mode's first level";
    Tap(Centre(trivia->panelAppearButton.Get()));
    Frames(1);
    EXPECT_TRUE(hub->UIManager->triviaQuizContentPanel->isPanelShown);
    EXPECT_TRUE(InputController::IsInputDeactivated());
}

// The trivia popup of a popup level opens on the HUD, over its buttons, and takes the press on
// its continue.
TEST_F(HudFixture, TheTriviaPopupOpensOnTheHudAndTakesItsPresses) {
    ASSERT_TRUE(StartAt(3));
    auto* trivia = hub->TriviaQuizManager.Get();
    // The popup does not exist right after the level start, so the test waits for it, capped at
    // 600, and asserts on it afterwards.
    world->StepUntil([&] { return trivia->Popup() != nullptr; }, 5 * 120, Frame());
    auto* popup = trivia->Popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->transform()->parent(), Hud()->transform());
    // Gives the popup a second to appear before its button is located on the screen.
    PlayFast(1);
    const Engine::Vector2 at = Centre(popup->continueButton.Get());
    const auto hits = Engine::EventSystem::current()->RaycastAll(at);
    ASSERT_FALSE(hits.empty());
    // The first hit is the topmost graphic. It may be a child of the button, such as its label, so
    // the button is looked for upward from what was hit.
    EXPECT_EQ(hits.front().gameObject.Get()->GetComponentInParent<Engine::Button>(), popup->continueButton.Get());
    const auto hudHits = Engine::EventSystem::current()->RaycastAll(Centre(Hud()->_specialLevelButton.Get()));
    ASSERT_FALSE(hudHits.empty());
    EXPECT_NE(hudHits.front().gameObject.Get(), SpecialLevelButton()) << "the popup covers the HUD's buttons";
}

// The HUD sits over the play area, in front of the levels' buttons: only its own buttons take
// presses, and none of them lies over a piece of a shipped level, so every press on a piece
// reaches the piece.
TEST_F(HudFixture, NoneOfTheHudsPressableGraphicsCoversAPieceOfAShippedLevel) {
    // Switches from the fixture levels to the shipped assets before the scene is built, because
    // the pieces of the real levels are what must stay free.
    Engine::Resources::SetRoot(TestSupport::SourcePath("assets"));
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    std::vector<std::pair<std::string, Engine::Rect>> pressable;
    for (UIPanel* panel : std::vector<UIPanel*>{Hud(), Holder()})
        for (Engine::Graphic* graphic : panel->GetComponentsInChildren<Engine::Graphic>(true)) {
            // Graphics that are hidden now are collected too, since they may be shown during play.
            // Those that are no raycast target let presses through and may lie over a piece.
            if (!graphic->raycastTarget) continue;
            EXPECT_TRUE(graphic->GetComponentInParent<Engine::Button>())
                << graphic->gameObject()->name << " takes presses without being a button";
            if (auto* rect = graphic->GetComponent<Engine::RectTransform>())
                pressable.emplace_back(graphic->gameObject()->name, rect->ScreenRect());
        }
    // Without a single rectangle the overlap checks below would pass without comparing anything.
    ASSERT_FALSE(pressable.empty());
    const auto catalog = nlohmann::json::parse(Text("assets/Addressables/catalog.json"));
    int pieces = 0;
    // The catalog maps an address to a path without its ending. Each prefab is read straight from
    // the source tree and set up in the scene alone, and a failure names the address and the
    // parser's message.
    for (const auto& [address, path] : catalog.items()) {
        std::string error;
        auto prefab = Engine::Prefab::FromText(Text("assets/Addressables/" + path.get<std::string>() + ".prefab.json"), address, &error);
        ASSERT_TRUE(prefab && prefab->Root()) << address << ": " << error;
        Engine::GameObject* level = prefab->Instantiate();
        for (Engine::Button* button : level->GetComponentsInChildren<Engine::Button>(true)) {
            const Engine::Rect piece = button->GetComponent<Engine::RectTransform>()->ScreenRect();
            ++pieces;
            for (const auto& [name, rect] : pressable)
                EXPECT_FALSE(rect.Overlaps(piece)) << name << " covers " << button->gameObject()->name << " of " << address;
        }
        // Each level is removed, and a frame passes, before the next one is set up, so the levels
        // do not pile up in the scene.
        Engine::Destroy(level);
        Frames(1);
    }
    // Guards against a run that found hardly any buttons and so proved nothing.
    EXPECT_GT(pieces, 12);
}

// Every HUD button is what a press at its centre reaches with all of them shown at once, the star
// bar and the diamond counter too: nothing of the game scene lies over it.
TEST_F(HudFixture, EachHudButtonShownTakesThePressAtItsCentre) {
    ASSERT_TRUE(StartAt(2));
    InGamePanel* hud = Hud();
    std::vector<Engine::Button*> buttons = hud->GetComponentsInChildren<Engine::Button>(true);
    ASSERT_GE(buttons.size(), 5u);
    // Switches on the button and each ancestor up to the root, because one inactive parent would
    // be enough to keep it from taking presses. This shows states together that play would not,
    // the normal and the special controls for instance, so overlaps between them come to light.
    for (Engine::Button* button : buttons)
        for (Engine::Transform* at = button->transform(); at; at = at->parent()) at->gameObject()->SetActive(true);
    hud->_specialLevelProgressBar->gameObject()->SetActive(true);
    hub->UIManager->diamondPanel->ShowPanel();
    for (Engine::Button* button : buttons) {
        const Engine::Vector2 centre = button->GetComponent<Engine::RectTransform>()->ScreenRect().center();
        const auto hits = Engine::EventSystem::current()->RaycastAll(centre);
        ASSERT_FALSE(hits.empty()) << button->gameObject()->name;
        // The button is sought upward from the topmost hit, so a label or icon of the same button
        // counts as the button, while a graphic of something else fails and is named.
        EXPECT_EQ(hits.front().gameObject.Get()->GetComponentInParent<Engine::Button>(), button)
            << hits.front().gameObject.Get()->name << " lies over " << button->gameObject()->name;
    }
}

// The diamond counter, once something shows it, sits clear of every part of the HUD, each shown.
TEST_F(HudFixture, TheDiamondCounterLiesClearOfEveryPartOfTheHud) {
    ASSERT_TRUE(StartAt(2));
    InGamePanel* hud = Hud();
    // Shows each object of the HUD, inactive ones included, so the counter is measured against the
    // fullest HUD there can be.
    for (Engine::Transform* part : hud->GetComponentsInChildren<Engine::Transform>(true)) part->gameObject()->SetActive(true);
    DiamondPanel* diamonds = hub->UIManager->diamondPanel.Get();
    diamonds->ShowPanel();
    // The counter's area is taken from the icon's parent, which holds more than the icon's own
    // rectangle.
    const Engine::Rect counter = diamonds->Icon->transform()->parent()->GetComponent<Engine::RectTransform>()->ScreenRect();
    int parts = 0;
    for (Engine::Graphic* graphic : hud->GetComponentsInChildren<Engine::Graphic>(true)) {
        const auto* rect = graphic->GetComponent<Engine::RectTransform>();
        // The HUD's root object is the container of the parts and not a part itself, so its own
        // graphic is left out of the comparison.
        if (!rect || graphic->gameObject() == hud->gameObject()) continue;
        ++parts;
        EXPECT_FALSE(rect->ScreenRect().Overlaps(counter)) << graphic->gameObject()->name << " lies under the diamond counter";
    }
    EXPECT_GT(parts, 10);
}

// The shipped game as `pelliquin --fast` boots it: the first level comes up under its HUD.
class HudBootTest : public GameTesting::GameFixture {};

TEST_F(HudBootTest, TheBootedGameShowsTheHudOverTheFirstLevel) {
    ASSERT_TRUE(BootGame().Ok());
    // The first level appears after the start-up and loading steps, so the test steps until it is
    // placed, capped at 120 * 60 = 7200.
    ASSERT_TRUE(StepFastUntil([] { return LevelManager::PlacedLevel(GameManager::Instance()) != nullptr; }, 120 * 60));
    GameManager* hub = GameManager::Instance();
    InGamePanel* hud = InGamePanel::Of(hub);
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud->_levelText->text, "Level 1");
    EXPECT_EQ(hud->_promptText->text, hub->LocalizationManager->LocalizedText("LV_1"));
    // Level 1 is the first of its group of ten: (1 - 1) % 10 = 0 tenths.
    EXPECT_FLOAT_EQ(hud->_progressBarFillingImage->fillAmount, 0.0f);
    EXPECT_FALSE(hud->_hintButton->gameObject()->activeSelf()) << "the first level shows its own hint";
    EXPECT_TRUE(hud->_specialLevelButton->gameObject()->activeInHierarchy()) << "every chapter is still to be played";
    EXPECT_FALSE(hud->_specialLevelProgressBar->gameObject()->activeInHierarchy());
    std::vector<MechanicType> lit;
    // Read through the hierarchy, so the Tap light counts as lit only if the mechanic bar around
    // it is shown as well.
    for (const auto& light : hub->UIManager->hudPanel->_mechanicBar->_mechanicBarLights)
        if (light->gameObject()->activeInHierarchy()) lit.push_back(light->MechanicType());
    EXPECT_EQ(lit, std::vector<MechanicType>{MechanicType::Tap});
}

}  // namespace
