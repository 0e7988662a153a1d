/*
 * Builds the game scene and drives the cross-promotion panel as a level end does: the two level
 * lists go in as JSON text, the current level is stored, then the video card and the half-page
 * card are requested in turn. The tests check which card is left showing, what an unreadable list
 * logs, what hiding leaves active and how long the panel listens to the reachability signal.
 * English localization is started before the scene is built, and one test compares the card texts
 * with English words.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/CrossPromoPanel.h"
#include "publisher/crosspromo/CrossPromoCard.h"
#include "publisher/framework/InternetConnectionManager.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using OrvendellGames::Tinkwell::Managers::InternetConnectionManager;
using OrvendellGames::Tinkwell::Managers::Reachability;
using Ids = std::vector<int>;

// A template, so it accepts the type of either list. The order of entries is kept, so comparisons
// are ordered too.
template <class Container>
Ids LevelsOf(const Container& list) {
    Ids ids;
    for (const auto& entry : list.CrossPromoLevel) ids.push_back(entry.LevelId);
    return ids;
}

class CrossPromoPanelTest : public GameTesting::GameFixture {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests use the hub and the panel
    // without null checks.
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
        hub = BuildGameScene();
        ASSERT_TRUE(hub);
        // A plain pointer, valid only while the panel lives; the test that destroys the panel does
        // not use it afterwards.
        panel = hub->UIManager->CrossPromoPanel.Get();
        ASSERT_TRUE(panel);
    }
    // The level end of main-series level `level` with these lists, as the level flow asks.
    void EndLevel(int level, const std::string& video, const std::string& halfPage) {
        panel->ReadLevelLists(video, halfPage);
        PlayerData::CurrentLevelId(level);
        // The order matters for a level named in both lists: the half-page request comes last and
        // leaves only its own card showing.
        panel->LoadCrossPromoCardVideo();
        panel->LoadHalfPageCrossPromo();
    }
    // A null card counts as not shown, and so does an active card under an inactive parent.
    static bool Shown(const Engine::Ref<CrossPromoPanel::Card>& card) { return card && card->gameObject()->activeInHierarchy(); }

    GameManager* hub = nullptr;
    CrossPromoPanel* panel = nullptr;
};

// A remote list's text and the levels it reads as.
struct ListCase {
    std::string name;
    // Tells a list that never arrived, nullopt, from one that arrived empty. Both read as no
    // levels and are logged.
    std::optional<std::string> text;
    Ids levels;
    std::string logged;  // the line it leaves; none for a readable list
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class RequestedLevelsTest : public CrossPromoPanelTest, public testing::WithParamInterface<ListCase> {};

TEST_P(RequestedLevelsTest, ReadsAsTheLevelsItNamesOrAsEmpty) {
    // Drops lines logged while the scene was built, so only those from reading the lists are
    // searched.
    Engine::Log::ClearCaptured();
    // The same text goes into both lists, so one case can check the video line and another the
    // half-page line.
    panel->ReadLevelLists(GetParam().text, GetParam().text);
    EXPECT_EQ(LevelsOf(panel->VideoLevels()), GetParam().levels);
    EXPECT_EQ(LevelsOf(panel->HalfPageLevels()), GetParam().levels);
    if (GetParam().logged.empty())
        EXPECT_FALSE(Engine::Log::Contains("cross-promotion levels")) << "a readable list is taken without a line";
    else
        EXPECT_TRUE(Engine::Log::Contains(GetParam().logged)) << GetParam().logged;
}

// One bad entry rejects the whole list: a LevelId of "12" in quotes gives no levels at all.
// Unknown members such as Note and Version do no harm, and the last case reads as 12 and 30 in
// that order.
INSTANTIATE_TEST_SUITE_P(
    Lists, RequestedLevelsTest,
    testing::Values(ListCase{"Missing", std::nullopt, {}, "no video cross-promotion levels"},
                    ListCase{"Empty", "", {}, "no half-page cross-promotion levels"},
                    ListCase{"Malformed", R"({"CrossPromoLevel":[{"LevelId":12)", {}, "could not be read"},
                    ListCase{"NotAnObject", "[12,30]", {}, "could not be read"},
                    ListCase{"ALevelThatIsNoNumber", R"({"CrossPromoLevel":[{"LevelId":"12"}]})", {}, "could not be read"},
                    ListCase{"TwoLevelsAndMembersItIgnores",
                             R"({"CrossPromoLevel":[{"LevelId":12,"Note":"a"},{"LevelId":30}],"Version":2})", {12, 30}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(CrossPromoPanelTest, TheCardsAreTheModuleCardsMadeFromTheirPrefabs) {
    // Fatal on failure, since the lines below dereference all three cards.
    ASSERT_TRUE(panel->_crossPromoCardVideo && panel->_halfPageCrossPromo && panel->_crossPromoCardImage);
    EXPECT_TRUE(panel->_crossPromoCardVideo->video) << "the video card plays through its video view";
    EXPECT_TRUE(panel->_crossPromoCardVideo->PlayVideo());
    EXPECT_TRUE(panel->_halfPageCrossPromo->image);
    EXPECT_TRUE(panel->_crossPromoCardImage->image);
    for (const auto* card : {panel->_crossPromoCardVideo.Get(), panel->_halfPageCrossPromo.Get(), panel->_crossPromoCardImage.Get()})
        EXPECT_TRUE(card->LoadManually()) << "a card loads when the panel asks";
    ASSERT_TRUE(panel->_cardVideoPlayer);
    EXPECT_EQ(panel->_brisquelText2->text, "Try our other game");
    EXPECT_EQ(panel->_videoCrossPromoPlayText->text, "Play");
    EXPECT_EQ(panel->_adsText1->text, "Ad");
}

TEST_F(CrossPromoPanelTest, ALevelInTheVideoListShowsTheVideoCardLooping) {
    // Turned off first, so finding it on later proves that the level end set it.
    panel->_cardVideoPlayer->isLooping = false;
    // The empty half-page text names no levels, so the second request shows nothing and the video
    // card stays.
    EndLevel(12, R"({"CrossPromoLevel":[{"LevelId":12}]})", "");
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(panel->_crossPromoCardVideo));
    EXPECT_FALSE(Shown(panel->_halfPageCrossPromo));
    EXPECT_TRUE(panel->_cardVideoPlayer->isLooping);
}

TEST_F(CrossPromoPanelTest, ALevelInBothListsEndsWithOnlyTheHalfPageCard) {
    const std::string both = R"({"CrossPromoLevel":[{"LevelId":30}]})";
    EndLevel(30, both, both);
    EXPECT_TRUE(Shown(panel->_halfPageCrossPromo));
    EXPECT_FALSE(Shown(panel->_crossPromoCardVideo));
    EXPECT_FALSE(Shown(panel->_crossPromoCardImage));
}

TEST_F(CrossPromoPanelTest, ALevelInNeitherListLeavesThePanelAsItWas) {
    panel->_cardVideoPlayer->isLooping = false;
    // Level 7 is in neither list, so no card is requested and the panel stays inactive. Looping is
    // still switched on, so it does not depend on the lists.
    EndLevel(7, R"({"CrossPromoLevel":[{"LevelId":12}]})", R"({"CrossPromoLevel":[{"LevelId":30}]})");
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "inactive since the UI manager made it";
    EXPECT_TRUE(panel->_cardVideoPlayer->isLooping) << "the player loops in any case";
}

TEST_F(CrossPromoPanelTest, HidingTurnsEveryCardOffAndClosesThePanel) {
    EndLevel(12, R"({"CrossPromoLevel":[{"LevelId":12}]})", "");
    // Opens a second card on top of the level end's request, so hiding has more than one card to
    // turn off.
    panel->ActivateCrossPromo(CrossPromoType::FinishCrossPromo);
    EXPECT_TRUE(Shown(panel->_crossPromoCardImage));
    EXPECT_EQ(panel->_canvas->sortingLayerName, "GameEnded");
    panel->HidePanel();
    for (const auto& card : {panel->_crossPromoCardVideo, panel->_halfPageCrossPromo, panel->_crossPromoCardImage})
        EXPECT_FALSE(Shown(card));
    // Closed means transparent here, so activeSelf cannot tell whether the panel is open; alpha
    // can.
    EXPECT_EQ(panel->CanvasGroup()->alpha, 0);
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "the object stays active after the first request";
}

TEST_F(CrossPromoPanelTest, AReachabilityChangeOnlyWritesALine) {
    // Taken as a baseline because other objects may listen too. An equal count after the signal
    // rules out a handler that leaves for good or joins twice.
    const size_t listeners = InternetConnectionManager::NetworkReachabilityChanged.Count();
    InternetConnectionManager::NetworkReachabilityChanged.Raise(Reachability::ReachableViaLocalArea);
    // The logged name ends in Network, unlike the enum value raised above, and follows the text
    // without a space.
    EXPECT_TRUE(Engine::Log::Contains("internet reachable changedReachableViaLocalAreaNetwork"));
    EXPECT_EQ(InternetConnectionManager::NetworkReachabilityChanged.Count(), listeners) << "it joins again after itself";
    // The panel hears the signal although its object is inactive, and hearing it does not open the
    // panel.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(CrossPromoPanelTest, ADestroyedPanelLeavesTheReachabilitySignal) {
    const size_t listeners = InternetConnectionManager::NetworkReachabilityChanged.Count();
    Engine::Destroy(panel->gameObject());
    // Lets one frame pass so that the destruction has taken effect before the listeners are
    // counted.
    Step(kFrame);
    // Exactly one fewer: the panel removes its own handler and leaves the others.
    EXPECT_EQ(InternetConnectionManager::NetworkReachabilityChanged.Count(), listeners - 1);
    Engine::Log::ClearCaptured();
    // A handler left behind would run here on a destroyed panel and write its line.
    InternetConnectionManager::NetworkReachabilityChanged.Raise(Reachability::NotReachable);
    EXPECT_FALSE(Engine::Log::Contains("internet reachable changed"));
}

}  // namespace
