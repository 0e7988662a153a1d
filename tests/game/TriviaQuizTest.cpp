/*
 * Plays the trivia mode through the real game scene: reading the chapter list, picking the active
 * card, showing the popup and list, answering questions, and winning or failing a chapter. Build
 * writes the chapter list into the shared config and then creates the scene, so the player's level
 * is set after it and before a panel opens or a signal is sent. StartChapter and Answer press the
 * same buttons and toggles a player would. Results are read from the live objects, the saved text
 * in PlayerPrefs, and a journal of analytics events. Waits are checked by stopping the clock
 * shortly before and after they end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Card/TriviaQuizCardController.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/ToggleColorChanger.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizFailPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPanelButton.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPopup.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizWinPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"
#include "game/Scripts/UI/ImprovedScrollView.h"
#include "platform/os/Haptics.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "tests/game/GameFixture.h"
#include "tests/publisher/ads/RecordingAnalytics.h"

namespace {

using namespace PelliquinStudio::TriviaQuizSystem;
using PelliquinStudio::Scripts::GameManager;
using PelliquinStudio::Scripts::Data::PlayerData;

// Three shipped chapters, open from levels 10, 30 and 50, offered at levels 12, 31 and 51.
constexpr const char* kThreeChapters =
    R"([{"dataID":"shapes","levelTargetToUnlock":10,"popupTargetLevel":12},)"
    R"({"dataID":"colours","levelTargetToUnlock":30,"popupTargetLevel":31},)"
    R"({"dataID":"counting","levelTargetToUnlock":50,"popupTargetLevel":51}])";

// The shipped game scene with its trivia objects, the shipped chapters, and a recording analytics back end.
class TriviaTest : public GameTesting::GameFixture {
protected:
    // The expected texts are English, so the language is fixed here. The recording service is
    // registered before a scene exists, so that the first event of a chapter already reaches the
    // journal.
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
        OrvendellGames::QuintrelModule::Quintrel::RegisterService(std::make_shared<AdsTesting::RecordingFirebase>(journal));
    }
    // The scene with the level list and first level set before the manager reads them.
    void Build(const std::string& levelList = kThreeChapters, int levelIndexToUnlock = 1) {
        // A failed ASSERT leaves only this function, not the test that called it.
        auto config = Engine::Resources::LoadConfig<TriviaQuizLevelConfig>();
        ASSERT_TRUE(config);
        config->levelDataString = levelList;
        config->levelIndexToUnlock = levelIndexToUnlock;
        hub = BuildGameScene();
        ASSERT_TRUE(hub);
        ASSERT_TRUE(Trivia());
    }
    TriviaQuizManager* Trivia() const { return hub->TriviaQuizManager.Get(); }
    TriviaQuizContentPanel* List() const { return hub->UIManager.Get()->triviaQuizContentPanel.Get(); }
    // An object marked for destruction can still be found until it is really removed. Leaving
    // those out lets a test count right after a close or a rebuild.
    template <class T>
    static std::vector<T*> Live() {
        std::vector<T*> out;
        for (T* t : Engine::World::Get().FindObjectsOfType<T>())
            if (!t->gameObject()->IsDestroyPending()) out.push_back(t);
        return out;
    }
    // Null for none and also for several, so asserting the result catches a duplicate as well as a
    // missing object.
    template <class T>
    static T* One() {
        auto all = Live<T>();
        return all.size() == 1 ? all[0] : nullptr;
    }
    // The raw stored text, so tests compare the exact document and not just its parsed content.
    static std::string SavedDocument() { return Engine::PlayerPrefs::GetString(TriviaQuizManager::TriviaDataSaveKey, ""); }
    // The trivia events sent, leaving out the level road's own (a placed level sends its start).
    std::vector<std::string> SentEvents() const {
        // An entry such as Firebase:Chapter1_Started is kept because its event name begins with
        // Chapter right after the service's colon.
        std::vector<std::string> names;
        for (const auto& call : journal.Calls)
            if (call.What.find(":Chapter") != std::string::npos) names.push_back(call.What);
        return names;
    }
    // Opens the list and presses the card of the chapter; the first page is on screen a frame later.
    TriviaQuizCardController* StartChapter(size_t index) {
        // The list has to be opened first, since that is what creates the cards; any cards held
        // from before are replaced. An index past the last card gives null. A locked card is
        // returned too, so a caller has to check CurrentPage before using it.
        List()->ShowPanel();
        auto cards = Trivia()->CreatedCards();
        if (index >= cards.size()) return nullptr;
        cards[index]->clickButton.Get()->onClick.Invoke();
        Step(kFrame);
        Step(kFrame);
        return cards[index];
    }
    // Touches the page's right or a wrong answer.
    static void Answer(TriviaQuizPage* page, bool right) {
        // Picks the first visible toggle of the wanted kind and stops there, as a page takes one
        // answer. Hidden toggles are skipped because a question may have fewer answers than the
        // page has toggles. The function returns void, which the fatal assertions require.
        ASSERT_TRUE(page);
        for (const auto& toggle : page->quizToggles) {
            TriviaQuizToggle* t = toggle.Get();
            if (t && t->gameObject()->activeSelf() && t->CorrectToggle() == right) {
                t->SetIsOn(true);
                return;
            }
        }
        FAIL() << "no such answer";
    }

    GameManager* hub = nullptr;
    // Filled by the recording service and read by SentEvents. It is not cleared between steps, so
    // a test sees every event since its start.
    AdsTesting::Journal journal;
};

// ---- the level list and the save document

struct ListCase {
    std::string name;
    std::string text;
    size_t chapters;
    // Separates a list that is validly empty from text that could not be read; both give zero
    // chapters.
    bool warned;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class LevelListTest : public TriviaTest, public testing::WithParamInterface<ListCase> {};

TEST_P(LevelListTest, ReadsAsChaptersOrAsNoneWithAWarning) {
    // A config on the stack is enough here, as reading the list needs no scene. An entry without
    // members still counts as a chapter and unknown members are ignored, so the second case gives
    // 2. A number given as text makes the list read as none, with a warning.
    TriviaQuizLevelConfig config;
    config.levelDataString = GetParam().text;
    EXPECT_EQ(config.LevelData().size(), GetParam().chapters);
    EXPECT_EQ(Engine::Log::Contains("read as no chapters", Engine::LogType::Warning), GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LevelListTest,
    testing::Values(ListCase{"ThreeEntries", kThreeChapters, 3, false},
                    ListCase{"UnknownAndMissingMembers", R"([{"dataID":"a","extra":1},{}])", 2, false},
                    ListCase{"EmptyList", "[]", 0, false}, ListCase{"Null", "null", 0, false},
                    ListCase{"EmptyText", "", 0, true}, ListCase{"Malformed", "[{\"dataID\":", 0, true},
                    ListCase{"AnObjectNotAList", R"({"dataID":"a"})", 0, true},
                    ListCase{"WrongMemberType", R"([{"levelTargetToUnlock":"ten"}])", 0, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(TriviaTest, TheModeIsAvailableFromItsFirstLevelAndNeverWhenSwitchedOff) {
    TriviaQuizLevelConfig config;
    config.levelIndexToUnlock = 20;
    // The first level is included: with 20 set, 19 is closed and 20 is open. A value of -1 closes
    // the mode at any level, where a plain comparison would open it everywhere.
    EXPECT_FALSE(config.IsAvailable(19));
    EXPECT_TRUE(config.IsAvailable(20));
    config.levelIndexToUnlock = -1;
    EXPECT_FALSE(config.IsAvailable(1000));
    TriviaAnswerData answer;
    answer.SetText(2, 3, 1);
    // The text is a localisation key built from the three numbers in the order given.
    EXPECT_EQ(answer.text, "CH2Q3P1");
}

TEST_F(TriviaTest, AStoredDocumentThatCannotBeReadCountsAsNewAndNullMapsAsEmpty) {
    // Stored before the scene is built, because the manager reads its document while starting.
    Engine::PlayerPrefs::SetString(TriviaQuizManager::TriviaDataSaveKey, "{not json");
    Build();
    EXPECT_EQ(Trivia()->SaveData().triviaContentData.Count(), 0u);
    EXPECT_TRUE(Engine::Log::Contains("cannot be read and counts as new", Engine::LogType::Warning));
    Engine::PlayerPrefs::SetString(TriviaQuizManager::TriviaDataSaveKey,
                                   R"({"triviaContentData":null,"triviaIsCompletedData":{"shapes":true}})");
    // Reads the new document into the running manager. The null map becomes an empty one, and the
    // other map of the same document is still taken over.
    Trivia()->GetTriviaQuizSaveData();
    EXPECT_EQ(Trivia()->SaveData().triviaContentData.Count(), 0u);
    EXPECT_TRUE(Trivia()->CheckTriviaIsCompletedByID("shapes"));
    EXPECT_FALSE(Trivia()->CheckTriviaIsCompletedByID("colours"));
}

// ---- the active card

struct ActiveCase {
    std::string name;
    std::string list;
    int level;
    int index;
    // The active card's place in the list from 0 to 1, as index / (count - 1): the second of three
    // gives 1 / 2 = 0.5. A single card would divide by zero and counts as 1, and an empty list
    // gives 0.
    float fraction;
};
void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }

class ActiveCardTest : public TriviaTest, public testing::WithParamInterface<ActiveCase> {};

// The active card is the last one whose unlock level has been reached. Level 35 lies between 30
// and 50 and gives index 1, level 60 gives 2, and level 5 reaches none, so the index stays at 0.
TEST_P(ActiveCardTest, FollowsTheUnlockLevels) {
    Build(GetParam().list);
    PlayerData::CurrentLevelId(GetParam().level);
    Trivia()->FindActiveCardIndex();
    EXPECT_EQ(Trivia()->ActiveCardIndex(), GetParam().index);
    EXPECT_FLOAT_EQ(Trivia()->ActiveCardIndexF(), GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ActiveCardTest,
    testing::Values(ActiveCase{"BetweenSecondAndThird", kThreeChapters, 35, 1, 0.5f},
                    ActiveCase{"PastTheLast", kThreeChapters, 60, 2, 1.0f},
                    ActiveCase{"BeforeTheFirstKeepsTheStart", kThreeChapters, 5, 0, 0.0f},
                    ActiveCase{"OneEntry", R"([{"dataID":"shapes","levelTargetToUnlock":10}])", 12, 0, 1.0f},
                    ActiveCase{"NoEntries", "[]", 12, 0, 0.0f}),
    [](const auto& info) { return info.param.name; });

// ---- the popup

TEST_F(TriviaTest, ThePopupShowsOnceAtItsLevelWithTheUpperCasedTitle) {
    Build();
    PlayerData::CurrentLevelId(12);
    hub->EventManager.Get()->StartLevel();
    // Half a second covers the scale-in, so the frame's scale can be expected at exactly 1.
    Play(0.5);
    TriviaQuizPopup* popup = One<TriviaQuizPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->headerTextHandler.Get()->GetText(), "SHAPES");
    EXPECT_EQ(popup->frameImage.Get()->sprite, Engine::Resources::Load<Engine::Sprite>("Sprites/Trivia/Chapter1"));
    EXPECT_FLOAT_EQ(popup->frameTransform.Get()->localScale().x, 1.0f);
    popup->ClosePopup();
    Step(kFrame);
    // The same level starts again in the same run, and this time no popup may come.
    hub->EventManager.Get()->StartLevel();
    Play(0.5);
    EXPECT_TRUE(Live<TriviaQuizPopup>().empty()) << "once per run";
    PlayerData::CurrentLevelId(13);
    hub->EventManager.Get()->StartLevel();
    Play(0.5);
    EXPECT_TRUE(Live<TriviaQuizPopup>().empty()) << "no chapter offers level 13";
}

TEST_F(TriviaTest, TheHeaderIsUpperCasedByTheActiveLanguagesRules) {
    Build();
    hub->LocalizationManager.Get()->ChangeLanguage("tr");
    PlayerData::CurrentLevelId(12);
    hub->EventManager.Get()->StartLevel();
    Play(0.5);
    TriviaQuizPopup* popup = One<TriviaQuizPopup>();
    ASSERT_TRUE(popup);
    // Turkish turns i into a dotted capital İ, where the English rule would give a plain I.
    // Upper-casing byte by byte would also miss the Ş.
    EXPECT_EQ(popup->headerTextHandler.Get()->GetText(), "ŞEKİLLER");
}

TEST_F(TriviaTest, NoPopupWhileTheModeIsOffOrTheListIsOpen) {
    Build(kThreeChapters, -1);
    PlayerData::CurrentLevelId(12);
    hub->EventManager.Get()->StartLevel();
    Play(0.5);
    EXPECT_TRUE(Live<TriviaQuizPopup>().empty());
    // The mode is switched on in the manager's own config, with the player still at the popup's
    // level. From here on only the open list can hold the popup back.
    Trivia()->triviaQuizLevelConfig->levelIndexToUnlock = 1;
    List()->ShowPanel();
    hub->EventManager.Get()->StartLevel();
    Play(0.5);
    EXPECT_TRUE(Live<TriviaQuizPopup>().empty());
}

TEST_F(TriviaTest, APopupClosedWhileItScalesInRunsNothingOfItsAppearance) {
    Build();
    int appeared = 0;
    Trivia()->OnQuizPopupAppeared.Add([&] { ++appeared; });
    PlayerData::CurrentLevelId(12);
    hub->EventManager.Get()->StartLevel();
    // Two frames are enough for the popup to exist while it is still growing.
    Step(kFrame);
    Step(kFrame);
    TriviaQuizPopup* popup = One<TriviaQuizPopup>();
    ASSERT_TRUE(popup);
    popup->ClosePopup();
    // A second is well past the scale-in, so an animation left running after the close would have
    // reported by now.
    Play(1);
    EXPECT_EQ(appeared, 0);
    // The first chapter has used up its popup for this run, so the comparison takes the second
    // chapter's level.
    PlayerData::CurrentLevelId(31);
    hub->EventManager.Get()->StartLevel();
    Play(1);
    EXPECT_EQ(appeared, 1) << "a popup left to appear says so";
}

// ---- the chapter list and its cards

TEST_F(TriviaTest, TheListShowsOneCardAChapterInItsLookAndShowingItAgainReplacesThem) {
    // Three entries but two cards: the last has an ID that no content carries. With the player at
    // level 20, the first chapter (10) is open and the second (30) is locked.
    Build(R"([{"dataID":"shapes","levelTargetToUnlock":10},{"dataID":"colours","levelTargetToUnlock":30},)"
          R"({"dataID":"nothing-has-this","levelTargetToUnlock":40}])");
    PlayerData::CurrentLevelId(20);
    List()->ShowPanel();
    Step(kFrame);
    auto cards = Trivia()->CreatedCards();
    ASSERT_EQ(cards.size(), 2u) << "a chapter without content has no card";
    EXPECT_FALSE(cards[0]->IsLocked());
    EXPECT_TRUE(cards[1]->IsLocked());
    EXPECT_EQ(cards[1]->visualToChangeList[0].Get()->sprite, Engine::Resources::Load<Engine::Sprite>("Sprites/Trivia/CardLocked"));
    EXPECT_EQ(cards[1]->logoImage.Get()->sprite, Engine::Resources::Load<Engine::Sprite>("Sprites/Trivia/Chapter2Locked"));
    // The unlock line is hidden by its alpha, so the object itself stays active.
    EXPECT_FLOAT_EQ(cards[0]->infoHandler.Get()->canvasGroup.Get()->alpha, 0.0f) << "no unlock line on a playable card";
    EXPECT_FLOAT_EQ(cards[1]->infoHandler.Get()->canvasGroup.Get()->alpha, 1.0f);
    EXPECT_EQ(cards[0]->chapterHandler.Get()->TextHandler()->GetText(), "Chapter 1");
    EXPECT_EQ(cards[1]->infoHandler.Get()->TextHandler()->GetText(), "Unlocks at level 30");
    EXPECT_EQ(cards[0]->titleHandler.Get()->GetText(), "Shapes");
    // Showing an open list builds the cards anew. The frame after it lets the old set go, and the
    // count must be 2 and not 4.
    List()->ShowPanel();
    Step(kFrame);
    EXPECT_EQ(Live<TriviaQuizCardController>().size(), 2u) << "no second set of cards";
    List()->closeButton.Get()->onClick.Invoke();
    Step(kFrame);
    EXPECT_TRUE(Live<TriviaQuizCardController>().empty());
    EXPECT_FALSE(List()->isPanelShown);
}

TEST_F(TriviaTest, TheHudButtonOpensTheListAtThePlayersCardAtOnce) {
    Build(kThreeChapters, 20);
    PlayerData::CurrentLevelId(19);
    Step(kFrame);
    TriviaQuizPanelButton* button = One<TriviaQuizPanelButton>();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->image.Get()->gameObject()->activeSelf());
    PlayerData::CurrentLevelId(35);
    // The button looks at the player's level again when a level is completed, and does so within
    // the signal, with no frame in between.
    hub->EventManager.Get()->LevelCompleted();
    EXPECT_TRUE(button->image.Get()->gameObject()->activeSelf());
    button->ShowPanel();
    EXPECT_TRUE(List()->isPanelShown);
    // Level 35 has passed 30 but not 50, so the second card is the active one.
    EXPECT_EQ(Trivia()->ActiveCardIndex(), 1);
}

TEST_F(TriviaTest, TheListScrollsToThePlayersCardAtOnceFromTheHudAndWithAPulseFromThePopup) {
    Build();
    PlayerData::CurrentLevelId(35);
    Step(kFrame);
    TriviaQuizPanelButton* button = One<TriviaQuizPanelButton>();
    ASSERT_TRUE(button);
    button->ShowPanel();
    auto* view = List()->scrollView.Get();
    // The position runs from 1 at the top to 0 at the bottom, so the middle one of three cards
    // sits at 0.5.
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-3) << "the second of three cards";
    List()->HidePanel();
    PlayerData::CurrentLevelId(31);
    hub->EventManager.Get()->StartLevel();
    Play(0.5);
    TriviaQuizPopup* popup = One<TriviaQuizPopup>();
    ASSERT_TRUE(popup);
    popup->OpenQuizPanel();
    TriviaQuizCardController* card = Trivia()->GetActiveQuizCardController();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->_chapterID, 1);
    // Taken before the pulse begins, as the later checks measure the growth against it.
    const float scale = card->transform()->localScale().x;
    Step(kFrame);
    // The tolerance is wider here because the scroll has already moved for one frame.
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-2) << "from the top";
    Play(0.25);
    EXPECT_GT(view->verticalNormalizedPosition(), 0.55f);
    // The scroll takes half a second and the pulse another half. Halfway through the scroll the
    // view is still above 0.55, and the card does not grow until the scroll has arrived. It is 0.1
    // larger a quarter second into the pulse and back to its size after the next quarter.
    Play(0.25);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-3);
    EXPECT_NEAR(card->transform()->localScale().x, scale, 0.01f) << "the pulse follows the scroll";
    Play(0.25);
    EXPECT_NEAR(card->transform()->localScale().x, scale + 0.1f, 0.02f) << "the pulse at its height";
    Play(0.26);
    EXPECT_NEAR(card->transform()->localScale().x, scale, 1e-3);
}

TEST_F(TriviaTest, APageClosedBeforeItIsAnsweredGoesAndTheChapterStartsAgainFromItsCard) {
    Build();
    // Level 10 is exactly the unlock level of the first chapter, which is enough to open it.
    PlayerData::CurrentLevelId(10);
    TriviaQuizCardController* card = StartChapter(0);
    ASSERT_TRUE(card && card->CurrentPage());
    card->CurrentPage()->closeButton.Get()->onClick.Invoke();
    Step(kFrame);
    EXPECT_FALSE(card->CurrentPage());
    EXPECT_TRUE(Live<TriviaQuizPage>().empty());
    // The same card is pressed again without reopening the list, so the card itself must be ready
    // for a new start. Pages count from 1.
    card->clickButton.Get()->onClick.Invoke();
    Step(kFrame);
    Step(kFrame);
    ASSERT_TRUE(card->CurrentPage());
    EXPECT_EQ(card->CurrentPage()->PageIndex(), 1);
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"Firebase:Chapter1_Started"})) << "started once";
}

TEST_F(TriviaTest, AKeyedTextFollowsTheLanguage) {
    Build();
    List()->ShowPanel();
    auto* title = One<TextHandler>();
    // With several texts alive, One returns null, so the assertion below holds only if the loop
    // found the key.
    for (TextHandler* text : Live<TextHandler>())
        if (text->localizedString == "TRIVIA_LIST_TITLE") title = text;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetText(), "Trivia Quiz");
    hub->LocalizationManager.Get()->ChangeLanguage("tr");
    // The text changes inside the language call, without a frame in between.
    EXPECT_EQ(title->GetText(), "Bilgi Yarışması");
}

TEST_F(TriviaTest, AQuestionWithFewerAnswersHidesTheSpareTogglesAndAChapterWithoutPicturesKeepsTheCardsLogo) {
    // A chapter made by hand: one question, a wrong answer followed by a right one, and no
    // pictures. Its title is the same as the dataID in the list below, which is how an entry finds
    // its content.
    auto content = std::make_shared<TriviaQuizDataAsset>();
    content->title = "short";
    content->localizedTitle = "TRIVIA_CH1_TITLE";
    TriviaQuestionData question;
    question.SetID("short-1");
    for (bool right : {false, true}) {
        TriviaAnswerData answer;
        answer.text = "CH1Q1P1";
        answer.SetAsCorrect(right);
        question.answers.push_back(answer);
    }
    content->triviaQuestionData.push_back(question);
    auto config = Engine::Resources::LoadConfig<TriviaQuizLevelConfig>();
    // Added before the scene is built, so the manager finds the content when the list is shown.
    config->triviaQuizDataAssets.push_back(content);
    Build(R"([{"dataID":"short","levelTargetToUnlock":1}])");
    PlayerData::CurrentLevelId(10);
    List()->ShowPanel();
    ASSERT_EQ(Trivia()->CreatedCards().size(), 1u);
    EXPECT_TRUE(Trivia()->CreatedCards()[0]->logoImage.Get()->sprite) << "the template's picture stays";
    TriviaQuizCardController* card = StartChapter(0);
    ASSERT_TRUE(card && card->CurrentPage());
    int shown = 0;
    // Each active toggle adds 1, so the sum is the number of answers on screen.
    for (const auto& toggle : card->CurrentPage()->quizToggles) shown += toggle.Get()->gameObject()->activeSelf();
    EXPECT_EQ(shown, 2);
    Answer(card->CurrentPage(), true);
    Play(0.5);
    EXPECT_TRUE(card->WinPanel()) << "one question, answered right";
}

TEST_F(TriviaTest, AChapterAnsweredRightIsWonOnceWithItsEventsAndTheExactDocument) {
    Build();
    PlayerData::CurrentLevelId(10);
    PlayerData::IsHapticsEnabled(0);
    TriviaQuizCardController* card = StartChapter(0);
    ASSERT_TRUE(card);
    // Starting a chapter already writes it with 0 answered questions, and it is not yet among the
    // completed ones.
    EXPECT_EQ(SavedDocument(), R"({"triviaContentData":{"shapes":0},"triviaIsCompletedData":{}})");
    for (int question = 1; question <= 3; ++question) {
        TriviaQuizPage* page = card->CurrentPage();
        ASSERT_TRUE(page) << question;
        EXPECT_EQ(page->pageIndicatorHandler.Get()->TextHandler()->GetText(), std::to_string(question) + " / 3");
        Answer(page, true);
        EXPECT_TRUE(page->_checkMarkIcon.Get()->activeSelf());
        for (const auto& t : page->quizToggles) EXPECT_FALSE(t.Get()->interactable) << "one answer a page";
        if (question < 3) {
            // The stops at 1.4 and 1.6 s enclose the wait of 1.5 s before the next question.
            Play(1.4);
            EXPECT_EQ(card->CurrentPage(), page) << "the next question waits 1.5 s";
            Play(0.2);
        }
    }
    EXPECT_TRUE(Platform::Os::Haptics::Played().empty()) << "haptics are off";
    // After the last answer there is no next question to wait for: the win panel comes between
    // 0.25 and 0.35 s.
    Play(0.25);
    EXPECT_FALSE(card->WinPanel());
    Play(0.1);
    ASSERT_TRUE(card->WinPanel());
    Step(kFrame);
    EXPECT_FALSE(card->CurrentPage());
    // The count has reached the number of questions, and the chapter now has its completed flag.
    EXPECT_EQ(SavedDocument(), R"({"triviaContentData":{"shapes":3},"triviaIsCompletedData":{"shapes":true}})");
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"Firebase:Chapter1_Started", "Firebase:Chapter1_Completed"}));
    card->WinPanel()->NoThanks();
    Step(kFrame);
    EXPECT_TRUE(List()->isPanelShown) << "no thanks keeps the list";
    // The list stayed open, so the finished chapter can be played again from the same card.
    card->clickButton.Get()->onClick.Invoke();
    Play(0.1);
    for (int question = 1; question <= 3; ++question) {
        Answer(card->CurrentPage(), true);
        Play(1.6);
    }
    ASSERT_TRUE(card->WinPanel()) << "won again";
    EXPECT_EQ(SentEvents().size(), 2u) << "nothing sent again";
    // The replay must not set the stored 3 back to 0 or drop the flag, and no started or completed
    // event may follow.
    EXPECT_EQ(SavedDocument(), R"({"triviaContentData":{"shapes":3},"triviaIsCompletedData":{"shapes":true}})");
    // Next closes the list and removes its cards, whereas NoThanks above left both.
    card->WinPanel()->Next();
    Step(kFrame);
    EXPECT_FALSE(List()->isPanelShown);
    EXPECT_TRUE(Live<TriviaQuizCardController>().empty());
}

TEST_F(TriviaTest, ALockedChapterOnlySaysTheLevelIsNotEnough) {
    Build();
    PlayerData::CurrentLevelId(20);
    // The second chapter needs level 30. Pressing its card gives no page, and nothing is written
    // to the save.
    TriviaQuizCardController* card = StartChapter(1);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->CurrentPage());
    EXPECT_TRUE(Engine::Log::Contains("Level not enough to start", Engine::LogType::Warning));
    EXPECT_EQ(SavedDocument(), "");
}

// The ads module on the simulated mediation service, a rewarded video loaded at once.
class TriviaVideoTest : public TriviaTest {
protected:
    void SetUp() override {
        TriviaTest::SetUp();
        // The returned settings are kept so that a test can decide how the next video ends.
        settings = StartAdsOnTheSimulatedService();
    }
    // A wrong answer on the second question; the fail panel is up.
    TriviaQuizCardController* FailSecondQuestion() {
        // Builds the scene itself, so a test calls this in place of Build. Failing on the second
        // question and not the first lets a test tell a continued chapter (page 2) from a
        // restarted one (page 1).
        Build();
        PlayerData::CurrentLevelId(10);
        TriviaQuizCardController* card = StartChapter(0);
        if (!card) return nullptr;
        Answer(card->CurrentPage(), true);
        Play(1.6);
        Answer(card->CurrentPage(), false);
        Play(1.4);
        EXPECT_FALSE(card->FailPanel()) << "the fail panel waits 1.5 s";
        Play(0.2);
        EXPECT_TRUE(card->FailPanel());
        return card;
    }
    OrvendellGames::ZelvarModule::DummyMediationServiceConfig* settings = nullptr;
};

TEST_F(TriviaVideoTest, AWatchedVideoShowsTheSameQuestionAgain) {
    TriviaQuizCardController* card = FailSecondQuestion();
    ASSERT_TRUE(card);
    // Set before the button is pressed, because the video runs as a result of that press.
    settings->GiveRewardAfterRewardedVideo = true;
    card->FailPanel()->continueButton.Get()->onClick.Invoke();
    Play(0.1);
    EXPECT_FALSE(card->FailPanel());
    // Waits as long as a change of question takes, so a page that wrongly moved on would show up
    // in the index.
    Play(1.6);
    ASSERT_TRUE(card->CurrentPage());
    EXPECT_EQ(card->CurrentPage()->PageIndex(), 2);
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"Firebase:Chapter1_Started"})) << "no second start";
}

TEST_F(TriviaVideoTest, AVideoNotWatchedToTheEndOrARestartPlaysFromTheFirstQuestion) {
    TriviaQuizCardController* card = FailSecondQuestion();
    ASSERT_TRUE(card);
    // The same button without the reward: the chapter begins again at page 1 instead of returning
    // to page 2.
    settings->GiveRewardAfterRewardedVideo = false;
    card->FailPanel()->continueButton.Get()->onClick.Invoke();
    Play(0.1);
    ASSERT_TRUE(card->CurrentPage());
    EXPECT_EQ(card->CurrentPage()->PageIndex(), 1);
    EXPECT_FALSE(card->FailPanel()) << "removed when the first page is placed";
    // Fails again, now on the first question, to reach the restart button. Neither way back sends
    // a second started event.
    Answer(card->CurrentPage(), false);
    Play(1.6);
    ASSERT_TRUE(card->FailPanel());
    card->FailPanel()->restartButton.Get()->onClick.Invoke();
    Play(0.1);
    EXPECT_EQ(card->CurrentPage()->PageIndex(), 1);
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"Firebase:Chapter1_Started"}));
}

TEST_F(TriviaTest, WithoutAMediationServiceTheFailPanelStaysAndRestartStillWorks) {
    Build();
    PlayerData::CurrentLevelId(10);
    TriviaQuizCardController* card = StartChapter(0);
    ASSERT_TRUE(card);
    Answer(card->CurrentPage(), false);
    Play(1.6);
    ASSERT_TRUE(card->FailPanel());
    // This fixture starts no ads module, so no video can be shown. The panel has to stay, or the
    // player would be left without a way on; Restart needs no video.
    card->FailPanel()->Continue();
    Play(0.5);
    EXPECT_TRUE(card->FailPanel());
    card->FailPanel()->Restart();
    Play(0.1);
    EXPECT_FALSE(card->FailPanel());
    EXPECT_EQ(card->CurrentPage()->PageIndex(), 1);
}

TEST_F(TriviaTest, AWrongAnswerTakesTheWrongColourAndTellsTheCardOnce) {
    Build();
    PlayerData::CurrentLevelId(10);
    TriviaQuizCardController* card = StartChapter(0);
    ASSERT_TRUE(card);
    TriviaQuizPage* page = card->CurrentPage();
    std::vector<bool> heard;
    // Added after the page is on screen and before the answer. A second call would make the list
    // longer than one entry, so comparing it also proves that the card is told once.
    page->OnAnswered.Add([&](bool right) { heard.push_back(right); });
    Answer(page, false);
    // Leaves time for the colour change, which is then compared with a small tolerance.
    Play(0.2);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(page->_checkMarkIcon.Get()->activeSelf());
    for (const auto& toggle : page->quizToggles) {
        TriviaQuizToggle* t = toggle.Get();
        // Only the toggle that was pressed takes the wrong colour, so the others are passed over.
        if (!t->isOn()) continue;
        auto* colours = t->GetComponent<ToggleColorChanger>();
        EXPECT_NEAR(colours->background.Get()->color.r, colours->wrongBgColor.r, 1e-4);
        EXPECT_NEAR(colours->background.Get()->color.g, colours->wrongBgColor.g, 1e-4);
    }
}

}  // namespace
