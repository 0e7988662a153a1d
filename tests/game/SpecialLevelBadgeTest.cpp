/*
 * Checks when the badge on the special level button is cleared, how the badge manager waits after
 * a level ends, and that it lets go of its signals when destroyed. MakeBadge builds the shipped
 * scene and adds a separate button and manager to it, so the tests can reach both directly. The
 * tests then act through the scene's event manager and chapter list and watch the button, the
 * saved preferences and the listener counts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/InAppNotificationManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/SpecialLevelButton.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;

class SpecialLevelBadgeTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
    }
    // A badge manager over the shipped scene, with its own HUD button (badge raised, rocking).
    InAppNotificationManager* MakeBadge() {
        hub = BuildGameScene();
        // The button is still null in this case, so a test must check the result before it calls
        // BadgeShown.
        if (!hub) return nullptr;
        auto* object = Engine::GameObject::Create("SpecialLevelButton");
        button = object->AddComponent<SpecialLevelButton>();
        button->_notificationImage = Engine::Ref<Engine::Image>(Engine::GameObject::Create("Badge", object)->AddComponent<Engine::Image>());
        button->_animator = Engine::Ref<Engine::Animator>(object->AddComponent<Engine::Animator>());
        // Raised before the manager is initialized, so a badge found off afterwards was turned off
        // by the manager and was not simply never shown.
        button->SetNotification(true);
        auto* badge = Engine::GameObject::Create("Badge manager")->AddComponent<InAppNotificationManager>();
        badge->_specialLevelButton = Engine::Ref<SpecialLevelButton>(button);
        badge->Initialize(hub);
        return badge;
    }
    bool BadgeShown() const { return button->NotificationImage()->gameObject()->activeSelf(); }

    GameManager* hub = nullptr;
    SpecialLevelButton* button = nullptr;
};

TEST_F(SpecialLevelBadgeTest, ABadgeRaisedByAnOlderInstallStartsOffAndIsClearedWhenTheListOpens) {
    PlayerData::IsSpecialLevelNotificationActive(1);
    PlayerData::SpecialLevelNotifCloseCap(4);
    ASSERT_TRUE(MakeBadge());
    EXPECT_FALSE(BadgeShown()) << "every chapter is open";
    EXPECT_EQ(PlayerData::IsSpecialLevelNotificationActive(), 1);
    hub->UIManager->SpecialLevelPanel->PopulateView();
    // The default of -1 tells a stored 0 from a key that was never written, so the 0 shows that
    // opening the list saved the cleared state.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IsSpecialLevelNotificationActive", -1), 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("SpecialLevelNotifCloseCap", -1), 0);
    EXPECT_FALSE(BadgeShown());
}

TEST_F(SpecialLevelBadgeTest, TwoLevelsFinishedWithinOneWaitStartOneWait) {
    InAppNotificationManager* badge = MakeBadge();
    ASSERT_TRUE(badge);
    EventManager* events = hub->EventManager.Get();
    // Counted after Initialize, so the manager's own subscription is included. The total has to
    // stay the same during and after the wait, even with a second level end in between; a higher
    // one would mean a double subscription.
    const size_t listeners = events->OnLevelFinished.Count();
    events->LevelCompleted();
    EXPECT_TRUE(badge->IsWaiting());
    EXPECT_EQ(events->OnLevelFinished.Count(), listeners);
    events->LevelCompleted();
    Step(kFrame);
    Step(kFrame);
    EXPECT_FALSE(badge->IsWaiting()) << "no level placed: the wait is one frame";
    EXPECT_EQ(events->OnLevelFinished.Count(), listeners) << "it hears the level end again, once";
    EXPECT_FALSE(BadgeShown());
}

TEST_F(SpecialLevelBadgeTest, ADestroyedBadgeLeavesBothSignals) {
    InAppNotificationManager* badge = MakeBadge();
    ASSERT_TRUE(badge);
    EventManager* events = hub->EventManager.Get();
    SpecialLevelPanel* list = hub->UIManager->SpecialLevelPanel.Get();
    const size_t finished = events->OnLevelFinished.Count();
    const size_t opened = list->OnSpecialLevelPanelOpened.Count();
    Engine::Destroy(badge->gameObject());
    // The destroyed object is given a frame to go away before the counts are read.
    Step(kFrame);
    EXPECT_EQ(events->OnLevelFinished.Count(), finished - 1);
    EXPECT_EQ(list->OnSpecialLevelPanelOpened.Count(), opened - 1);
}

}  // namespace
