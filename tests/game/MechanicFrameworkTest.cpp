/*
 * Builds small levels of tap mechanics and checks when the list completes, which mechanics show
 * and where the hint points. A test sets up decoys, order and animations first, then initializes
 * the level, then reports successes by calling MechanicSuccess directly. The next mechanic of an
 * ordered list appears on a later frame, so tests step frames between a report and a look at what
 * shows. Completions and reporter names reach the fixture through the wrapper's events, which
 * count only from the moment Hear subscribes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector2;
using Utilities::MechanicUtilities::BaseMechanic;
using Utilities::MechanicUtilities::TapMechanic;

// The test framework builds a new fixture object for each test, so the level, the completion count
// and the report list start fresh every time.
class MechanicFrameworkTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level = std::make_unique<GameTesting::LevelBuilder>();
    }
    // Three tap mechanics side by side; the one at `decoy` (if any) is a decoy.
    std::vector<TapMechanic*> Three(int decoy = -1) {
        std::vector<TapMechanic*> out;
        // Places the mechanics at x = 300, 540 and 780 on y = 900; the hint test relies on these
        // numbers. With the default decoy of -1 no index matches, so all three are real.
        for (int i = 0; i < 3; ++i)
            out.push_back(level->AddTap({300.0f + 240 * i, 900}, i == decoy, "Tap" + std::to_string(i)));
        return out;
    }
    int Completions() const { return completed; }
    // Call it before the first report, since earlier raises are not counted. Both handlers capture
    // the fixture itself, so they write straight into its members.
    void Hear() {
        level->wrapper->OnMechanicsCompleted.Add([this] { ++completed; });
        level->wrapper->OnMechanicCheckCompleted.Add([this](BaseMechanic* m) { reports.push_back(m->gameObject()->name); });
    }
    static bool Shown(const BaseMechanic* m) { return m->gameObject()->activeSelf(); }

    std::unique_ptr<GameTesting::LevelBuilder> level;
    int completed = 0;
    std::vector<std::string> reports;
};

// An order of reports and what the list says after each.
struct ListCase {
    std::string name;
    Utilities::MechanicOrderType order;
    int decoy;                 // -1: none
    // May be empty or name the same mechanic twice; both cases are used below.
    std::vector<int> reports;  // mechanic indexes, in the order they report
    int completions;           // OnMechanicsCompleted raises after the last report
    // Needs one entry for each of the three mechanics, because the test indexes it by mechanic
    // without a bounds check.
    std::vector<bool> shown;   // which mechanics' objects show after the reports (a frame later)
};
// Lets a failing case print its name. It is found through the type's own namespace, so it has to
// stay beside ListCase.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class MechanicListTest : public MechanicFrameworkTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MechanicListTest, CompletesOnceNoRealMechanicIsLeftAndActivatesAnOrderedListOneByOne) {
    const ListCase& c = GetParam();
    auto taps = Three(c.decoy);
    // The order is chosen before Initialize, which is when an ordered list hides everything but
    // its first mechanic; the case with no reports checks just that.
    if (c.order == Utilities::MechanicOrderType::InOrder) level->Ordered();
    Hear();
    level->Initialize();
    for (int index : c.reports) {
        taps[static_cast<size_t>(index)]->MechanicSuccess();
        // Gives an ordered list the frame it needs to activate the next mechanic before that one
        // reports.
        Frames(1);
    }
    EXPECT_EQ(Completions(), c.completions);
    for (size_t i = 0; i < taps.size(); ++i) EXPECT_EQ(Shown(taps[i]), c.shown[i]) << "mechanic " << i;
}

using Order = Utilities::MechanicOrderType;
// Completion depends on real mechanics only. With decoy 1, reports 0 and 2 leave nothing real and
// raise once; the decoy's own report then finds the list still solved and raises again, giving 2.
// Reports 0, 0, 1 without a decoy leave mechanic 2 unsolved, so the count stays 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, MechanicListTest,
    ::testing::Values(
        ListCase{"AFreeListShowsAllAndCompletesAtTheLastRealSuccess", Order::OutOfOrder, -1, {2, 0, 1}, 1, {true, true, true}},
        ListCase{"AFreeListIgnoresADecoyForCompletion", Order::OutOfOrder, 1, {0, 2}, 1, {true, true, true}},
        ListCase{"ADecoyAfterCompletionRaisesItAgain", Order::OutOfOrder, 1, {0, 2, 1}, 2, {true, true, true}},
        ListCase{"ARealMechanicCountsOnce", Order::OutOfOrder, -1, {0, 0, 1}, 0, {true, true, true}},
        ListCase{"AnOrderedListShowsOnlyItsFirst", Order::InOrder, -1, {}, 0, {true, false, false}},
        ListCase{"EachSuccessShowsTheNextOnTheNextFrame", Order::InOrder, -1, {0}, 0, {true, true, false}},
        ListCase{"ADecoyReportAdvancesTheOrderLikeASuccess", Order::InOrder, 0, {0}, 0, {true, true, false}},
        ListCase{"AnOrderedListCompletesAtItsLast", Order::InOrder, -1, {0, 1, 2}, 1, {true, true, true}}),
    [](const auto& info) { return info.param.name; });

// Mechanic 0 is a decoy and mechanic 1 a real one, so both kinds are covered. The inactive flag is
// set before Initialize and must hold through it in a free list; a report is then dropped before
// it reaches the event or marks the mechanic solved.
TEST_F(MechanicFrameworkTest, AMechanicThatIsNotActiveDoesNotReportEvenAsADecoy) {
    auto taps = Three(0);
    taps[0]->IsActiveMechanic = false;
    taps[1]->IsActiveMechanic = false;
    Hear();
    level->Initialize();
    taps[0]->MechanicSuccess();
    taps[1]->MechanicSuccess();
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(taps[1]->IsMechanicSucceed());
}

// The decoy sits in the middle, so after mechanic 0 the target jumps from x = 300 to 780, past
// 540. Solving mechanic 2 leaves no candidate, and the last position is kept.
TEST_F(MechanicFrameworkTest, TheHintTargetMovesToTheFirstUnsolvedRealMechanicAndStaysAfterTheLast) {
    auto taps = Three(1);
    level->Initialize();
    ASSERT_TRUE(level->level->HintModule());
    EXPECT_EQ(level->level->HintModule()->OnePositionHintPosition, GameTesting::WorldAt({300, 900}));
    taps[0]->MechanicSuccess();
    EXPECT_EQ(level->level->HintModule()->OnePositionHintPosition, GameTesting::WorldAt({780, 900})) << "the decoy is skipped";
    EXPECT_EQ(level->hint->HintSpriteRenderer()->transform()->position(), taps[2]->transform()->position())
        << "the pointer waits on the next mechanic's object";
    taps[2]->MechanicSuccess();
    EXPECT_EQ(level->level->HintModule()->OnePositionHintPosition, GameTesting::WorldAt({780, 900}));
}

TEST_F(MechanicFrameworkTest, ActivationWaitsForTheRunningAnimationUnlessTheEntryActivatesAtOnce) {
    auto taps = Three();
    level->Ordered();
    level->AddAnimationWrapper();
    level->Animate(taps[0], level->AddSkeleton({0.1f, 1.0f}), 1);
    // With this flag set, entry 2 is activated without waiting, even though animations are still
    // playing when mechanic 1 reports.
    level->wrapper->_mechanicContainer.MechanicDatas[2].IsWaitingToActivation = true;
    level->Initialize();
    taps[0]->MechanicSuccess();  // its animation starts after the wait was taken: no wait
    Frames(1);
    EXPECT_TRUE(Shown(taps[1]));
    level->Animate(taps[1], level->AddSkeleton({0.1f, 1.0f}, "Second"), 1);
    taps[1]->MechanicSuccess();  // activates at once, whatever plays
    Frames(1);
    EXPECT_TRUE(Shown(taps[2]));
}

// Reports three times within one frame. A decoy is used because its repeated reports keep
// advancing the order, while a real mechanic counts once.
TEST_F(MechanicFrameworkTest, TheNextMechanicIsTheOneOfTheReportThatStartedTheWait) {
    auto taps = Three(0);
    level->Ordered();
    level->AddAnimationWrapper();
    level->Animate(taps[0], level->AddSkeleton({0.1f, 1.0f}), 1);
    level->Initialize();
    taps[0]->MechanicSuccess();  // no animation yet: mechanic 1 next frame; the decoy's lasts 1 s
    taps[0]->MechanicSuccess();  // waits that second for mechanic 2
    taps[0]->MechanicSuccess();  // past the list: starts nothing
    // Each wait must remember the mechanic that was next when it began. Looking it up when the
    // wait ends would use the position after all three reports, and mechanic 1 would be passed
    // over.
    Frames(1);
    EXPECT_TRUE(Shown(taps[1]));
    EXPECT_FALSE(Shown(taps[2])) << "not skipped ahead";
    // The extra 0.05 s carries play past the end of the one-second wait.
    PlayFast(1.05);
    EXPECT_TRUE(Shown(taps[2]));
}

// Mechanic 2 keeps the default delay of 0 and is hidden within the completing call, before any
// frame runs. For mechanic 1 the delay of 2.5 counts frames: two are too few, the third passes it.
TEST_F(MechanicFrameworkTest, ObjectsGoneAfterTheLevelWaitTheirDelayInFramesNotSeconds) {
    auto taps = Three();
    taps[1]->_isMechanicObjectDestroyedAfterLevelCompleted = true;
    taps[1]->_fakeMechanicObjectDestroyDelay = 2.5f;
    taps[2]->_isMechanicObjectDestroyedAfterLevelCompleted = true;
    level->Initialize();
    for (auto* tap : taps) tap->MechanicSuccess();
    EXPECT_FALSE(Shown(taps[2])) << "a delay of 0 hides it at once";
    EXPECT_TRUE(Shown(taps[1]));
    Frames(2);
    EXPECT_TRUE(Shown(taps[1]));
    Frames(1);
    EXPECT_FALSE(Shown(taps[1])) << "three frames for 2.5";
}

TEST_F(MechanicFrameworkTest, TheSoundTypeNamesTheMechanicType) {
    const std::vector<std::pair<MechanicSoundType, Utilities::MechanicType>> table{
        {MechanicSoundType::Tap, Utilities::MechanicType::Tap},
        {MechanicSoundType::Drag, Utilities::MechanicType::Drag},
        {MechanicSoundType::Draw, Utilities::MechanicType::Draw},
        {MechanicSoundType::Erase, Utilities::MechanicType::Erase},
        {MechanicSoundType::Xray, Utilities::MechanicType::Xray},
        {MechanicSoundType::FindDifference, Utilities::MechanicType::FindDifference},
        {MechanicSoundType::HiddenObject, Utilities::MechanicType::HiddenObject}};
    auto* tap = level->AddTap({540, 900});
    // One mechanic is reused for all types. The sound type has to be set first, since
    // SetMechanicType derives the mechanic type from it, replacing the result of the previous
    // round.
    for (const auto& [sound, type] : table) {
        tap->SetMechanicSoundType(sound);
        tap->SetMechanicType();
        EXPECT_EQ(tap->GetMechanicType(), type) << Engine::EnumToString(sound);
    }
}

}  // namespace
