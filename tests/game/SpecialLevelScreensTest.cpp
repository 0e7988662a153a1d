/*
 * Checks the chapter list, the chapter-finished screen, the star row and the badge button against
 * the shipped game scene and its chapter data. Open builds the scene, marks chapters as completed
 * in the store and fills the list; MakeFinishScreen adds a finished screen to the same scene and
 * needs Open to have run. The tests then change progress, press cards or switch language, and read
 * the result back from the cards. Helper templates read both panels alike, because each keeps its
 * cards in a member of the same name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/media/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/Init.h"
#include "game/Scripts/UI/SpecialLevelButton.h"
#include "game/Scripts/UI/SpecialLevelFinishPanel.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/Scripts/UI/SpecialLevelPanelElement.h"
#include "game/Scripts/UI/SpecialLevelProgressBar.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Ids = std::vector<int>;

class SpecialLevelScreensTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
    }
    // The shipped game scene with the chapters of `completed` finished before it opened.
    void Open(const Ids& completed = {}) {
        hub = BuildGameScene();
        ASSERT_TRUE(hub);
        store = hub->SpecialLevelManager.Get();
        list = hub->UIManager->SpecialLevelPanel.Get();
        ASSERT_TRUE(store && list);
        // Progress is written before the list is filled, because the cards take their order and
        // pictures from the store at that moment. Later changes show up after another
        // PopulateView.
        Complete(completed);
        list->PopulateView();
    }
    void Complete(const Ids& chapters) {
        for (int id : chapters) {
            // The document is a local object and entry refers into it, so it has to live until
            // both calls are done. The chapter id doubles as the position in the list, and at()
            // throws for an id that does not exist.
            auto document = store->GetDataContainer();
            auto& entry = document.newSpecialLevelLoadDatas.at(static_cast<size_t>(id));
            store->ModifyIndexInChapter(entry, 3);
            store->ModifyIsCompleted(entry);
        }
    }
    // The chapter-finished screen the level-end panel holds, made the way it makes it.
    SpecialLevelFinishPanel* MakeFinishScreen() {
        auto* object = Engine::GameObject::Create("SpecialLevelFinishPanel");
        object->AddComponent<Engine::RectTransform>();
        object->AddComponent<Engine::CanvasGroup>();
        auto* screen = object->AddComponent<SpecialLevelFinishPanel>();
        screen->_specialLevelPanelElementTemplate = Engine::Resources::Load<Engine::Prefab>("Prefabs/SpecialLevels/ChapterCard");
        screen->_specialLevelPanelElementsParent =
            Engine::Ref<Engine::RectTransform>(Engine::GameObject::Create("Cards", object)->AddComponent<Engine::RectTransform>());
        auto text = [object](const char* name) {
            return Engine::Ref<Engine::Text>(Engine::GameObject::Create(name, object)->AddComponent<Engine::Text>());
        };
        screen->_congratsText = text("CongratsText");
        screen->_otherSpecialLevelText = text("OtherSpecialLevelsText");
        // Comes last because it already fills the cards and titles: the tests read both without
        // calling PopulateView first, so the template, the parent and the texts have to be in
        // place by now.
        screen->Initialize(hub->UIManager.Get());
        return screen;
    }
    template <class Panel>
    static std::vector<SpecialLevelPanelElement*> Cards(const Panel* panel) {
        // Keeps the panel's own order, which does not follow the display. The tests rely on the
        // card at position n belonging to chapter n.
        std::vector<SpecialLevelPanelElement*> cards;
        for (const auto& card : panel->_specialLevelPanelElements) cards.push_back(card.Get());
        return cards;
    }
    // The cards' ids in display order.
    template <class Panel>
    static Ids DisplayOrder(const Panel* panel) {
        // Sorts a copy of the pointers, so the panel's own list stays as it is. The place on
        // screen comes from the sibling index, where the lowest is the top card.
        auto cards = Cards(panel);
        std::sort(cards.begin(), cards.end(), [](const auto* a, const auto* b) {
            return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
        });
        Ids order;
        for (const auto* card : cards) order.push_back(card->Id());
        return order;
    }
    template <class Panel>
    static Ids Where(const Panel* panel, bool (SpecialLevelPanelElement::*test)() const) {
        // Lists ids in the panel's stored order, so expected values are ascending even where the
        // screen shows them otherwise.
        Ids ids;
        for (const auto* card : Cards(panel))
            if ((card->*test)()) ids.push_back(card->Id());
        return ids;
    }
    const Data::SpeciaLevelDataContainer& Chapter(int id) const {
        return store->SpecialLevelsAsset()->SpeciaLevelDataContainers.at(static_cast<size_t>(id));
    }

    GameManager* hub = nullptr;
    SpecialLevelManager* store = nullptr;
    SpecialLevelPanel* list = nullptr;
};

// What the chapter list shows for the chapters finished so far.
struct OrderCase {
    std::string name;
    Ids completed;
    // Read from the top card down, while the two lists below are in stored order. For
    // "LastCompleted" the display is 1, 0, 2 but the pressable cards are 0, 1.
    Ids displayOrder;
    Ids highlighted;
    Ids pressable;
};
// The test framework finds this by the type's namespace and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ChapterListOrderTest : public SpecialLevelScreensTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(ChapterListOrderTest, ChaptersToPlayComeFirstHighestOnTopAndCompletedOnesLast) {
    Open(GetParam().completed);
    EXPECT_EQ(DisplayOrder(list), GetParam().displayOrder);
    EXPECT_EQ(Where(list, &SpecialLevelPanelElement::IsHighlighted), GetParam().highlighted);
    EXPECT_EQ(Where(list, &SpecialLevelPanelElement::IsPressable), GetParam().pressable);
    for (const auto* card : Cards(list)) {
        const auto& chapter = Chapter(card->Id());
        // The expected pictures come from the case's own list of completed chapters, not from the
        // card, so a card that misjudges its state cannot agree with itself.
        const bool done = std::count(GetParam().completed.begin(), GetParam().completed.end(), card->Id()) > 0;
        EXPECT_EQ(card->_levelImage->sprite, done ? chapter.InactiveButtonImage : chapter.ActiveButtonImage) << card->Id();
        EXPECT_EQ(card->_characterImage->sprite, done ? chapter.InactiveCharacterSprite : chapter.CharacterSprite) << card->Id();
        EXPECT_EQ(card->_headerText->text, chapter.HeaderText);
        EXPECT_FALSE(card->_adImage->gameObject()->activeSelf()) << "every chapter is open";
        const float scale = card->IsHighlighted() ? 1.0f : SpecialLevelPanelElement::kPlainFrameScale;
        EXPECT_FLOAT_EQ(card->_frame->transform()->localScale().x, scale) << card->Id();
    }
}

// Open chapters are sorted by falling id and the first of them is highlighted. With 2 completed, 1
// and 0 move up, 1 takes the highlight and 2 goes last. With everything completed the ids run
// upward, 0, 1, 2, and no card is highlighted or pressable.
INSTANTIATE_TEST_SUITE_P(Progress, ChapterListOrderTest,
                         testing::Values(OrderCase{"NoneCompleted", {}, {2, 1, 0}, {2}, {0, 1, 2}},
                                         OrderCase{"FirstCompleted", {0}, {2, 1, 0}, {2}, {1, 2}},
                                         OrderCase{"LastCompleted", {2}, {1, 0, 2}, {1}, {0, 1}},
                                         OrderCase{"AllCompleted", {0, 1, 2}, {0, 1, 2}, {}, {}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SpecialLevelScreensTest, ACharacterPictureSizesItsImage) {
    Open();
    // The first stored card belongs to chapter 0, so it is compared with that chapter's picture.
    SpecialLevelPanelElement* card = Cards(list).at(0);
    const auto& picture = Chapter(0).CharacterSprite;
    ASSERT_TRUE(picture);
    const auto* rect = card->_characterImage->gameObject()->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta.x, picture->size.x);
    EXPECT_EQ(rect->sizeDelta.y, picture->size.y);
}

TEST_F(SpecialLevelScreensTest, OpeningTheListAgainLeavesOneHighlightedCard) {
    Open();
    Complete({2});
    // Open already filled the list once with chapter 2 highlighted. This second filling has to
    // take that highlight away as well as give chapter 1 its own.
    list->PopulateView();
    EXPECT_EQ(Where(list, &SpecialLevelPanelElement::IsHighlighted), Ids{1});
}

TEST_F(SpecialLevelScreensTest, TheFinishedScreenShowsTheOfferPicturesAndKeepsAnEarlierHighlight) {
    Open();
    SpecialLevelFinishPanel* screen = MakeFinishScreen();
    EXPECT_EQ(DisplayOrder(screen), (Ids{2, 1, 0}));
    EXPECT_EQ(Where(screen, &SpecialLevelPanelElement::IsHighlighted), Ids{2});
    Complete({2});
    screen->PopulateView();
    EXPECT_EQ(DisplayOrder(screen), (Ids{1, 0, 2}));
    // Unlike the chapter list, this screen does not clear the old highlight when it is filled
    // again: chapter 1 gains one and chapter 2 keeps its own although it is now completed and
    // shown last.
    EXPECT_EQ(Where(screen, &SpecialLevelPanelElement::IsHighlighted), (Ids{1, 2})) << "the earlier highlight stays";
    const SpecialLevelPanelElement* done = Cards(screen).at(2);
    EXPECT_EQ(done->_characterImage->sprite, Chapter(2).OfferInactiveCharacterSprite);
    EXPECT_EQ(Cards(screen).at(0)->_characterImage->sprite, Chapter(0).OfferCharacterSprite);
    EXPECT_EQ(screen->_congratsText->text, "Congratulations!") << "filled once made";
}

TEST_F(SpecialLevelScreensTest, PressingAFinishedScreenCardStartsThatChapterAndFreesInput) {
    Open();
    SpecialLevelFinishPanel* screen = MakeFinishScreen();
    Ids selected;
    // Collecting the ids in a list checks the number of signals too: a press that fired twice
    // would give 1, 1 and fail the comparison.
    store->OnSpecialLevelSelected.Add([&](int id) { selected.push_back(id); });
    // Input is blocked first, so finding it free afterwards shows that the press released it. The
    // call with an argument sets the state and the one without reads it.
    InputController::IsInputDeactivated(true);
    Cards(screen).at(1)->gameObject()->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(selected, Ids{1});
    EXPECT_FALSE(InputController::IsInputDeactivated());
    EXPECT_EQ(list->CanvasGroup()->alpha, 0) << "the chapter list closes";
}

TEST_F(SpecialLevelScreensTest, ATapOnTheTopCardOfTheOpenListStartsItsChapter) {
    Open();
    // A simulated tap is aimed at a screen position instead of a button, so the loading canvas has
    // to be out of the way and the list open before the card's rectangle is read.
    hub->LoadingScreen->CloseLoadingCanvas();
    list->ShowPanel();
    list->SetScrollViewPosition();
    list->PopulateView();
    Step(kFrame);  // the layout places the cards
    Ids selected;
    store->OnSpecialLevelSelected.Add([&](int id) { selected.push_back(id); });
    // No chapter is completed here, so chapter 2 is on top, and its card is third in stored order.
    const auto* top = Cards(list).at(2)->gameObject()->GetComponent<Engine::RectTransform>();
    Engine::InputSimulator input;
    input.Tap(top->ScreenRect().center());
    input.Play(kFrame);
    EXPECT_EQ(selected, Ids{2});
    EXPECT_EQ(list->CanvasGroup()->alpha, 0);
}

TEST_F(SpecialLevelScreensTest, ACompletedCardTakesNoPress) {
    Open({1});
    Ids selected;
    store->OnSpecialLevelSelected.Add([&](int id) { selected.push_back(id); });
    Engine::PointerEventData click;
    // The click goes through the button's own pointer handler, which can turn it down. Calling
    // onClick.Invoke, as the finished screen test does, would run the listeners directly and prove
    // nothing about a blocked card.
    Cards(list).at(1)->gameObject()->GetComponent<Engine::Button>()->OnPointerClick(click);
    EXPECT_TRUE(selected.empty());
}

TEST_F(SpecialLevelScreensTest, TheListScrollsBackToItsTop) {
    Open();
    Engine::ScrollRect* scroll = list->_scrollView.Get();
    scroll->content->sizeDelta.y = 3000;  // taller than the view, so it can move
    // Zero is the bottom and one the top, so the view starts from the far end and has to travel
    // the whole way.
    scroll->SetVerticalNormalizedPosition(0);
    list->SetScrollViewPosition();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(SpecialLevelScreensTest, ALanguageChangeRefillsTheTitlesOncePerChange) {
    Open();
    SpecialLevelFinishPanel* screen = MakeFinishScreen();
    LocalizationManager* localization = hub->LocalizationManager.Get();
    // Both panels exist by now and their subscriptions are counted. Calling ChangeTextLanguage
    // again on each must refill the texts without adding a listener, or one language change would
    // refill them several times.
    const size_t listeners = localization->OnLanguageChanged.Count();
    list->ChangeTextLanguage();
    screen->ChangeTextLanguage();
    EXPECT_EQ(localization->OnLanguageChanged.Count(), listeners) << "one subscription each, however often";
    EXPECT_EQ(list->_headerText->text, "Special Levels");
    // Neither panel is called directly here; the new titles reach them through the language
    // signal.
    localization->ChangeLanguage("tr");
    EXPECT_EQ(list->_headerText->text, "Özel Seviyeler");
    EXPECT_EQ(screen->_congratsText->text, "Tebrikler!");
    EXPECT_EQ(screen->_otherSpecialLevelText->text, "Diğer özel seviyeleri dene");
}

TEST_F(SpecialLevelScreensTest, TheStarRowLightsTheChapterPosition) {
    auto* bar = Engine::GameObject::Create("Stars")->AddComponent<SpecialLevelProgressBar>();
    for (int i = 0; i < 3; ++i) bar->_stars.emplace_back(Engine::GameObject::Create("Star", bar->gameObject()));
    // All three stars are lit first, so the zero after the reset shows that the reset turned them
    // off.
    bar->SetProgressBar(3);
    bar->SetProgressBarAsDefault();
    EXPECT_EQ(bar->LitStars(), 0);
    bar->SetProgressBar(2);
    EXPECT_EQ(bar->LitStars(), 2);
    // With two stars lit, positions 0 and 1 are on and position 2, the third star, stays off, so
    // the row fills from the front.
    EXPECT_FALSE(bar->_stars[2]->activeSelf());
    bar->SetProgressBar(3);
    EXPECT_EQ(bar->LitStars(), 3);
    bar->SetProgressBar(7);  // past the row: every star, nothing more
    EXPECT_EQ(bar->LitStars(), 3);
}

TEST_F(SpecialLevelScreensTest, TheBadgeOffLeavesTheButtonUpright) {
    auto* object = Engine::GameObject::Create("SpecialLevelButton");
    auto* button = object->AddComponent<SpecialLevelButton>();
    button->_notificationImage = Engine::Ref<Engine::Image>(Engine::GameObject::Create("Badge", object)->AddComponent<Engine::Image>());
    button->_animator = Engine::Ref<Engine::Animator>(object->AddComponent<Engine::Animator>());
    button->SetNotification(true);
    EXPECT_TRUE(button->NotificationImage()->gameObject()->activeSelf());
    EXPECT_TRUE(button->Animator()->enabled());
    object->transform()->SetLocalEulerAngles({0, 0, 12});  // mid-way through the rocking
    // Stopping the animator in mid-swing would leave the button at 12 degrees, so lowering the
    // badge also has to set the rotation back to zero.
    button->SetNotification(false);
    EXPECT_FALSE(button->NotificationImage()->gameObject()->activeSelf());
    EXPECT_FALSE(button->Animator()->enabled());
    EXPECT_FLOAT_EQ(object->transform()->localEulerAngles().z, 0);
}

}  // namespace
