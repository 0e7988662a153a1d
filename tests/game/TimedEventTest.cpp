/*
 * Follows the timed event through its life: the remote list that decides where it is offered, the
 * start, the counting of level ends, success or failure, the reward, extra time, and resuming
 * after the process is killed. The tests act through the fixture's level, clock, button and video
 * helpers and judge by the controller's data, the open pages and what the settings store has
 * committed. Only committed keys survive KillAndRelaunch, so many tests check them right after an
 * action. Launch must come before the helpers that reach the controller, while stored keys and the
 * system language must be set before Launch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "tests/game/TimedEventFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::TimeSpan;
using GameTesting::TimedEventFixture;

// The time a freshly accepted event has. Waiting this long after the start puts the next level end
// past the deadline.
const TimeSpan kDay = TimeSpan::FromHours(24);
const TimeSpan kSecond = TimeSpan::FromSeconds(1);

// The event's remaining time, but for the few frames that ran since its clock started.
#define EXPECT_LEFT(span) EXPECT_NEAR(Event().GetRemainingTime().TotalSeconds(), (span).TotalSeconds(), 0.5)

// Builds the progress record exactly as the store is expected to hold it. The tests compare it as
// text, so member order and the absence of blanks matter: Record(7) is
// {"CompletedLevelCount":7,"RequestedLevelCount":30}.
std::string Record(int completed, int requested = 30) {
    return "{\"CompletedLevelCount\":" + std::to_string(completed) + ",\"RequestedLevelCount\":" +
           std::to_string(requested) + "}";
}

// The remote offer list as the controller reads it.
struct ListCase {
    std::string name;
    std::string text;
    // No value means the whole text is rejected, which is different from an empty list.
    std::optional<std::vector<int32_t>> levels;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class OfferList : public testing::TestWithParam<ListCase> {};

TEST_P(OfferList, ReadsDecimalNumbersBetweenCommasOrNothingAtAll) {
    EXPECT_EQ(TimeLevelEventController::ParseLevelList(GetParam().text), GetParam().levels);
}

// One bad piece rejects the entire list, so "15,,45" does not yield 15. Blanks are accepted around
// a number but not inside it. 2147483648 is one more than an int32_t can hold and must be refused
// instead of wrapping. Negative numbers pass, since the parser judges form and not whether such a
// level exists.
INSTANTIATE_TEST_SUITE_P(
    Texts, OfferList,
    testing::Values(ListCase{"OneLevel", "15", std::vector<int32_t>{15}},
                    ListCase{"SeveralInOrder", "15,45,90", std::vector<int32_t>{15, 45, 90}},
                    ListCase{"BlanksAroundNumbers", " 15 ,\t45 ", std::vector<int32_t>{15, 45}},
                    ListCase{"SignedNumbers", "+3,-2", std::vector<int32_t>{3, -2}},
                    ListCase{"AnEmptyPiece", "15,,45", std::nullopt}, ListCase{"ATrailingComma", "15,45,", std::nullopt},
                    ListCase{"NoListAtAll", "", std::nullopt}, ListCase{"NotANumber", "15,forty", std::nullopt},
                    ListCase{"AFraction", "1.5", std::nullopt}, ListCase{"BeyondInt32", "2147483648", std::nullopt},
                    ListCase{"ABlankInsideANumber", "1 5", std::nullopt}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// Whether a level start offers the event.
struct OfferCase {
    std::string name;
    std::string remote;
    int level;
    bool offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class TimedEventTest : public TimedEventFixture {};

class EventOffer : public TimedEventFixture, public testing::WithParamInterface<OfferCase> {};

TEST_P(EventOffer, OpensAtTheStartOfAnOfferLevelOnly) {
    const OfferCase& c = GetParam();
    Launch(c.remote);
    StartLevel(c.level);
    EXPECT_EQ(OnlyPage<TimeEventOfferPage>() != nullptr, c.offered);
    // OnlyPage also gives null when a page of another kind or several pages are open, so a null
    // offer does not yet prove that nothing opened.
    if (!c.offered) {
        EXPECT_TRUE(Pages().empty());
    }
}

// The malformed list contains 15 and the level is 15, yet no offer comes: a rejected list leaves
// no usable part behind.
INSTANTIATE_TEST_SUITE_P(Levels, EventOffer,
                         testing::Values(OfferCase{"AtAListedLevel", "15, 45", 15, true},
                                         OfferCase{"AtTheNextListedLevel", "15, 45", 45, true},
                                         OfferCase{"NotAtTheLevelAfter", "15, 45", 16, false},
                                         OfferCase{"NotFromAMalformedList", "15,,45", 15, false},
                                         OfferCase{"NotWithoutAList", "", 15, false}),
                         [](const testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

TEST_F(TimedEventTest, AMalformedListSaysFormatErrorAndOffersNothing) {
    Launch("15,,45");
    // The raw text is logged with a blank after it, and the search text includes that blank.
    EXPECT_TRUE(Engine::Log::Contains("EVENT STRING : 15,,45 ", Engine::LogType::Warning));
    EXPECT_TRUE(Engine::Log::Contains("FORMAT ERROR", Engine::LogType::Warning));
    EXPECT_TRUE(Event().OfferLevels().Levels.empty());
}

TEST_F(TimedEventTest, AWellFormedListIsLoggedNumberByNumber) {
    Launch("15, 45");
    EXPECT_TRUE(Engine::Log::Contains("EVENT ORDER INDEX 0 : 15", Engine::LogType::Warning));
    EXPECT_TRUE(Engine::Log::Contains("EVENT ORDER INDEX 1 : 45", Engine::LogType::Warning));
    EXPECT_FALSE(Engine::Log::Contains("FORMAT ERROR"));
}

TEST_F(TimedEventTest, TheOfferComesAgainAtEveryLevelStartUntilItIsTaken) {
    Launch();
    int rejected = 0;
    Event().OnEventOfferRejected.Add([&rejected] { ++rejected; });
    StartLevel(15);
    Press(OnlyPage<TimeEventOfferPage>()->_noThanksButton);
    EXPECT_EQ(rejected, 1);
    EXPECT_TRUE(Pages().empty());
    EXPECT_FALSE(Controller::IsEventActive());
    // The earlier refusal leaves no mark, so the same level number offers again. Only an active
    // event holds the offer back, which the third start below shows.
    StartLevel(15);  // a special or hard level while the counter stands at 15
    ASSERT_TRUE(OnlyPage<TimeEventOfferPage>());
    Press(OnlyPage<TimeEventOfferPage>()->_startButton);
    StartLevel(15);
    EXPECT_TRUE(Pages().empty()) << "no offer while an event runs";
}

TEST_F(TimedEventTest, StartingStoresAndCommitsTheEventAtOnce) {
    Launch();
    int started = 0;
    Event().OnEventStarted.Add([&started] { ++started; });
    AcceptOffer();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Pages().empty());
    // Committed opens the store's file itself instead of asking the running game, so it shows what
    // a killed process would leave behind.
    const Stored stored = Committed();
    EXPECT_EQ(stored.active, 1);
    EXPECT_EQ(stored.record, Record(0));
    EXPECT_EQ(stored.start, "2026-03-14T09:00:00") << "ISO 8601, local time, whole seconds";
    EXPECT_LEFT(kDay);
}

TEST_F(TimedEventTest, StartingWhileAnEventRunsChangesNothing) {
    Launch();
    AcceptOffer();
    FinishLevels(2);
    Wait(TimeSpan::FromHours(5));
    int started = 0;
    Event().OnEventStarted.Add([&started] { ++started; });
    // Asks for a start directly, without an offer page, because no offer opens while an event
    // runs. The stored start must stay at 09:00, leaving 24 - 5 = 19 hours.
    Event().RequestEvent();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Committed().start, "2026-03-14T09:00:00");
    EXPECT_LEFT(TimeSpan::FromHours(19));
    // A second start that subscribed to level ends again would count this one twice and give 4
    // instead of 3.
    FinishLevels(1);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 3) << "each level end counts once";
}

TEST_F(TimedEventTest, LevelEndsInTimeCountUpToTheThirtiethWhichOpensTheReward) {
    Launch();
    std::vector<bool> ended;
    Event().OnEventEnded.Add([&ended](bool success) { ended.push_back(success); });
    AcceptOffer();
    // Stops one short of the target, to show that 29 opens no page and that the next level end
    // alone completes the event.
    FinishLevels(29);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 29);
    EXPECT_EQ(EventPanel()._completedLevelCounterText->text, "29/30");
    EXPECT_EQ(Committed().record, Record(29)) << "every counted level is committed";
    EXPECT_TRUE(Pages().empty());
    FinishLevels(1);
    EXPECT_TRUE(OnlyPage<TimeEventCompletePage>());
    EXPECT_TRUE(Event().IsRewardReady());
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_TRUE(Engine::Log::Contains("EVENT COMPLETED"));
    EXPECT_EQ(EventPanel()._completedLevelCounterText->text, "30/30");
    // Further level ends must neither raise the count above 30 nor open a second reward page.
    FinishLevels(3);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 30) << "a completed event counts no more";
    EXPECT_EQ(Pages().size(), 1u);
}

TEST_F(TimedEventTest, ALevelEndAfterTheTimeFailsTheEventWithoutCountingIt) {
    Launch();
    std::vector<bool> ended;
    Event().OnEventEnded.Add([&ended](bool success) { ended.push_back(success); });
    AcceptOffer();
    FinishLevels(12);
    // Leaves just under one second, as a few frames have run since the start. The level end that
    // follows is still in time, and the second added after it takes the clock past the deadline.
    Wait(kDay - kSecond);
    FinishLevels(1);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 13) << "the last second still counts";
    Wait(kSecond);
    FinishLevels(1);
    auto* fail = OnlyPage<TimeEventFailPage>();
    ASSERT_TRUE(fail);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 13);
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_TRUE(Engine::Log::Contains("EVENT FAILED"));
    EXPECT_EQ(fail->_progressText->text, "13/30");
    FinishLevels(2);
    EXPECT_EQ(Pages().size(), 1u) << "a failed event hears no more level ends";
    // Failing does not clear the stored event. It stays active until the player gives up on the
    // fail page, so a relaunch can show that page again.
    EXPECT_EQ(Committed().active, 1) << "still there for the next start";
}

TEST_F(TimedEventTest, GivingUpResetsTheEvent) {
    Launch();
    AcceptOffer();
    FinishLevels(4);
    Wait(kDay);
    FinishLevels(1);
    Press(OnlyPage<TimeEventFailPage>()->_continueButton);
    EXPECT_TRUE(Pages().empty());
    EXPECT_FALSE(Controller::IsEventActive());
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 0);
    EXPECT_EQ(Committed().active, 0);
    EXPECT_EQ(Committed().record, "");
    // After the reset no event is listening, so this level end must leave the count at zero.
    FinishLevels(1);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 0);
}

TEST_F(TimedEventTest, AWatchedExtraTimeVideoRestartsAOneHourClockWithTheCountKept) {
    Launch();
    AcceptOffer();
    FinishLevels(20);
    // From 09:00 on the 14th, 26 hours lead to 11:00 on the 15th. That moment, and not the old
    // deadline, becomes the new start once the video has been watched.
    Wait(kDay + TimeSpan::FromHours(2));
    FinishLevels(1);
    Press(OnlyPage<TimeEventFailPage>()->_addExtraTimeButton);
    EXPECT_TRUE(Pages().empty()) << "the page goes before the video closes";
    EXPECT_EQ(VideoTags().back(), std::optional<std::string>("EVENT_EXTRATIME"));
    CloseVideo(true);
    EXPECT_LEFT(TimeSpan::FromHours(1));
    EXPECT_EQ(Committed().start, "2026-03-15T11:00:00") << "the new start is committed at once";
    // Counting resumes from the 20 levels kept, so this one makes 21. The level end that found the
    // time over was never counted, and neither is the one after the extra hour.
    FinishLevels(1);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 21);
    Wait(TimeSpan::FromHours(1));
    FinishLevels(1);
    EXPECT_TRUE(OnlyPage<TimeEventFailPage>());
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 21);
}

TEST_F(TimedEventTest, AnExtraTimeVideoNotWatchedChangesNothing) {
    Launch();
    AcceptOffer();
    FinishLevels(5);
    Wait(kDay);
    FinishLevels(1);
    Press(OnlyPage<TimeEventFailPage>()->_addExtraTimeButton);
    // The page has already closed when the video reports back, so an unwatched video leaves a
    // failed event with no page: the old start stays, no time is left and level ends are ignored.
    CloseVideo(false);
    EXPECT_EQ(Event().GetRemainingTime(), TimeSpan{});
    EXPECT_EQ(Committed().start, "2026-03-14T09:00:00");
    FinishLevels(1);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 5);
    EXPECT_TRUE(Pages().empty()) << "the failed event stays failed without a new page";
}

// Taking the reward from the complete page.
struct RewardCase {
    std::string name;
    bool withVideo;
    std::optional<bool> videoWatched;  // none: no video asked for
    // The expected growth of the owned hints over the number held before the reward button is
    // pressed.
    int hints;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class EventReward : public TimedEventFixture, public testing::WithParamInterface<RewardCase> {};

TEST_P(EventReward, ResetsTheEventAtOnceAndGrantsItsHints) {
    const RewardCase& c = GetParam();
    Launch();
    AcceptOffer();
    FinishLevels(30);
    const int before = Hints();
    auto* complete = OnlyPage<TimeEventCompletePage>();
    ASSERT_TRUE(complete);
    Press(c.withVideo ? complete->_getRewardWithAdButton : complete->_getRewardButton);
    EXPECT_TRUE(Pages().empty());
    EXPECT_FALSE(Event().IsRewardReady());
    // This has to be checked before CloseVideo, because the reset must already be committed while
    // the video is showing. Otherwise a kill during the video would leave the reward to be claimed
    // again.
    EXPECT_EQ(Committed().active, 0) << "reset before the video closes";
    EXPECT_EQ(Committed().record, "");
    // Tests whether a video is expected at all, not how it ended: false still enters this branch
    // and closes the video unwatched.
    if (c.videoWatched) {
        EXPECT_EQ(VideoTags().back(), std::optional<std::string>("EVENT_HINT"));
        CloseVideo(*c.videoWatched);
    } else {
        EXPECT_TRUE(VideoTags().empty());
    }
    EXPECT_EQ(Hints() - before, c.hints);
}

// The plain button gives 3 hints and a watched video gives 6. The event is reset before the video
// ends, so leaving the video early grants nothing and the 3 hints can no longer be taken instead.
INSTANTIATE_TEST_SUITE_P(Choices, EventReward,
                         testing::Values(RewardCase{"ThreeHintsAtOnce", false, std::nullopt, 3},
                                         RewardCase{"SixAfterAWatchedVideo", true, true, 6},
                                         RewardCase{"NoneWhenTheVideoIsNotWatched", true, false, 0}),
                         [](const testing::TestParamInfo<RewardCase>& info) { return info.param.name; });

TEST_F(TimedEventTest, QuittingWithTheRewardPendingGrantsThreeHintsAndResets) {
    Launch();
    AcceptOffer();
    FinishLevels(30);
    const int before = Hints();
    // Quitting with the complete page still open grants the same 3 hints as its plain button.
    // KillAndRelaunch skips this path, as it removes the scene without quitting.
    Engine::Application::Quit();
    EXPECT_EQ(Hints() - before, 3);
    EXPECT_EQ(Committed().active, 0);
}

TEST_F(TimedEventTest, AVideoClosingAfterTheControllerIsGoneGrantsNothingAndDoesNotCrash) {
    Launch();
    AcceptOffer();
    FinishLevels(30);
    Press(OnlyPage<TimeEventCompletePage>()->_getRewardWithAdButton);
    // Taken after the button press, so it also holds whatever the press itself did to the hints.
    // Only the late video result can change the number from here on.
    const int before = Hints();
    // The video's callback outlives the controller that asked for it. The Step lets the
    // destruction finish before the video closes, and Event() must not be used after this line.
    Engine::Destroy(&Event());
    Step(kFrame);
    CloseVideo(true);
    EXPECT_EQ(Hints(), before);
}

TEST_F(TimedEventTest, AReachedTargetWithoutATakenRewardIsOfferedAgainEvenAfterItsTime) {
    Launch();
    AcceptOffer();
    FinishLevels(30);
    // 54 hours is 30 more than the event lasts. The stored 30/30 must therefore outweigh the
    // expired clock on the relaunch, or the fail page would open.
    Wait(TimeSpan::FromHours(54));
    KillAndRelaunch();
    EXPECT_TRUE(OnlyPage<TimeEventCompletePage>());
    EXPECT_TRUE(Event().IsRewardReady());
    const int before = Hints();
    Press(OnlyPage<TimeEventCompletePage>()->_getRewardButton);
    EXPECT_EQ(Hints() - before, 3);
}

// Killing the game at a stage of the event and starting it again.
struct RelaunchCase {
    std::string name;
    // Runs outside the fixture class, so it can use only the fixture's public helpers.
    std::function<void(TimedEventFixture&)> reach;  // from an accepted offer
    int active;
    std::string record;
    std::string start;
    // Compared with the page's TypeName; an empty text means that no page may be open.
    std::string page;  // the page open after the relaunch, if any
    int count;
};
void PrintTo(const RelaunchCase& c, std::ostream* os) { *os << c.name; }

class EventRelaunch : public TimedEventFixture, public testing::WithParamInterface<RelaunchCase> {
protected:
    // Turns the open pages into one comparable text. "several" matches no expected value, so a
    // second page opened by the relaunch fails the test.
    std::string OpenPageKind() const {
        const auto open = Pages();
        if (open.empty()) return "";
        return open.size() == 1 ? std::string(open.front()->TypeName()) : "several";
    }
};

TEST_P(EventRelaunch, ResumesFromTheCommittedKeys) {
    const RelaunchCase& c = GetParam();
    Launch();
    AcceptOffer();
    c.reach(*this);
    KillAndRelaunch();
    // Read after the relaunch, so it also covers what the new scene wrote to the store while it
    // resumed the event.
    const Stored stored = Committed();
    EXPECT_EQ(stored.active, c.active);
    EXPECT_EQ(stored.record, c.record);
    EXPECT_EQ(stored.start, c.start);
    EXPECT_EQ(OpenPageKind(), c.page);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, c.count);
}

// A reset clears the active flag and the record but leaves the old start in the store, which is
// why RewardTaken and GivenUp still expect 09:00 on the 14th. With the flag at 0 that start has no
// effect: no page opens and the count is 0.
INSTANTIATE_TEST_SUITE_P(
    Stages, EventRelaunch,
    testing::Values(
        RelaunchCase{"JustStarted", [](TimedEventFixture&) {}, 1, Record(0), "2026-03-14T09:00:00", "", 0},
        RelaunchCase{"Counting", [](TimedEventFixture& t) { t.FinishLevels(7); }, 1, Record(7), "2026-03-14T09:00:00",
                     "", 7},
        RelaunchCase{"TimeRanOutWhileClosed",
                     [](TimedEventFixture& t) {
                         // No level end follows the wait, so nothing has failed the event before
                         // the kill. The relaunch has to find the expired clock by itself and open
                         // the fail page.
                         t.FinishLevels(7);
                         t.Wait(kDay);
                     },
                     1, Record(7), "2026-03-14T09:00:00", "TimeEventFailPage", 7},
        RelaunchCase{"FailedAndLeftOpen",
                     [](TimedEventFixture& t) {
                         t.FinishLevels(3);
                         t.Wait(kDay);
                         t.FinishLevels(1);
                     },
                     1, Record(3), "2026-03-14T09:00:00", "TimeEventFailPage", 3},
        RelaunchCase{"CompletedAndLeftOpen", [](TimedEventFixture& t) { t.FinishLevels(30); }, 1, Record(30),
                     "2026-03-14T09:00:00", "TimeEventCompletePage", 30},
        RelaunchCase{"RewardTaken",
                     [](TimedEventFixture& t) {
                         t.FinishLevels(30);
                         t.Press(t.OnlyPage<TimeEventCompletePage>()->_getRewardButton);
                     },
                     0, "", "2026-03-14T09:00:00", "", 0},
        RelaunchCase{"GivenUp",
                     [](TimedEventFixture& t) {
                         t.Wait(kDay);
                         t.FinishLevels(1);
                         t.Press(t.OnlyPage<TimeEventFailPage>()->_continueButton);
                     },
                     0, "", "2026-03-14T09:00:00", "", 0},
        RelaunchCase{"ExtraTimeGranted",
                     [](TimedEventFixture& t) {
                         // Nine levels count, the tenth level end comes too late and is dropped,
                         // and the one after the video makes 10. The new start is one day after
                         // the first, and the few frames in between vanish in whole seconds.
                         t.FinishLevels(9);
                         t.Wait(kDay);
                         t.FinishLevels(1);
                         t.Press(t.OnlyPage<TimeEventFailPage>()->_addExtraTimeButton);
                         t.CloseVideo(true);
                         t.FinishLevels(1);
                     },
                     1, Record(10), "2026-03-15T09:00:00", "", 10}),
    [](const testing::TestParamInfo<RelaunchCase>& info) { return info.param.name; });

TEST_F(TimedEventTest, ARelaunchedEventCountsOnFromItsStoredCountAndKeepsItsEnd) {
    Launch();
    AcceptOffer();
    FinishLevels(10);
    // The device clock keeps running across the relaunch, so 24 - 6 = 18 hours remain. Restarting
    // the clock at launch would give 24.
    Wait(TimeSpan::FromHours(6));
    KillAndRelaunch();
    EXPECT_EQ(EventPanel()._completedLevelCounterText->text, "10/30");
    EXPECT_LEFT(TimeSpan::FromHours(18));
    // With the 10 stored levels this makes exactly 30. Had the count begun again at zero, no
    // reward page would open.
    FinishLevels(20);
    EXPECT_TRUE(OnlyPage<TimeEventCompletePage>());
}

// A running event whose stored start or progress cannot be read.
struct DamagedCase {
    std::string name;
    std::string record;
    std::string start;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedEvent : public TimedEventFixture, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedEvent, IsResetAndOfferedAgain) {
    const DamagedCase& c = GetParam();
    StoreRunningEvent(c.record, c.start);
    Launch();
    // The offer comes during Launch, with no StartLevel call: resetting an unreadable event offers
    // it again at once.
    EXPECT_TRUE(OnlyPage<TimeEventOfferPage>());
    EXPECT_TRUE(Engine::Log::Contains("cannot be read", Engine::LogType::Warning));
    EXPECT_EQ(Committed().active, 0);
    EXPECT_EQ(Committed().record, "");
    Press(OnlyPage<TimeEventOfferPage>()->_startButton);
    EXPECT_TRUE(Controller::IsEventActive());
    EXPECT_LEFT(kDay);
    // Gives 1 even in the cases whose record held a readable 4, as an unreadable start discards
    // the progress too.
    FinishLevels(1);
    EXPECT_EQ(Event().GetEventData().CompletedLevelCount, 1);
}

// The active flag is set in each case, so an event is expected but cannot be restored. The first
// case has the flag and nothing else, the second is JSON cut off after the colon, and the last has
// the shape of a date but month 13, day 40 and hour 25.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedEvent,
    testing::Values(DamagedCase{"StoppedBeforeAnythingWasSaved", "", ""},
                    DamagedCase{"ProgressNotJson", "{\"CompletedLevelCount\":", "2026-03-14T09:00:00"},
                    DamagedCase{"ProgressOfTheWrongType", "{\"CompletedLevelCount\":\"seven\"}", "2026-03-14T09:00:00"},
                    DamagedCase{"StartMissing", Record(4), ""}, DamagedCase{"StartNotADate", Record(4), "yesterday"},
                    DamagedCase{"StartOutOfRange", Record(4), "2026-13-40T25:00:00"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// A start stored by an earlier version in the device culture's general date-and-time form.
struct StartCase {
    std::string name;
    std::string language;
    std::string stored;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StoredStart : public TimedEventFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(StoredStart, IsReadIsoFirstThenInTheDeviceCulture) {
    const StartCase& c = GetParam();
    // Set before Launch, because the stored start is read while the scene comes up. It is separate
    // from the game's text language, which the fixture sets to English.
    Engine::SystemInfo::systemLanguage = c.language;
    StoreRunningEvent(Record(5), c.stored);
    Launch();
    EXPECT_TRUE(Pages().empty());
    EXPECT_EQ(Event().StartDateTime(), Engine::DateTime::FromParts(2026, 3, 14, 3, 4, 5));
    // From 03:04:05 to the test clock's 09:00:00 is 5:55:55, which leaves 18:04:05 of the day.
    EXPECT_LEFT(kDay - TimeSpan::FromSeconds(5 * 3600 + 55 * 60 + 55));
    // Losing focus makes the game save, which replaces a start in a culture's form with the ISO
    // one.
    Engine::Application::SetFocus(false);
    EXPECT_EQ(Committed().start, "2026-03-14T03:04:05") << "written back as ISO 8601";
}

// Each text means the same moment. The English and invariant forms put the month first, the German
// and Turkish ones the day. Arabic has no form of its own here and falls back to the invariant
// one.
INSTANTIATE_TEST_SUITE_P(Forms, StoredStart,
                         testing::Values(StartCase{"Iso", "en", "2026-03-14T03:04:05"},
                                         StartCase{"English", "en", "3/14/2026 3:04:05 AM"},
                                         StartCase{"German", "de", "14.03.2026 03:04:05"},
                                         StartCase{"Turkish", "tr", "14.03.2026 03:04:05"},
                                         StartCase{"InvariantForOtherLanguages", "ar", "03/14/2026 03:04:05"}),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

}  // namespace
