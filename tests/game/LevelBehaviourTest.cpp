/*
 * Plays small levels through to their end and checks what a level does at its start, on a hint and
 * at its last success. LevelBuilder assembles a level with its hint, and a test adds taps, erase
 * mechanics, skeletons or an ad placement before Initialize, which works from what the level holds
 * at that moment. MechanicSuccess then starts the finish, and PlayFast moves time on to where
 * OnLevelFinished is due. The input lock, the log, the haptics and the placement switch are
 * reached through static calls, so they are not tied to one level object.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/AdPlacement/GadsmeCustomInteraction.h"
#include "game/Tools/SkeletonTools.h"
#include "platform/os/Haptics.h"
#include "tests/game/EraseFixture.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using PelliquinStudio::Tools::SkeletonTools;

// How a level finishes after its last success, by what it carries.
struct FinishCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores, and no two cases may share one.
    std::string name;
    bool baseSkeleton;
    bool animationWrapper;
    float endsAfter;        // seconds from the last success to OnLevelFinished
    float lastDuration;     // LastPlayedAnimationDuration
    bool switchesAtOnce;    // the base skeleton turns to its animation 1 at the success
    std::vector<Platform::Os::HapticType> haptics;
};
// gtest finds this through the argument's type and prints a failing case by its name instead of
// dumping its bytes.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class FinishTimingTest : public GameTesting::LevelFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTimingTest, TheLevelLocksInputAndEndsAfterItsFinish) {
    const FinishCase& c = GetParam();
    auto level = std::make_unique<GameTesting::LevelBuilder>();
    auto* tap = level->AddTap({540, 900});
    // Set to a value that shows up in the timings: a finish with an animation must come half a
    // second after the animation's own time, while a level with nothing to play must not wait for
    // it.
    level->level->_finalAnimationWaitingTime = 0.5f;
    Engine::SkeletonAnimation* base = nullptr;
    if (c.baseSkeleton) {
        // Animation 0 lasts 1 second and animation 1, the finish, lasts 3. The 3 differs from both
        // the piece's 1.2 and the plain 2 seconds, so a duration taken from the wrong source
        // shows.
        base = level->AddSkeleton({1, 3}, "Base");
        level->level->_levelBehaviourData.LevelSkeletonAnimation = Engine::Ref<Engine::SkeletonAnimation>(base);
    }
    if (c.animationWrapper) {
        level->AddAnimationWrapper();
        // The tap's success is tied to animation 1 of the piece, the one of 1.2 seconds, which is
        // where a lastDuration of 1.2 comes from.
        level->Animate(tap, level->AddSkeleton({1, 1.2f}, "Piece"), 1);
    }
    level->Initialize();
    if (base) {
        EXPECT_FLOAT_EQ(level->level->FinishPanelDelayTime(), 3) << "the base skeleton's last animation";
    }
    int finished = 0;
    level->level->OnLevelFinished.Add([&] { ++finished; });
    std::vector<float> soundsClosed;
    LevelBehaviour::OnMechanicSoundsClose().Add([&](float d) { soundsClosed.push_back(d); });
    // The listeners are attached first because part of the finish happens inside this call:
    // completion, the input lock and the hidden pointer are checked below before any time is
    // played.
    tap->MechanicSuccess();
    EXPECT_TRUE(level->level->IsLevelCompleted());
    EXPECT_TRUE(InputController::IsInputDeactivated());
    EXPECT_FALSE(level->hint->gameObject()->activeSelf()) << "the pointer goes with the level end";
    EXPECT_FLOAT_EQ(level->level->LastPlayedAnimationDuration(), c.lastDuration);
    if (base) {
        // Comparing two truth values covers both ways: beside a wrapper the base skeleton must not
        // have turned yet, and alone it must have turned already.
        EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(base) == 1, c.switchesAtOnce);
    }
    // The end is boxed in from both sides. For 1.7 seconds there must be no finish at 1.65 and
    // exactly one at 1.75.
    PlayFast(c.endsAfter - 0.05);
    EXPECT_EQ(finished, 0);
    PlayFast(0.1);
    EXPECT_EQ(finished, 1);
    if (base) {
        EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(base), 1) << "the finish animation plays";
    }
    EXPECT_EQ(soundsClosed.size(), 1u);
    EXPECT_TRUE(Engine::Log::Contains(LevelBehaviour::kLevelEnded));
    EXPECT_EQ(Platform::Os::Haptics::Played(), c.haptics);
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "input stays locked after the end";
}

using Platform::Os::HapticType;
// With something to play, endsAfter is lastDuration plus the 0.5 wait: 1.2 + 0.5 = 1.7 and 2.0 +
// 0.5 = 2.5. The wrapper's 1.2 wins over a base skeleton beside it, and a skeleton alone counts 2
// seconds, not its clip's 3. The medium impact follows the success haptic only in the cases that
// have an animation.
INSTANTIATE_TEST_SUITE_P(
    Finishes, FinishTimingTest,
    ::testing::Values(
        FinishCase{"SkeletonAndWrapperEndAfterTheAnimationAndTheWait", true, true, 1.7f, 1.2f, false,
                   {HapticType::Success, HapticType::MediumImpact}},
        FinishCase{"SkeletonAloneSwitchesAtOnceAndEndsAfterTwoSecondsAndTheWait", true, false, 2.5f, 2.0f, true,
                   {HapticType::Success, HapticType::MediumImpact}},
        FinishCase{"WrapperAloneEndsAfterItsLastEntrysAnimation", false, true, 1.7f, 1.2f, false,
                   {HapticType::Success, HapticType::MediumImpact}},
        FinishCase{"NeitherEndsAfterTwoSeconds", false, false, 2.0f, 2.0f, false, {HapticType::Success}}),
    [](const auto& info) { return info.param.name; });

class LevelBehaviourTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level = std::make_unique<GameTesting::LevelBuilder>();
    }
    std::unique_ptr<GameTesting::LevelBuilder> level;
};

TEST_F(LevelBehaviourTest, ALevelCompletesOnceThoughItsMechanicsSayItAgain) {
    auto* tap = level->AddTap({540, 900});
    auto* decoy = level->AddTap({100, 100}, true);
    level->Initialize();
    int finished = 0;
    level->level->OnLevelFinished.Add([&] { ++finished; });
    tap->MechanicSuccess();
    PlayFast(1);
    // The finish is due 2 seconds after the first success, so this repeat lands in the middle of
    // the wait. The 3 seconds that follow reach 4 in total, enough for the first end at 2 and for
    // a wrongly started second one at 3.
    decoy->MechanicSuccess();  // the wrapper raises completion again
    PlayFast(3);
    EXPECT_EQ(finished, 1);
}

TEST_F(LevelBehaviourTest, APointerOnTheLevelsOwnObjectIsHiddenWithoutHidingTheLevel) {
    auto* tap = level->AddTap({540, 900});
    auto* own = level->root->AddComponent<Controllers::HintBehaviour>();
    own->_hintSpriteRenderer = level->hint->_hintSpriteRenderer;
    // The level now points at a hint that sits on its own root, so hiding the pointer by
    // deactivating the hint's object would take the whole level with it. Only the pointer may go.
    level->level->_hintBehaviour = Engine::Ref<Controllers::HintBehaviour>(own);
    level->Initialize();
    level->level->ActivateHintOnLevel(nullptr, false);
    tap->MechanicSuccess();
    EXPECT_TRUE(level->root->activeSelf());
    EXPECT_FALSE(own->IsPointerShown());
}

TEST_F(LevelBehaviourTest, ItsFinishNeverComesOnceTheLevelIsGone) {
    auto* tap = level->AddTap({540, 900});
    level->Initialize();
    int finished = 0;
    level->level->OnLevelFinished.Add([&] { ++finished; });
    tap->MechanicSuccess();
    // The success has already started the 2 second wait, so a callback is pending when its level
    // is destroyed. It must neither reach the listener nor write the end to the log.
    Engine::Destroy(level->root);
    PlayFast(3);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(Engine::Log::Contains(LevelBehaviour::kLevelEnded));
}

TEST_F(LevelBehaviourTest, ALevelWithoutMechanicsStartsWithoutAHintTarget) {
    level->Initialize();
    EXPECT_FALSE(level->level->HintModule());
    level->level->ActivateHintOnLevel(nullptr, false);
    // A request counts as a used hint even when there is no mechanic to show.
    EXPECT_TRUE(level->level->IsHintUsed());
    EXPECT_FALSE(level->hint->IsPointerShown()) << "nothing to point at";
}

TEST_F(LevelBehaviourTest, AnEraseLevelStartsFromItsFirstRealEraseMechanicAndMayHaveNone) {
    level->level->_levelBehaviourData.LevelMechanicType = Utilities::MechanicType::Erase;
    // The decoy comes first, so picking simply the first erase mechanic would fail. Initialize
    // runs again below to search the changed level anew.
    GameTesting::AddErase(*level, "Decoy", {100, 100}, {80, 80}, true);
    level->Initialize();
    EXPECT_EQ(level->level->BaseMechanic(), nullptr) << "only a decoy: no base mechanic";
    auto* real = GameTesting::AddErase(*level, "Real", {300, 300}, {80, 80}).mechanic;
    level->Initialize();
    EXPECT_EQ(level->level->BaseMechanic(), real);
}

TEST_F(LevelBehaviourTest, HintsAreGrantedEveryTimeUntilTheLevelHasCompleted) {
    auto* tap = level->AddTap({540, 900});
    level->Initialize();
    int called = 0;
    for (int i = 0; i < 3; ++i) {
        level->level->ActivateHintOnLevel([&] { ++called; }, false);
        EXPECT_TRUE(level->hint->IsPointerShown());
        // Takes the pointer down, so that the next round sees it shown by its own request and not
        // left over from this one.
        level->hint->StopHintModule();
    }
    EXPECT_EQ(called, 3);
    tap->MechanicSuccess();
    level->level->ActivateHintOnLevel([&] { ++called; }, true);
    EXPECT_EQ(called, 3) << "nothing after completion";
}

TEST_F(LevelBehaviourTest, InitializingClearsTheLockHidesThePointerAndHidesThePlacement) {
    InputController::IsInputDeactivated(true);
    auto* placement = Engine::GameObject::Create("Placement", level->root);
    placement->transform()->SetLocalScale({3, 2, 1});
    auto* mesh = placement->AddComponent<Platform::Sdk::GadsmeMeshSerializer>();
    auto* surface = placement->AddComponent<Platform::Sdk::GadsmePlacement>();
    level->level->_gadsmeMeshSerializer = Engine::Ref<Platform::Sdk::GadsmeMeshSerializer>(mesh);
    level->AddTap({540, 900});
    level->Initialize();
    EXPECT_FALSE(InputController::IsInputDeactivated());
    EXPECT_FALSE(level->hint->IsPointerShown());
    EXPECT_FALSE(placement->activeSelf());
    EXPECT_FALSE(surface->clickInteraction);
    EXPECT_EQ(placement->transform()->localScale(), Engine::Vector3::zero());
    // Despite its name the value is the placement's scale from before it was set to zero. Three
    // different numbers would reveal swapped axes.
    EXPECT_EQ(level->level->GadsmeInitPosition(), (Engine::Vector3{3, 2, 1}));
    EXPECT_TRUE(Engine::Log::Contains("-1.5_specialLevelOfferPageDelayTime "));
}

TEST_F(LevelBehaviourTest, ADeveloperRunKeepsThePlacementShownAndItsInteractionIsAddedOnce) {
    // The switch is static and would outlast this test, so a destructor turns it off again on
    // every way out of the body.
    struct Shown {
        Shown() { LevelBehaviour::ShowAdPlacements(true); }
        ~Shown() { LevelBehaviour::ShowAdPlacements(false); }
    } shown;
    level->level->AddGadsmeCustomInteraction();  // no placement: nothing to do
    auto* placement = Engine::GameObject::Create("Placement", level->root);
    placement->transform()->SetLocalScale({3, 2, 1});
    placement->AddComponent<Platform::Sdk::GadsmeMeshSerializer>();
    auto* surface = placement->AddComponent<Platform::Sdk::GadsmePlacement>();
    // The mesh reference is not set by hand here: this call has to find it in the level, and the
    // interaction can be added only after that.
    level->level->FillGadsmeMeshReference();
    level->level->AddGadsmeCustomInteraction();
    level->level->AddGadsmeCustomInteraction();
    EXPECT_EQ(placement->GetComponents<PelliquinStudio::Scripts::Utilities::AdPlacement::GadsmeCustomInteraction>().size(), 1u);
    level->AddTap({540, 900});
    level->Initialize();
    EXPECT_TRUE(placement->activeSelf());
    EXPECT_EQ(placement->transform()->localScale(), (Engine::Vector3{3, 2, 1}));
    EXPECT_FALSE(surface->clickInteraction) << "taps reach it through the interaction component only";
}

TEST_F(LevelBehaviourTest, ThePromptKeysComeFromTheObjectsName) {
    level->root->name = "Level012";
    // The number is read without its leading zero: 012 gives LV_12. The second form keeps the
    // prefix before the underscore and takes the number after LV, so SP3_LV2 gives SP3_2.
    level->level->PromptKey();
    EXPECT_EQ(level->level->LevelBehaviourData().PromptLocalizationTextKey, "LV_12");
    level->root->name = "SP3_LV2";
    level->level->PromptKeyForSp();
    EXPECT_EQ(level->level->LevelBehaviourData().PromptLocalizationTextKey, "SP3_2");
}

}  // namespace
