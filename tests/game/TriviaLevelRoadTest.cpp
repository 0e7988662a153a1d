/*
 * Checks how the trivia chapter list and its popup share the input lock with a level that is being
 * played. Each test places level 1, or builds the scene without a level, then opens or closes a
 * panel and reads the lock through InputController. The lock is one global flag, so the tests also
 * watch who may release it: a panel hands it on or gives it back, and leaves it alone when no
 * level is placed. Scene, list and popup are reached through hub, which has to be set before the
 * helpers are called.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPopup.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::TriviaQuizSystem;
using PelliquinStudio::Scripts::InputController;
using PelliquinStudio::Scripts::Data::PlayerData;

// The trivia mode beside the level road: the fixture levels, and the "shapes" chapter offered by
// a popup at level 2.
class TriviaLevelRoadTest : public GameTesting::LevelFixture {
protected:
    // The config is changed before any test builds its scene, so the trivia manager starts with
    // this one chapter.
    void SetUp() override {
        LevelFixture::SetUp();
        UseFixtureLevels();
        auto config = Engine::Resources::LoadConfig<TriviaQuizLevelConfig>();
        config->levelDataString = R"([{"dataID":"shapes","levelTargetToUnlock":1,"popupTargetLevel":2}])";
        config->levelIndexToUnlock = 1;
    }
    TriviaQuizContentPanel* List() const { return hub->UIManager->triviaQuizContentPanel.Get(); }
    // Null while no popup is up; a closed popup is gone one frame later.
    TriviaQuizPopup* Popup() const { return hub->TriviaQuizManager->Popup(); }
    // Level 1 placed, then the level-start signal heard at level 2 (the popup's level).
    void StartThePopupLevel() {
        // The level number goes first, because the popup's level is matched when the start signal
        // is heard.
        PlayerData::CurrentLevelId(2);
        hub->EventManager->StartLevel();
    }
};

TEST_F(TriviaLevelRoadTest, TheListHoldsLevelInputWhileItIsShownAndGivesItBackWhenClosed) {
    ASSERT_TRUE(StartAt(1));
    ASSERT_FALSE(InputController::IsInputDeactivated());
    List()->ShowPanel();
    EXPECT_TRUE(InputController::IsInputDeactivated());
    // Closing goes through the button's click, so its wiring is covered too.
    List()->closeButton->onClick.Invoke();
    EXPECT_FALSE(InputController::IsInputDeactivated());
    EXPECT_FALSE(List()->isPanelShown);
}

TEST_F(TriviaLevelRoadTest, BeforeAnyLevelTheListLeavesTheLockAsItIs) {
    PlayerData::CurrentLevelId(1);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    ASSERT_FALSE(Placed()) << "no level yet";
    List()->ShowPanel();
    EXPECT_FALSE(InputController::IsInputDeactivated());
    // The lock is set by hand before the list closes. Without a placed level the list does not own
    // the lock and must not release it.
    InputController::IsInputDeactivated(true);
    List()->HidePanel();
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "a lock set by someone else stays";
}

TEST_F(TriviaLevelRoadTest, ThePopupHoldsLevelInputOnceItIsInAndClosingItGivesItBack) {
    ASSERT_TRUE(StartAt(1));
    StartThePopupLevel();
    Frames(2);
    ASSERT_TRUE(Popup());
    EXPECT_FALSE(InputController::IsInputDeactivated()) << "not while it scales in";
    // Two frames are enough for the popup to exist but not to grow in; this passes the end of that
    // animation by 0.05 s.
    PlayFast(TriviaQuizPopup::kAppearDuration + 0.05);
    EXPECT_TRUE(InputController::IsInputDeactivated());
    Popup()->closeButton->onClick.Invoke();
    EXPECT_FALSE(InputController::IsInputDeactivated());
    Frames(1);
    EXPECT_FALSE(Popup());
}

TEST_F(TriviaLevelRoadTest, ThePopupsContinueOpensTheListOnceAndKeepsTheLock) {
    ASSERT_TRUE(StartAt(1));
    StartThePopupLevel();
    PlayFast(0.5);
    ASSERT_TRUE(Popup());
    Popup()->continueButton->onClick.Invoke();
    EXPECT_TRUE(List()->isPanelShown);
    // The popup goes and the list takes over, so the lock must not drop in between.
    EXPECT_TRUE(InputController::IsInputDeactivated());
    // Counted before the second popup acts. An equal count afterwards shows that the open list did
    // not build its cards again.
    const size_t cards = hub->TriviaQuizManager->CreatedCards().size();
    Frames(1);
    EXPECT_FALSE(Popup());
    // A second popup's continue while the list is shown leaves it as it is.
    Engine::GameObject* second = hub->TriviaQuizManager->triviaQuizPopupTemplate->Instantiate(List()->transform()->parent());
    ASSERT_TRUE(second && second->GetComponent<TriviaQuizPopup>());
    Frames(1);
    second->GetComponent<TriviaQuizPopup>()->OpenQuizPanel();
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_EQ(hub->TriviaQuizManager->CreatedCards().size(), cards);
}

TEST_F(TriviaLevelRoadTest, ControlMechanicsSetsTheLockToTheOpposite) {
    ASSERT_TRUE(StartAt(1));
    // The argument says whether the level may be played, so false locks input and true frees it.
    hub->TriviaQuizManager->ControlMechanics(false);
    EXPECT_TRUE(InputController::IsInputDeactivated());
    hub->TriviaQuizManager->ControlMechanics(true);
    EXPECT_FALSE(InputController::IsInputDeactivated());
}

// The kind of level placed when the popup's level starts.
struct KindCase {
    std::string name;
    bool special;
    bool hard;
    // One expectation serves both checks: where no popup comes, input must stay free as well.
    bool popup;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second Test base class.
class TriviaLevelKindTest : public TriviaLevelRoadTest, public testing::WithParamInterface<KindCase> {};

TEST_P(TriviaLevelKindTest, ThePopupShowsOnlyOnAMainLevel) {
    ASSERT_TRUE(StartAt(1));
    // The flags are set on the placed level before the start signal, so a single fixture level can
    // act as all three kinds.
    Placed()->_isSpecialLevel = GetParam().special;
    Placed()->_isBossLevel = GetParam().hard;
    StartThePopupLevel();
    PlayFast(0.5);
    EXPECT_EQ(Popup() != nullptr, GetParam().popup);
    EXPECT_EQ(InputController::IsInputDeactivated(), GetParam().popup);
}

INSTANTIATE_TEST_SUITE_P(Levels, TriviaLevelKindTest,
                         testing::Values(KindCase{"MainLevel", false, false, true}, KindCase{"SpecialLevel", true, false, false},
                                         KindCase{"HardLevel", false, true, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
