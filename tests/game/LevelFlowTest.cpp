/*
 * Drives levels through the built game scene: a saved level number is turned into a file number by
 * the remote level order, then into an address, and the store or the resource fallback answers
 * with a level placed under the hub. Tests write orders and saved progress first, because the
 * scene is built and its first level requested from them, and attach listeners once the hub
 * exists. From there they solve the placed level, continue, and compare the saved number with the
 * notifications heard. Main, hard and special levels share this path but differ in how they pick
 * the file and in whether finishing moves the main number on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Addressables.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/LevelAddressManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/UI/Init.h"
#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Data::PlayerData;
using Strings = std::vector<std::string>;

// "{"LevelOrderListItems":[...]}" with the given level ids in order.
std::string Order(const std::vector<int>& ids) {
    // Order({3, 1}) gives two items, DummyLevelNumber 1 with LevelId 3 and DummyLevelNumber 2 with
    // LevelId 1. An empty list still gives a well-formed document, with an empty array, which is a
    // different input from no text at all.
    std::string items;
    for (size_t i = 0; i < ids.size(); ++i)
        items += (i ? "," : "") + std::string(R"({"DummyLevelNumber":)") + std::to_string(i + 1) + R"(,"LevelId":)" +
                 std::to_string(ids[i]) + "}";
    return R"({"LevelOrderListItems":[)" + items + "]}";
}

// The remote-configuration client's values, as the start-up chain leaves them.
void Remote(const std::string& key, const std::string& value) {
    // The value goes in as a client default with null callbacks, so a test has nothing to wait for
    // before it builds the scene.
    Platform::Sdk::FirebaseRemoteConfig::Instance().SetDefaults({{key, value}}, nullptr, nullptr);
}

// Serves the fixture levels by address and adds the steps the flow tests share: solve what is
// placed, then wait for what replaces it.
class LevelFlowTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Comes after the base set-up, because the overlay is made below the base fixture's
        // folder, and before a test builds a scene, so that its levels are read from the overlay.
        UseFixtureLevels();
    }
    // Every real mechanic of the placed level succeeds (a later step once it shows); then the
    // finish takes its two seconds.
    void Solve() {
        // A failed ASSERT here leaves this helper and not the test that called it, so the caller's
        // later checks still run and may fail as a consequence.
        LevelBehaviour* level = Placed();
        ASSERT_TRUE(level);
        // Ten rounds of 0.6 seconds give a level at most 6 seconds to complete. A round is needed
        // for each step that becomes active only after an earlier one has succeeded.
        for (int round = 0; round < 10 && !level->IsLevelCompleted(); ++round) {
            // Decoys are passed over since they are no part of the solution, and inactive
            // mechanics since their step has not come yet. A mechanic that stays active is told of
            // its success again in the next round.
            for (const auto& m : level->MechanicWrapper()->MultiMechanics())
                if (!m->IsFakeMechanic() && m->gameObject()->activeInHierarchy()) m->MechanicSuccess();
            PlayFast(0.6);
        }
        ASSERT_TRUE(level->IsLevelCompleted());
        // The extra tenth of a second puts the clock past the finish delay, so the finish
        // notifications have been raised when the caller looks.
        PlayFast(LevelBehaviour::kFinishWithoutAnimation + 0.1);
    }
    // Frames until a level other than `previous` is placed.
    LevelBehaviour* NextPlaced(const LevelBehaviour* previous, double seconds = 3) {
        // The time limit is turned into frames at 120 a second: the default 3 seconds are 360
        // frames. The previous level may be destroyed meanwhile, so its pointer is compared and
        // never followed.
        world->StepUntil([&] { return Placed() && Placed() != previous; }, static_cast<int>(seconds * 120), Frame());
        // Both ways of running out of time give null: the previous level still in place, or no
        // level placed at all.
        return Placed() != previous ? Placed() : nullptr;
    }
    // Null reads as "none", so a missing level shows up as a failed name comparison instead of a
    // crash.
    static std::string NameOf(const LevelBehaviour* level) { return level ? level->gameObject()->name : "none"; }
};

// A normal level uses the first number and ignores the second. A special level puts the second
// number first: level 1 of chapter 4 is SP4_LV1. An unknown kind falls back to the bare first
// number.
TEST_F(LevelFlowTest, TheRequestKindNamesTheAddress) {
    EXPECT_EQ(LevelAddressManager::AddressFor("NormalLevel", 7, 0), "Level7");
    EXPECT_EQ(LevelAddressManager::AddressFor("NormalLevel", 12, 3), "Level12");
    EXPECT_EQ(LevelAddressManager::AddressFor("SpecialLevel", 1, 4), "SP4_LV1");
    EXPECT_EQ(LevelAddressManager::AddressFor("SpecialLevel", 2, 3), "SP3_LV2");
    EXPECT_EQ(LevelAddressManager::AddressFor("Anything", 5, 2), "5");
}

// A main-series number through the remote level order.
struct OrderCase {
    // Also used as the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::string order;  // the remote text of the level order
    int levelNumber;
    // Whether the level manager should count the order as fetched. A missing, empty or unreadable
    // order all count as not fetched.
    bool fetched;
    std::vector<int> files;  // the file numbers it may play
};
// The test framework finds this by argument lookup and prints the case's name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Runs the number mapping over the order cases, with the overlay of fixture levels from the flow
// fixture in place.
class LevelOrderTest : public LevelFlowTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LevelOrderTest, TheLevelNumberMapsThroughTheOrder) {
    const OrderCase& c = GetParam();
    // A case with empty order text leaves the key unset, which is how a client without a remote
    // order is tested.
    if (!c.order.empty()) Remote("LevelOrder_0", c.order);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    EXPECT_EQ(Levels()->IsRemoteFetched(), c.fetched);
    // A number past the end of the order is answered at random, so one draw would prove little.
    // Eight draws must all fall among the allowed files; where the case lists a single file, the
    // answer has to be the same each time.
    for (int draw = 0; draw < 8; ++draw) {
        const int file = Levels()->LevelFileNumberFor(c.levelNumber);
        EXPECT_NE(std::find(c.files.begin(), c.files.end(), file), c.files.end()) << file;
    }
}

// Level numbers count from 1 and entries from 0. With the order 3, 1, 2, level 1 reads entry 0 and
// plays file 3, level 3 reads entry 2 and plays file 2, and level 4 may play any of the three.
// Numbers below 1 are raised to 1 first, so 0 plays file 3 here, while -4 without an order plays
// file 1.
INSTANTIATE_TEST_SUITE_P(
    Orders, LevelOrderTest,
    ::testing::Values(OrderCase{"TheFirstLevelPlaysEntryZero", Order({3, 1, 2}), 1, true, {3}},
                      OrderCase{"TheLastEntryPlaysItsOwn", Order({3, 1, 2}), 3, true, {2}},
                      OrderCase{"PastTheEndALevelOfTheOrderAtRandom", Order({3, 1, 2}), 4, true, {1, 2, 3}},
                      OrderCase{"WithoutAnOrderTheNumberItself", "", 4, false, {4}},
                      OrderCase{"AnEmptyOrderCountsAsNone", Order({}), 2, false, {2}},
                      OrderCase{"TextThatIsNoOrderCountsAsNone", "{LevelOrder", 5, false, {5}},
                      OrderCase{"ANumberBelowOneLooksUpAsOne", Order({3, 1, 2}), 0, true, {3}},
                      OrderCase{"ANumberBelowOneWithoutAnOrderIsOne", "", -4, false, {1}}),
    [](const auto& info) { return info.param.name; });

// Level 9 lies past an order of five. If the draws are even, forty of them agree with a chance of
// 5 to the power of -39, so seeing one value means the choice was kept rather than drawn again.
TEST_F(LevelFlowTest, PastTheEndTheRandomLevelIsDrawnAnewAtEveryStart) {
    Remote("LevelOrder_0", Order({1, 2, 3, 4, 5}));
    hub = BuildGameScene();
    std::set<int> seen;
    for (int draw = 0; draw < 40; ++draw) seen.insert(Levels()->LevelFileNumberFor(9));
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(LevelFlowTest, TheFirstLevelIsPlacedUnderTheRootWithItsHintAndTheLoadingScreenClosed) {
    // Entry 0 holds 3, so level 1 must load the prefab at Level3. A lookup that ignored the order
    // would load Level1 and fail the name check.
    Remote("LevelOrder_0", Order({3, 1, 2}));
    LevelBehaviour* level = StartAt(1);
    ASSERT_TRUE(level);
    EXPECT_EQ(NameOf(level), "FindDifferenceLevel(Clone)") << "entry 0's level";
    EXPECT_EQ(level->transform()->parent(), Levels()->LevelTemplateMain()->transform());
    EXPECT_TRUE(level->HintBehaviour()->IsPointerShown()) << "the first level shows its hint at once";
    EXPECT_FALSE(hub->LoadingScreen->LoadingCanvas()->gameObject()->activeSelf());
}

TEST_F(LevelFlowTest, FinishingAMainLevelReportsItThenSavesTheNextNumberThenSaysItIsFinished) {
    LevelBehaviour* level = StartAt(2);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->HintBehaviour()->IsPointerShown()) << "only the first level shows its hint by itself";
    Strings heard;
    // Both listeners read the saved number at the moment they are called. The recorded 2 and then
    // 3 therefore prove that the save happens between the two notifications, and not just that
    // both were raised.
    Levels()->OnNormalLevelFinishedNotif.Add([&] { heard.push_back("finished " + std::to_string(PlayerData::CurrentLevelId())); });
    hub->EventManager->OnLevelFinished.Add([&](bool ok) {
        heard.push_back(std::string("level finished ") + (ok ? "true " : "false ") + std::to_string(PlayerData::CurrentLevelId()));
    });
    Solve();
    EXPECT_EQ(heard, (Strings{"finished 2", "level finished true 3"}));
    EXPECT_TRUE(Engine::Log::Contains(LevelManager::kLevelCompleted));
    // Raised by hand on a level already counted: the number must stay 3, or a repeated finish
    // would skip a level.
    level->OnLevelFinished.Raise();  // a second finish of the same level
    EXPECT_EQ(PlayerData::CurrentLevelId(), 3) << "counted once";
    EXPECT_EQ(PlayerData::IsGameCompleted(), 0) << "without a level order there is no last level";
}

// The order has three entries and play starts at level 2, so the first finish must leave the game
// open and the second, at level 3, must complete it. The saved number still moves on to 4, one
// past the order.
TEST_F(LevelFlowTest, TheLastLevelOfTheOrderCompletesTheGame) {
    Remote("LevelOrder_0", Order({2, 3, 1}));
    ASSERT_TRUE(StartAt(2));
    Solve();
    EXPECT_EQ(PlayerData::IsGameCompleted(), 0);
    // Taken before continuing, because the wait recognises the next level by its differing from
    // this one.
    LevelBehaviour* previous = Placed();
    Levels()->ContinueToNextLevel();
    ASSERT_TRUE(NextPlaced(previous));
    Solve();
    EXPECT_EQ(PlayerData::IsGameCompleted(), 1);
    EXPECT_EQ(PlayerData::CurrentLevelId(), 4);
}

TEST_F(LevelFlowTest, ContinuingReleasesTheLevelAndPlacesTheNext) {
    LevelBehaviour* first = StartAt(1);
    ASSERT_TRUE(first);
    // A Ref reads as empty once its object is destroyed, which a raw pointer cannot tell. That is
    // what lets the test check the release after the next level has come.
    const Engine::Ref<LevelBehaviour> held(first);
    Solve();
    Levels()->ContinueToNextLevel();
    LevelBehaviour* second = NextPlaced(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(NameOf(second), "TapRotateLevel(Clone)");
    EXPECT_FALSE(held) << "the previous level is destroyed";
    EXPECT_FALSE(InputController::IsInputDeactivated()) << "each level starts unlocked";
}

// Adding one to the largest int would overflow, so a finish at that number must leave it as it is.
// The level also has no file, which makes the fallback level the one that is solved.
TEST_F(LevelFlowTest, TheLargestLevelNumberDoesNotWrapRound) {
    ASSERT_TRUE(StartAt(std::numeric_limits<int>::max())) << "its file is missing: the fallback plays";
    Solve();
    EXPECT_EQ(PlayerData::CurrentLevelId(), std::numeric_limits<int>::max());
}

TEST_F(LevelFlowTest, AReleasedLevelReadsAsNone) {
    ASSERT_TRUE(StartAt(1));
    // The current level must read as null at once, not when the object is finally gone. The frame
    // stepped afterwards checks that the answer stays the same once the release has run its
    // course.
    Levels()->ClearLevel();
    EXPECT_EQ(Levels()->CurrentLevel(), nullptr) << "already in the frame of its release";
    EXPECT_EQ(LevelManager::PlacedLevel(hub), nullptr);
    Frames(1);
    EXPECT_EQ(Levels()->CurrentLevel(), nullptr);
}

// A request the store does not answer with a level takes the resource fallback.
struct FallbackCase {
    std::string name;
    int levelNumber;
    // What the simulated store does with the request. Succeed does not promise a level: the stored
    // object may be of another kind, or the address may have no file or no catalog entry.
    Engine::AddressableOutcome outcome;
    std::string overrides;  // resources in place of the shipped ones
    // True when the fallback should end in a placed level, false when the fallback itself must
    // fail and be reported.
    bool placed;
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

// Built on the plain level fixture, since each case chooses its own resource overrides when it
// sets up the overlay.
class FallbackTest : public GameTesting::LevelFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, TheFallbackLevelIsPlacedAndReportedOrItsFailureIs) {
    const FallbackCase& c = GetParam();
    UseFixtureLevels(c.overrides);
    // The outcome is set before the scene exists, so the scene's first request already meets it.
    Engine::Addressables::Simulate().SetMode("Level" + std::to_string(c.levelNumber), c.outcome);
    // The start is written out here instead of using StartAt, which would step frames until a
    // level is placed. The listeners below have to be attached between building the scene and the
    // first frame, or the report could be missed.
    PlayerData::CurrentLevelId(c.levelNumber);
    hub = BuildGameScene();
    ASSERT_TRUE(hub);
    std::vector<std::pair<int, int>> loaded, failed;
    hub->LevelAddressManager->OnResourceLevelLoaded.Add([&](int a, int b) { loaded.emplace_back(a, b); });
    hub->LevelAddressManager->OnResourceLevelFailedToLoad.Add([&](int a, int b) { failed.emplace_back(a, b); });
    // A fixed time rather than a wait for a level, because in the failing case no level ever
    // comes.
    PlayFast(2);
    LevelBehaviour* level = Placed();
    if (c.placed) {
        ASSERT_TRUE(level);
        // Searching backwards from position 0 is a test for a prefix, so a suffix such as
        // "(Clone)" does not matter.
        EXPECT_EQ(level->gameObject()->name.rfind("Level355", 0), 0u) << level->gameObject()->name;
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].first, c.levelNumber);
        // The report carries the requested number and then the fallback's, which may be any from
        // 355 to 359.
        EXPECT_GE(loaded[0].second, 355);
        EXPECT_LE(loaded[0].second, 359);
        EXPECT_TRUE(failed.empty());
    } else {
        EXPECT_FALSE(level);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].first, c.levelNumber);
        EXPECT_TRUE(Engine::Log::Contains(LevelAddressManager::kFallbackFailed, Engine::LogType::Error));
    }
}

using Engine::AddressableOutcome;
// The first five cases fail at different points of the addressable request and must all end in the
// fallback. The last also replaces the fallback resource with something that is no level, so the
// failure report and the error log are all that is left.
INSTANTIATE_TEST_SUITE_P(
    Requests, FallbackTest,
    ::testing::Values(FallbackCase{"ARefusedRequest", 1, AddressableOutcome::Refuse, "", true},
                      FallbackCase{"AFailedLoad", 1, AddressableOutcome::Fail, "", true},
                      FallbackCase{"AStoredObjectThatIsNoLevel", 6, AddressableOutcome::Succeed, "", true},
                      FallbackCase{"AnAddressWithoutItsFile", 7, AddressableOutcome::Succeed, "", true},
                      FallbackCase{"AnAddressMissingFromTheCatalog", 40, AddressableOutcome::Succeed, "", true},
                      FallbackCase{"AFallbackThatIsNoLevelEither", 1, AddressableOutcome::Refuse, "NotALevel", false}),
    [](const auto& info) { return info.param.name; });

// Starts hard levels from a main level. In these tests main level 11 gives hard index 0, 21 gives
// 1, 31 gives 2 and 41 gives 3.
class HardLevelTest : public LevelFlowTest {
protected:
    // An empty hardOrder leaves alone whatever order the test wrote before. The result is null
    // when either the main or the hard level fails to arrive.
    LevelBehaviour* StartHard(int levelNumber, const std::string& hardOrder) {
        if (!hardOrder.empty()) Remote("HardLevelOrder_0", hardOrder);
        LevelBehaviour* main = StartAt(levelNumber);
        if (!main) return nullptr;
        // Can be set only after StartAt, which builds the hub.
        hub->RemoteConfigManager->HardLevelWithRewarded = false;
        Levels()->BossLevelSelected(false);
        return NextPlaced(main);
    }
};

TEST_F(HardLevelTest, TheOfferAfterLevelTenPlaysHardIndexZeroFromTheHardOrder) {
    std::vector<int> started, selected;
    Remote("HardLevelOrder_0", Order({4, 5}));
    ASSERT_TRUE(StartAt(11));
    hub->RemoteConfigManager->HardLevelWithRewarded = false;
    // StartHard is not used here because the listeners must be attached after the main level is
    // placed and before the hard one is chosen.
    Levels()->OnHardLevelStarted.Add([&](int h) { started.push_back(h); });
    Levels()->OnBossLevelSelected.Add([&](int f) { selected.push_back(f); });
    LevelBehaviour* main = Placed();
    Levels()->BossLevelSelected(false);
    // Both notifications come within the call itself, before a frame is run. One carries the hard
    // index 0, the other the file number 4 found at that entry.
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_EQ(selected, std::vector<int>{4});
    PlayFast(0.5);
    EXPECT_EQ(PlayerData::InBossLevel(), 0) << "the sweep runs first";
    LevelBehaviour* hard = NextPlaced(main);
    ASSERT_TRUE(hard);
    EXPECT_EQ(NameOf(hard), "OrderedLevel(Clone)");
    EXPECT_EQ(PlayerData::InBossLevel(), 1);
    EXPECT_EQ(Levels()->CurrentHardLevelIndex(), 0);
}

// The order has entries 0 and 1, and level 41 asks for index 3. The index then serves as the file
// number, without wrapping round or drawing at random as the main series does.
TEST_F(HardLevelTest, AnIndexOutsideTheHardOrderPlaysItsOwnNumber) {
    Remote("HardLevelOrder_0", Order({4, 5}));
    LevelBehaviour* hard = StartHard(41, "");
    ASSERT_TRUE(hard);
    EXPECT_EQ(Levels()->CurrentHardLevelIndex(), 3);
    EXPECT_EQ(NameOf(hard), "FindDifferenceLevel(Clone)") << "hard index 3 plays file 3";
}

TEST_F(HardLevelTest, FinishingAHardLevelKeepsTheNumberAndContinuingGoesBackToTheMainSeries) {
    // Level 21 gives hard index 1, whose entry plays file 3. The completion report below carries
    // the index 1, not that file number.
    LevelBehaviour* hard = StartHard(21, Order({4, 3}));
    ASSERT_TRUE(hard);
    std::vector<int> completed;
    Levels()->OnHardLevelCompleted.Add([&](int h) { completed.push_back(h); });
    Solve();
    EXPECT_EQ(completed, std::vector<int>{1});
    EXPECT_EQ(PlayerData::InBossLevel(), 0);
    EXPECT_EQ(PlayerData::CurrentLevelId(), 21);
    Levels()->ContinueToNextLevel();
    LevelBehaviour* main = NextPlaced(hard, 8);
    ASSERT_TRUE(main);
    EXPECT_EQ(PlayerData::InBossLevel(), 0);
}

TEST_F(HardLevelTest, AnInterruptedHardLevelIsResumedAtTheNextStartWithoutAVideo) {
    // Saved before the scene is built, as if the game had been closed during a hard level.
    PlayerData::InBossLevel(1);
    LevelBehaviour* level = StartAt(31);
    ASSERT_TRUE(level);
    // StartAt returns the first level placed, which should already be the hard one. Eight more
    // seconds must bring no replacement, so null is the expected answer here.
    LevelBehaviour* resumed = NextPlaced(level, 8);
    EXPECT_FALSE(resumed) << "the first start already resumed it";
    EXPECT_EQ(Levels()->CurrentHardLevelIndex(), 2);
    EXPECT_EQ(NameOf(level), "TapRotateLevel(Clone)") << "hard index 2 without an order plays file 2";
}

class SpecialLevelTest : public LevelFlowTest {
protected:
    // The progress document with chapter entry 0 at that chapter and position; the store appends
    // the shipped chapters' entries after it.
    static void FirstChapterAt(int chapter, int position) {
        // The position counts from 0 while addresses count from 1: chapter 3 at position 1 is
        // SP3_LV2.
        PlayerData::SpecialLevelDatas(R"({"newSpecialLevelLoadDatas":[{"IsUnlock":true,"PlayerCurrentIndexInChapter":)" +
                                      std::to_string(position) + R"(,"OrderId":0,"IsCompleted":false,"ChapterId":)" +
                                      std::to_string(chapter) + "}]}");
    }
};

TEST_F(SpecialLevelTest, AChapterLevelIsRequestedAtMidSweepAndPlacedAThirdOfTheSweepLater) {
    FirstChapterAt(3, 1);
    LevelBehaviour* main = StartAt(3);
    ASSERT_TRUE(main);
    std::vector<std::pair<int, int>> started;
    Levels()->OnSpecialLevelStartedNotif.Add([&](int c, int i) { started.emplace_back(c, i); });
    // The argument is the entry's index, not the chapter's number. Entry 0 holds chapter 3, so the
    // notifications say 3 and the special level id stays 0.
    Levels()->StartSpecialLevel(0);
    Levels()->StartSpecialLevel(1);  // while one loads: ignored
    EXPECT_FALSE(Levels()->IsSpecialLevelSelectionArmed());
    LevelBehaviour* special = NextPlaced(main, 10);
    ASSERT_TRUE(special);
    EXPECT_EQ(NameOf(special), "TapLevel(Clone)") << "SP3_LV2";
    EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(Levels()->SpecialLevelId(), 0);
    EXPECT_TRUE(Levels()->IsSpecialLevelSelectionArmed());
    std::vector<std::pair<int, int>> completed;
    Levels()->OnSpecialLevelCompletedNotif.Add([&](int c, int i) { completed.emplace_back(c, i); });
    Solve();
    EXPECT_EQ(completed, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(PlayerData::CurrentLevelId(), 3) << "a special level leaves the main series where it was";
}

TEST_F(SpecialLevelTest, ASpecialLevelThatArrivesAsNoneIsLoggedAndTheChapterCanBeChosenAgain) {
    // Sets the overlay up again with a fallback that is no level. Without this the fallback could
    // stand in for the missing special level and the failure would not be reached.
    UseFixtureLevels("NotALevel");
    FirstChapterAt(9, 0);  // SP9_LV1 is in no catalog
    LevelBehaviour* main = StartAt(3);
    ASSERT_TRUE(main);
    Levels()->StartSpecialLevel(0);
    // Nothing new will be placed, so there is no event to wait for and a fixed time is played
    // instead.
    PlayFast(7);
    EXPECT_TRUE(Levels()->IsSpecialLevelSelectionArmed());
    EXPECT_TRUE(Engine::Log::Contains("no special level arrived", Engine::LogType::Error));
    EXPECT_EQ(Placed(), main) << "the main level stays";
}

TEST_F(LevelFlowTest, TheRatingIsAskedForOnlyAtTheRemoteRatingLevel) {
    ASSERT_TRUE(StartAt(1));
    const int ratingLevel = hub->RemoteConfigManager->RateUsPanelRequestedLevel;
    // The threshold is read from the configuration, so the test holds for whatever value it has:
    // one level earlier must refuse and the level itself must ask.
    PlayerData::CurrentLevelId(ratingLevel - 1);
    EXPECT_FALSE(hub->RequestArdelle());
    PlayerData::CurrentLevelId(ratingLevel);
    EXPECT_TRUE(hub->RequestArdelle());
}

TEST_F(LevelFlowTest, HintsOnAMainLevelAreReportedAsMainSeriesHints) {
    LevelBehaviour* level = StartAt(2);
    ASSERT_TRUE(level);
    int hints = 0, heard = 0;
    Levels()->OnNormalLevelHintUsed.Add([&] { ++hints; });
    hub->EventManager->OnHintUsed.Add([&] { ++heard; });
    // Two hints on the same level must be reported twice, by the level manager and by the event
    // manager alike: uses are counted, not levels.
    level->ActivateHintOnLevel(nullptr, false);
    level->ActivateHintOnLevel(nullptr, false);
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(heard, 2);
}

}  // namespace
