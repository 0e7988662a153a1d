/*
 * Checks how a level end picks its screen, when each part of it appears, and where the buttons on
 * the screens lead. The choice is tested first as a plain function over LevelEnd values, without a
 * scene. The other tests place a level in the game scene, finish it and step the world's clock to
 * moments counted from that finish. PlaceAt comes first, because it sets the remote switches and
 * starts listening for the ready signal; FinishLevel then sets the time that PlayUntil counts
 * from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "engine/media/AudioRecorder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/FinishPanel.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Screen = FinishPanel::Screen;

// The choice of screen, from what the level end reads.
struct ChoiceCase {
    std::string name;
    FinishPanel::LevelEnd end;
    Screen screen;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

// The counter is the one after the finish, so 11 stands for the end of level 10. Fields not set
// here keep the defaults of LevelEnd, and the helpers below build on this one.
FinishPanel::LevelEnd MainSeries(int counter, bool hardLevelsActive = true) {
    FinishPanel::LevelEnd end;
    end.currentLevelId = counter;
    end.isHardLevelsActive = hardLevelsActive;
    return end;
}
FinishPanel::LevelEnd Hard(int counter) {
    FinishPanel::LevelEnd end = MainSeries(counter);
    end.isHardLevel = true;
    return end;
}
// The index is zero-based, so 2 is a chapter's third level. The default counter of 11 is an offer
// number, so these cases also show that a special level suppresses the hard-level offer.
FinishPanel::LevelEnd Special(int indexInChapter, bool chaptersLeft, int counter = 11) {
    FinishPanel::LevelEnd end = MainSeries(counter);
    end.isSpecialLevel = true;
    end.specialLevelIndexInChapter = indexInChapter;
    end.isAnySpecialChapterUncompleted = chaptersLeft;
    return end;
}
// Failing does not come before the offer: a counter of 22 gives the lose screen, but 11 still
// gives the offer.
FinishPanel::LevelEnd Failed(int counter) {
    FinishPanel::LevelEnd end = MainSeries(counter);
    end.isSuccess = false;
    return end;
}

class LevelEndChoice : public testing::TestWithParam<ChoiceCase> {};

// The cases pin the order of the rules as well as each rule. Offers come at 11, 21 and so on up to
// 101, and no longer at 111. The counter -9 is also one more than a multiple of ten, yet must give
// the win screen.
TEST_P(LevelEndChoice, PicksTheFirstRuleThatApplies) { EXPECT_EQ(FinishPanel::ChooseScreen(GetParam().end), GetParam().screen); }

INSTANTIATE_TEST_SUITE_P(
    Rules, LevelEndChoice,
    testing::Values(ChoiceCase{"AfterLevel10TheHardLevelIsOffered", MainSeries(11), Screen::BossLevelOffer},
                    ChoiceCase{"AfterLevel20", MainSeries(21), Screen::BossLevelOffer},
                    ChoiceCase{"AfterLevel100TheLastOffer", MainSeries(101), Screen::BossLevelOffer},
                    ChoiceCase{"AfterLevel110NoMoreOffers", MainSeries(111), Screen::Win},
                    ChoiceCase{"AfterLevel21", MainSeries(22), Screen::Win},
                    ChoiceCase{"AfterLevel9", MainSeries(10), Screen::Win},
                    ChoiceCase{"WithTheRemoteSwitchOff", MainSeries(11, false), Screen::Win},
                    ChoiceCase{"AfterAHardLevel", Hard(11), Screen::Win},
                    ChoiceCase{"AFirstSpecialLevelAtAnOfferNumber", Special(0, true), Screen::Win},
                    ChoiceCase{"ASecondSpecialLevel", Special(1, true), Screen::Win},
                    ChoiceCase{"AChaptersThirdLevelWithChaptersLeft", Special(2, true), Screen::SpecialLevelFinish},
                    ChoiceCase{"TheLastChaptersThirdLevel", Special(2, false), Screen::Win},
                    ChoiceCase{"AFailure", Failed(22), Screen::Lose},
                    ChoiceCase{"AFailureAtAnOfferNumberStillOffers", Failed(11), Screen::BossLevelOffer},
                    ChoiceCase{"ADamagedNegativeCounter", MainSeries(-9), Screen::Win}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// The shipped game scene on the fixture levels, the hard levels switched on.
class FinishPanelTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        UseFixtureLevels();
    }
    // The main series placed at `levelNumber`, with the remote switches.
    bool PlaceAt(int levelNumber, bool hardLevelsActive = true, bool withRewarded = true) {
        // A failed start returns false instead of asserting, so the calling test can stop itself
        // with ASSERT_TRUE.
        if (!StartAt(levelNumber)) return false;
        hub->RemoteConfigManager->IsHardLevelsActive = hardLevelsActive;
        hub->RemoteConfigManager->HardLevelWithRewarded = withRewarded;
        // Records when the signal goes out; readyAt stays empty until then, and a later level end
        // in the same test overwrites it.
        hub->EventManager->OnReadyForInters.Add([this] { readyAt = Now(); });
        return true;
    }
    FinishPanel& Panel() const { return *hub->UIManager->finishPanel; }
    // Scaled world time in seconds, converted from nanoseconds, so the timings depend on the steps
    // played and not on the speed of the machine.
    double Now() const { return static_cast<double>(world->GetClock().ScaledNanos()) * 1e-9; }
    // The level flow hears the placed level's finish; the level end starts from it.
    void FinishLevel() {
        // Taken before the finish is announced, so whatever the announcement starts at once is
        // counted from the same moment.
        finishedAt = Now();
        Levels()->LevelFinished();
    }
    // Frames until `seconds` after the finish.
    void PlayUntil(double seconds) {
        while (Now() < finishedAt + seconds) world->Step(Frame());
    }
    // A null object counts as not shown, and an active object under an inactive parent does too.
    static bool Active(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }
    bool TextShown() const { return Active(Panel()._completedText->gameObject()); }
    bool ConfettiShown() const { return Active(Panel()._confettiParticleSystem->gameObject()); }
    bool OfferShown() const { return Active(Panel()._bossLevelOfferPanel->gameObject()); }
    bool WinShown() const { return Active(Panel().WinPanel.Get()); }
    bool AnyScreenShown() const { return WinShown() || OfferShown() || Active(Panel().LosePanel.Get()); }
    // Counts a record only if it is a play of the completion source that was really played, so the
    // muted case can expect zero.
    int CompletionSounds() const {
        const auto& records = world->Service<Engine::AudioRecorder>().Records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [](const Engine::AudioRecord& r) {
            return r.source == "LevelComplete" && r.action == Engine::AudioAction::Play && r.played;
        }));
    }
    // A player's tap on a control of the finish panel.
    void Press(const Engine::Component* control) {
        // ASSERT_TRUE leaves only this helper, not the calling test: with a null control the
        // failure is recorded, no tap is made and the test goes on.
        ASSERT_TRUE(control);
        Tap(control->GetComponent<Engine::RectTransform>()->ScreenRect().center());
    }
    // The screen's control bound to a level-flow operation.
    static const CustomButton* Bound(const Engine::GameObject* screen, const std::string& method) {
        // Finds the button by the method name in its saved click calls, not by object name or
        // label. The first match wins, and null is returned if no button has such a call.
        for (const CustomButton* button : screen->GetComponentsInChildren<CustomButton>())
            for (const auto& call : button->onClick.persistentCalls)
                if (call.methodName == method) return button;
        return nullptr;
    }

    // Set by FinishLevel; a test that ends the level in another way has to set it before calling
    // PlayUntil.
    double finishedAt = 0;
    std::optional<double> readyAt;
    // About 0.017 s, allowed on both sides of an expected moment because the world moves in whole
    // frames and can overshoot it.
    static constexpr double kFrameSlack = 2.0 / 120;
};

// The timeline of a level end: when the text, confetti and sound come, when the
// ready-for-interstitial signal goes, and which screen follows.
struct TimelineCase {
    std::string name;
    int level;                        // the main-series level finished
    std::optional<float> debugDelay;  // set from the debug options before the finish
    // The cases fit a fixed 0.75 s plus the delay: a debug delay of 0.5 gives 1.25, and 2.75
    // leaves 2 s for the usual wait.
    double readyAfter;                // seconds from the finish to the ready-for-interstitial signal
    Screen screen;
};
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class LevelEndTimeline : public FinishPanelTest, public testing::WithParamInterface<TimelineCase> {};

TEST_P(LevelEndTimeline, ShowsTheTextThenSignalsThenShowsTheScreen) {
    const TimelineCase& c = GetParam();
    ASSERT_TRUE(PlaceAt(c.level));
    if (c.debugDelay) {
        DebugOptions::Create();
        DebugOptions::Current()->IntersDelayTime = *c.debugDelay;
        // Setting the field alone changes nothing; this call sends the value on to the panel.
        DebugOptions::Current()->UpdateIntersDelayTime();
    }
    EXPECT_FALSE(Active(Panel().gameObject())) << "hidden until the first level end";
    FinishLevel();
    // The counter moves on at the finish, before any screen is chosen, which is why finishing
    // level 10 is judged as 11.
    EXPECT_EQ(PlayerData::CurrentLevelId(), c.level + 1);
    EXPECT_TRUE(Active(Panel().gameObject()));
    EXPECT_EQ(Panel().CanvasGroup()->alpha, 1.0f);

    // Each moment is checked just before and just after it is due, so a part that comes too early
    // fails as well as one that comes too late.
    PlayUntil(FinishPanel::kSettleSeconds - kFrameSlack);
    EXPECT_FALSE(TextShown());
    EXPECT_FALSE(ConfettiShown());
    EXPECT_EQ(CompletionSounds(), 0);
    PlayUntil(FinishPanel::kSettleSeconds + kFrameSlack);
    EXPECT_TRUE(TextShown());
    EXPECT_EQ(Panel()._completedText->text, "Level Complete!");
    EXPECT_TRUE(ConfettiShown());
    EXPECT_TRUE(Panel()._confettiParticleSystem->isPlaying());
    EXPECT_EQ(CompletionSounds(), 1);

    PlayUntil(c.readyAfter - kFrameSlack);
    EXPECT_FALSE(readyAt);
    PlayUntil(c.readyAfter + kFrameSlack);
    ASSERT_TRUE(readyAt);
    EXPECT_NEAR(*readyAt - finishedAt, c.readyAfter, kFrameSlack);

    // The screen is timed from the ready signal, so a shorter debug delay brings both forward:
    // 1.25 s plus the choice time instead of 2.75 s plus it.
    const double screenAfter = c.readyAfter + FinishPanel::kChoiceSeconds;
    PlayUntil(screenAfter - kFrameSlack);
    EXPECT_FALSE(AnyScreenShown());
    PlayUntil(screenAfter + kFrameSlack);
    EXPECT_EQ(WinShown(), c.screen == Screen::Win);
    EXPECT_EQ(OfferShown(), c.screen == Screen::BossLevelOffer);
    EXPECT_FALSE(Active(Panel().LosePanel.Get()));
    if (c.screen == Screen::BossLevelOffer) {
        EXPECT_TRUE(Active(Panel()._bossLevelOfferPanel->_rewardedVideoIcon->gameObject())) << "the hard level costs a video";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEndTimeline,
    testing::Values(TimelineCase{"Level10EndsOnTheHardLevelOffer", 10, std::nullopt, 2.75, Screen::BossLevelOffer},
                    TimelineCase{"Level21EndsOnTheWinPanel", 21, std::nullopt, 2.75, Screen::Win},
                    TimelineCase{"Level10WithTheDebugDelayAtHalfASecond", 10, 0.5f, 1.25, Screen::BossLevelOffer}),
    [](const testing::TestParamInfo<TimelineCase>& info) { return info.param.name; });

TEST_F(FinishPanelTest, ADebugDelayNotSentLeavesTheWaitAsItIs) {
    ASSERT_TRUE(PlaceAt(21));
    DebugOptions::Create();
    DebugOptions::Current()->IntersDelayTime = 0.25f;
    FinishLevel();
    // If the unsent 0.25 had counted, the signal would have come at about 1 s instead of 2.75 s.
    PlayUntil(3);
    ASSERT_TRUE(readyAt);
    EXPECT_NEAR(*readyAt - finishedAt, 2.75, kFrameSlack);
}

TEST_F(FinishPanelTest, TheBadgeFollowsTheRewardedSwitchAndTheSwitchOffOffersNothing) {
    ASSERT_TRUE(PlaceAt(10, true, false));
    // Kept to tell the next level from this one, as the finished level may stay placed for some
    // frames after the press.
    const int finished = Placed()->GetInstanceID();
    FinishLevel();
    PlayUntil(4);
    ASSERT_TRUE(OfferShown());
    EXPECT_FALSE(Active(Panel()._bossLevelOfferPanel->_rewardedVideoIcon->gameObject()));
    EXPECT_EQ(Panel()._bossLevelOfferPanel->_hardLevelHeaderText->text, "Hard Level");
    EXPECT_EQ(Panel()._bossLevelOfferPanel->_playButtonText->text, "Let's Play");
    EXPECT_EQ(Panel()._bossLevelOfferPanel->_noThanksButtonText->text, "No, thanks");

    // The next offer number with the remote switch off.
    Press(Bound(Panel()._bossLevelOfferPanel->gameObject(), "ContinueToNextLevel"));
    ASSERT_TRUE(world->StepUntil([&] { return Placed() && Placed()->GetInstanceID() != finished; }, 600, Frame()));
    hub->RemoteConfigManager->IsHardLevelsActive = false;
    // The finish raises this to 21, an offer number, so only the remote switch can be what keeps
    // the offer away.
    PlayerData::CurrentLevelId(20);
    FinishLevel();
    PlayUntil(4);
    EXPECT_TRUE(WinShown());
    EXPECT_FALSE(OfferShown());
}

TEST_F(FinishPanelTest, WithTheSoundOffTheTextAndConfettiStillShow) {
    ASSERT_TRUE(PlaceAt(21));
    PlayerData::IsSoundEnabled(0);
    FinishLevel();
    PlayUntil(1);
    EXPECT_TRUE(TextShown());
    EXPECT_TRUE(ConfettiShown());
    EXPECT_EQ(CompletionSounds(), 0);
}

// A level that is gone by the choice counts as a main-series level: the screen still comes.
TEST_F(FinishPanelTest, ALevelGoneBeforeTheChoiceReadsAsAMainSeriesLevel) {
    ASSERT_TRUE(PlaceAt(10));
    FinishLevel();
    // At 3 s the ready signal (2.75 s) has gone out but the screen is not chosen yet, so the
    // choice itself has to cope with the missing level. The counter is 11, hence the offer.
    PlayUntil(3);
    Levels()->ClearLevel();
    PlayUntil(4);
    EXPECT_EQ(Levels()->CurrentLevel(), nullptr);
    EXPECT_TRUE(OfferShown());
    ASSERT_TRUE(Panel().HasChosenScreen());
    EXPECT_EQ(Panel().ChosenScreen(), Screen::BossLevelOffer);
}

// Each screen's control, pressed as a player presses it, and what follows.
struct ControlCase {
    std::string name;
    int level;
    Screen screen;
    std::string method;
    // Compared with PlayerData's InBossLevel once the next level is placed; true only for the
    // button that accepts the offer.
    bool hardLevelFollows;
    int nextCounter;  // the main-series counter once the next level is placed
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class LevelEndControls : public FinishPanelTest, public testing::WithParamInterface<ControlCase> {};

// Goes from a placed level through its end and a real tap to the next placed level, then checks
// that the new level's start has cleared the screens, text and confetti.
TEST_P(LevelEndControls, LeadToTheNextLevelAndItsStartHidesTheScreens) {
    const ControlCase& c = GetParam();
    // The rewarded switch is off, so accepting the offer does not cost a video before the hard
    // level.
    ASSERT_TRUE(PlaceAt(c.level, true, false));
    const int finished = Placed()->GetInstanceID();
    if (c.screen == Screen::Lose) {
        finishedAt = Now();
        // A failure is announced through the event manager and leaves the counter alone: level 22
        // stays 22, which is no offer number, so the lose screen comes up and retry places 22
        // again.
        hub->EventManager->LevelFailed();
    } else {
        FinishLevel();
    }
    PlayUntil(4);
    Engine::GameObject* screen = c.screen == Screen::BossLevelOffer ? Panel()._bossLevelOfferPanel->gameObject()
                                 : c.screen == Screen::Lose         ? Panel().LosePanel.Get()
                                                                    : Panel().WinPanel.Get();
    ASSERT_TRUE(Active(screen));
    // The button is looked up within the expected screen only, because ContinueToNextLevel is
    // bound on both the win and the offer screen.
    Press(Bound(screen, c.method));
    ASSERT_TRUE(world->StepUntil([&] { return Placed() && Placed()->GetInstanceID() != finished; }, 600, Frame()));
    EXPECT_EQ(PlayerData::InBossLevel(), c.hardLevelFollows ? 1 : 0);
    EXPECT_EQ(PlayerData::CurrentLevelId(), c.nextCounter);
    EXPECT_FALSE(AnyScreenShown());
    EXPECT_FALSE(TextShown());
    EXPECT_FALSE(ConfettiShown());
    EXPECT_TRUE(Active(Panel().gameObject())) << "the panel stays, its screens go";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, LevelEndControls,
    testing::Values(ControlCase{"NextOnTheWinPanel", 21, Screen::Win, "ContinueToNextLevel", false, 22},
                    ControlCase{"RetryOnTheLosePanel", 22, Screen::Lose, "RetryCurrentLevel", false, 22},
                    ControlCase{"NoThanksOnTheOffer", 10, Screen::BossLevelOffer, "ContinueToNextLevel", false, 11},
                    ControlCase{"PlayOnTheOffer", 10, Screen::BossLevelOffer, "BossLevelSelected", true, 11}),
    [](const testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// Hard levels play main-series level objects: the flow's word that a hard level was placed keeps
// the offer from following it.
TEST_F(FinishPanelTest, AHardLevelEndsOnTheWinPanel) {
    ASSERT_TRUE(PlaceAt(10, true, false));
    const int finished = Placed()->GetInstanceID();
    FinishLevel();
    PlayUntil(4);
    Press(Bound(Panel()._bossLevelOfferPanel->gameObject(), "BossLevelSelected"));
    ASSERT_TRUE(world->StepUntil([&] { return Placed() && Placed()->GetInstanceID() != finished; }, 600, Frame()));
    EXPECT_EQ(PlayerData::InBossLevel(), 1);
    EXPECT_FALSE(Placed()->IsBossLevel()) << "the level object does not say it";
    FinishLevel();
    // The counter is still 11, an offer number, so without the hard-level flag the same offer
    // would come up again.
    EXPECT_EQ(PlayerData::CurrentLevelId(), 11) << "a hard level leaves the counter";
    PlayUntil(4);
    EXPECT_TRUE(WinShown());
    EXPECT_FALSE(OfferShown());
}

TEST_F(FinishPanelTest, TheTextsFollowTheLanguageWithOneSubscription) {
    ASSERT_TRUE(PlaceAt(21));
    int refills = 0;
    // The test's own listener, which counts how often the language signal is raised.
    hub->LocalizationManager->OnLanguageChanged.Add([&] { ++refills; });
    Panel().ChangeTextLanguage();
    Panel().ChangeTextLanguage();
    hub->LocalizationManager->ChangeLanguage("tr");
    EXPECT_EQ(refills, 1);
    const std::string turkish = hub->LocalizationManager->LocalizedText(FinishPanel::kCompletedKey);
    // Makes sure the translation differs from the English text; otherwise the comparison below
    // would pass even if the label had never changed.
    EXPECT_NE(turkish, "Level Complete!");
    EXPECT_EQ(Panel()._completedText->text, turkish);
    EXPECT_EQ(Panel()._bossLevelOfferPanel->_hardLevelHeaderText->text,
              hub->LocalizationManager->LocalizedText(BossLevelOfferPanel::kHeaderKey));
    FinishLevel();
    PlayUntil(4);
    ASSERT_TRUE(WinShown());
    EXPECT_EQ(Panel().ButtonNext->GetComponentInChildren<Engine::Text>()->text, hub->LocalizationManager->LocalizedText("NEXT"))
        << "the scene's fixed labels follow too";
}

TEST_F(FinishPanelTest, AGonePanelHearsNothingMore) {
    ASSERT_TRUE(PlaceAt(21));
    // Destroyed at once and not at the end of a frame, so the subscription can be checked on the
    // next line. Panel() must not be used after this.
    Engine::DestroyImmediate(Panel().gameObject());
    EXPECT_FALSE(DebugOptions::OnIntersDelayTimeUpdated().HasSubscribers());
    FinishLevel();
    PlayUntil(4);
    // At 4 s the usual 2.75 s are long past, so an empty readyAt means that the signal was never
    // sent.
    EXPECT_FALSE(readyAt) << "no level end runs";
}

}  // namespace
