/*
 * Checks what the player sees of a timed event: the countdown and level counter by the icon, the
 * pages the panel opens, their texts and their input lock. The countdown format is tested on its
 * own through a static function, with no scene. The other tests launch the game scene, drive it
 * with level starts, level ends and clock jumps, and then read the widgets' fields directly. Wait
 * moves the clock without running a frame, so a Step comes before the countdown text is read.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "tests/game/TimedEventFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::TimeSpan;
using GameTesting::TimedEventFixture;

struct CountdownCase {
    std::string name;
    TimeSpan remaining;
    std::string text;
};
void PrintTo(const CountdownCase& c, std::ostream* os) { *os << c.name; }

class Countdown : public testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ShowsWholeHoursMinutesAndSeconds) {
    EXPECT_EQ(TimeEventPanel::FormatRemainingTime(GetParam().remaining), GetParam().text);
}

// Fractions are dropped rather than rounded, so 999 ms shows as 00:00:00, and a negative span
// shows as zero. Hours do not roll over into days: 30 hours gives 30:00:00. Two digits are only
// the minimum width, as 100:00:01 shows.
INSTANTIATE_TEST_SUITE_P(
    Times, Countdown,
    testing::Values(CountdownCase{"UnderADay", TimeSpan::FromSeconds(3 * 3600 + 5 * 60 + 9), "03:05:09"},
                    CountdownCase{"OverADayInHours", TimeSpan::FromHours(30), "30:00:00"},
                    CountdownCase{"ThreeDigitHours", TimeSpan::FromHours(100) + TimeSpan::FromSeconds(1), "100:00:01"},
                    CountdownCase{"AFractionOfASecondLeft", TimeSpan::FromMilliseconds(999), "00:00:00"},
                    CountdownCase{"Over", TimeSpan{}, "00:00:00"},
                    CountdownCase{"PastTheEnd", TimeSpan::FromSeconds(-5), "00:00:00"}),
    [](const testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

class TimeEventPanelTest : public TimedEventFixture {};

TEST_F(TimeEventPanelTest, TheIconCountsDownAndShowsBetweenALevelsEndAndTheNextStart) {
    Launch();
    Engine::GameObject* icon = EventPanel()._eventIcon.Get();
    ASSERT_TRUE(icon);
    FinishLevels(1);
    EXPECT_FALSE(icon->activeSelf()) << "no event runs";
    AcceptOffer();
    // 24 h less 20:54:50.5 leaves 03:05:09.5. The spare half second absorbs the frames already
    // run, so the truncated text reads 09 and does not slip to 08.
    Wait(TimeSpan::FromSeconds(20 * 3600 + 54 * 60 + 50.5));  // the frames since the start took a little
    Step(kFrame);
    EXPECT_EQ(EventPanel()._timeText->text, "03:05:09");
    FinishLevels(1);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(EventPanel()._completedLevelCounterText->text, "1/30");
    StartLevel(16);
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(TimeEventPanelTest, TheCountdownStopsWhileTheRewardWaits) {
    Launch();
    AcceptOffer();
    FinishLevels(30);
    Step(kFrame);
    const std::string shown = EventPanel()._timeText->text;
    // A clock still running would show two hours less after this, so equal texts prove that
    // reaching the target froze it.
    Wait(TimeSpan::FromHours(2));
    Step(kFrame);
    EXPECT_EQ(EventPanel()._timeText->text, shown);
}

TEST_F(TimeEventPanelTest, TheFailPageShowsTheProgressReached) {
    Launch();
    AcceptOffer();
    FinishLevels(12);
    Wait(TimeSpan::FromHours(24));
    // This level end comes after the deadline, so it opens the fail page and is not counted: the
    // page shows 12/30 and a fill of 12 / 30 = 0.4.
    FinishLevels(1);
    auto* fail = OnlyPage<TimeEventFailPage>();
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->_progressText->text, "12/30");
    EXPECT_FLOAT_EQ(fail->_fillImage->fillAmount, 0.4f);
}

TEST_F(TimeEventPanelTest, TheIconOpensTheInfoPageWithTheProgress) {
    Launch();
    AcceptOffer();
    FinishLevels(6);
    EventPanel()._eventIcon->GetComponent<CustomButton>()->onClick.Invoke();  // as the content binds it
    auto* info = OnlyPage<TimeEventInfoPanel>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->_progressText->text, "6/30");
    EXPECT_FLOAT_EQ(info->_fillImage->fillAmount, 0.2f);
    Press(info->_continueButton);
    EXPECT_TRUE(Pages().empty());
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 6);
}

TEST_F(TimeEventPanelTest, AStoredTargetOfZeroFillsNothing) {
    // The start lies one hour before the test clock's 09:00, so the event is still running when
    // the scene comes up. With a target of zero a plain float division would be 0 / 0, which is
    // NaN and unequal to 0.0f, so the check below fails unless the page treats that target
    // separately.
    StoreRunningEvent("{\"CompletedLevelCount\":0,\"RequestedLevelCount\":0}", "2026-03-14T08:00:00");
    Launch();
    auto* info = EventPanel().RequestPage(TimeEventPageType::Info);
    ASSERT_TRUE(info);
    EXPECT_EQ(dynamic_cast<TimeEventInfoPanel*>(info)->_fillImage->fillAmount, 0.0f);
}

TEST_F(TimeEventPanelTest, APageKeepsLevelInputLockedUntilItsButtonIsPressed) {
    Launch();
    StartLevel(15);
    auto* offer = OnlyPage<TimeEventOfferPage>();
    ASSERT_TRUE(offer);
    Step(kFrame);
    EXPECT_TRUE(InputController::IsInputDeactivated());
    InputController::IsInputDeactivated(false);  // another component clears it
    Step(kFrame);
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "the page sets it again";
    Press(offer->_noThanksButton);
    EXPECT_FALSE(InputController::IsInputDeactivated());
    // A page that was still updating would set the lock again in this frame, as it did above.
    Step(kFrame);
    EXPECT_FALSE(InputController::IsInputDeactivated());
}

TEST_F(TimeEventPanelTest, APageFillsAllItsTextsAgainWhenTheLanguageChanges) {
    Launch();
    StartLevel(15);
    auto* offer = OnlyPage<TimeEventOfferPage>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->_headerText->text, "Time Challenge!");
    EXPECT_EQ(offer->_startButtonText->text, "Start");
    // No Step follows, so the open page has to refill its texts within this call.
    hub->LocalizationManager->ChangeLanguage("tr");
    EXPECT_EQ(offer->_headerText->text, "Zaman Yarışı!");
    EXPECT_EQ(offer->_subtext->text, "Süre dolmadan 30 seviyeyi bitir, ipucu kazan!");
    EXPECT_EQ(offer->_startButtonText->text, "Başla");
    EXPECT_EQ(offer->_noThanksButtonText->text, "Hayır, teşekkürler");
    hub->LocalizationManager->ChangeLanguage("th");
    EXPECT_EQ(offer->_startButtonText->font, hub->ThaiFont);
}

TEST_F(TimeEventPanelTest, EveryPageTemplateHoldsItsPageWithEveryPartAndText) {
    Launch();
    // No event runs here: the pages are requested straight from the panel, and each is destroyed
    // before the next is requested.
    for (auto type : {TimeEventPageType::Offer, TimeEventPageType::Complete, TimeEventPageType::Fail, TimeEventPageType::Info}) {
        TimeEventPage* page = EventPanel().RequestPage(type);
        ASSERT_TRUE(page) << Engine::EnumToString(type);
        EXPECT_FALSE(page->_headerText->text.empty()) << Engine::EnumToString(type);
        EXPECT_FALSE(page->_subtext->text.empty()) << Engine::EnumToString(type);
        for (CustomButton* button : page->GetComponentsInChildren<CustomButton>()) {
            EXPECT_TRUE(button->isEnabled) << button->gameObject()->name;
            EXPECT_FALSE(button->GetComponentInChildren<Engine::Text>()->text.empty()) << button->gameObject()->name;
        }
        page->DestroyPage();
    }
    EXPECT_EQ(EventPanel().RequestPage(static_cast<TimeEventPageType>(7)), nullptr);
}

}  // namespace
