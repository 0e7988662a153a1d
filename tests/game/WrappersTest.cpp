/*
 * Checks how a level's animation, effect and multi-step wrappers react when a mechanic succeeds. A
 * test fills a level builder with mechanics, a wrapper and its entries, calls Initialize, and
 * triggers a success, either by calling MechanicSuccess directly or, for the effects, by a
 * simulated tap. It then plays time forward and reads the result from skeleton animation indices,
 * the input lock, the star label or which objects are active. Played times are chosen just before
 * and just after the moment when something should change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/EffectWrapper.h"
#include "game/Scripts/Utilities/MultiStepMechanicWrapper.h"
#include "game/Tools/SkeletonTools.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using PelliquinStudio::Tools::SkeletonTools;
using Utilities::MechanicUtilities::TapMechanic;

class WrappersTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        level = std::make_unique<GameTesting::LevelBuilder>();
    }
    // Still alive while TearDown runs, and destroyed before the members of LevelFixture, because
    // it belongs to the derived class.
    std::unique_ptr<GameTesting::LevelBuilder> level;
};

TEST_F(WrappersTest, AMechanicsEntriesPlayInListOrderAndTheLastSetsTheDuration) {
    auto* tap = level->AddTap({540, 900});
    level->AddAnimationWrapper();
    // The list holds one duration per animation index. Entry one plays index 1 of {1, 0.8}, so 0.8
    // s; entry two plays index 2 of {1, 1, 1.6}, so 1.6 s, and that last value is the one
    // expected.
    auto* first = level->AddSkeleton({1, 0.8f}, "First");
    auto* second = level->AddSkeleton({1, 1, 1.6f}, "Second");
    level->Animate(tap, first, 1);
    level->Animate(tap, second, 2);
    level->Initialize();
    tap->MechanicSuccess();
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(first), 1);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(second), 2);
    EXPECT_FLOAT_EQ(level->animation->CurrentAnimationDuration(), 1.6f);
    EXPECT_TRUE(InputController::IsInputDeactivated()) << "input waits for the animation";
}

TEST_F(WrappersTest, AnEntryWithoutSkeletonSetsTheDurationToNothing) {
    auto* tap = level->AddTap({540, 900});
    level->AddAnimationWrapper();
    level->Animate(tap, level->AddSkeleton({2, 2}), 1);
    // The entry before this one lasts 2 s. Expecting 0 afterwards shows that a later entry
    // overwrites the duration; a sum or a maximum would give 2.
    level->Animate(tap, nullptr, 0);
    level->Initialize();
    tap->MechanicSuccess();
    EXPECT_FLOAT_EQ(level->animation->CurrentAnimationDuration(), 0);
}

TEST_F(WrappersTest, ARealMechanicsAnimationHoldsInputForItsLengthThroughTheHub) {
    UseFixtureLevels();
    ASSERT_TRUE(StartAt(1));
    auto* tap = level->AddTap({540, 900});
    level->AddAnimationWrapper();
    level->Animate(tap, level->AddSkeleton({1, 1.5f}), 1);
    level->Initialize(Levels());
    tap->MechanicSuccess();
    EXPECT_TRUE(InputController::IsInputDeactivated());
    // The animation lasts 1.5 s: at 1.4 s the lock must still hold, and at 1.4 + 0.2 = 1.6 s it
    // must be gone.
    PlayFast(1.4);
    EXPECT_TRUE(InputController::IsInputDeactivated());
    PlayFast(0.2);
    EXPECT_FALSE(InputController::IsInputDeactivated());
}

TEST_F(WrappersTest, ADecoysAnimationHoldsInputUntilASecondAfterItsEndAndGoesBackToIdle) {
    auto* decoy = level->AddTap({540, 900}, true);
    // A real mechanic left unsolved, so the level does not end while the decoy plays.
    level->AddTap({200, 300});
    level->AddAnimationWrapper();
    // Index 0 is the idle animation, 2 s long; index 1 is the decoy's own, 1 s long.
    auto* skeleton = level->AddSkeleton({2, 1});
    auto& entry = level->Animate(decoy, skeleton, 1);
    entry.IsBackToIdleAnimation = true;
    entry._idleAnimationIndex = 0;
    int loops = 0;
    Utilities::AnimationWrapper::OnFakeMechanicLoop().Add([&] { ++loops; });
    level->Initialize();
    decoy->MechanicSuccess();
    PlayFast(0.5);
    decoy->MechanicSuccess();  // a second trigger: no second kept wait
    // Now at 1.1 s. The first run would have ended at 1.0 s, but the trigger at 0.5 s restarted
    // the animation, so index 1 plays until 1.5 s.
    PlayFast(0.6);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(skeleton), 1) << "played again";
    EXPECT_TRUE(InputController::IsInputDeactivated());
    // Now at 2.1 s. The first trigger's wait ends at 1 + 1 = 2.0 s; a wait of its own for the
    // second trigger would hold the lock until 2.5 s and fail the next check.
    PlayFast(1.0);
    EXPECT_FALSE(InputController::IsInputDeactivated()) << "one second after the first animation's end";
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(skeleton), 0) << "back to idle";
    EXPECT_EQ(loops, 1);
}

TEST_F(WrappersTest, TheLevelEndKeepsADecoysInputWaitFromUnlocking) {
    auto* decoy = level->AddTap({540, 900}, true);
    auto* real = level->AddTap({200, 300});
    level->AddAnimationWrapper();
    level->Animate(decoy, level->AddSkeleton({2, 1}), 1);
    level->Initialize();
    decoy->MechanicSuccess();
    real->MechanicSuccess();
    // The decoy's wait alone would unlock input at 1 + 1 = 2 s. At 2.5 s the lock still stands
    // because the real mechanic's success has ended the level.
    PlayFast(2.5);
    EXPECT_TRUE(InputController::IsInputDeactivated());
}

// Find-the-difference feedback: a star label, red circles and a flying star.
class EffectsTest : public WrappersTest {
protected:
    // Wires a complete effect wrapper into the level; call it before Initialize. The wrapper sits
    // on the level root, so its transform is the root's, and the templates made here are its
    // children. `findable` is the number after the slash in the star label.
    Utilities::EffectWrapper* Effects(int findable) {
        auto* effects = level->root->AddComponent<Utilities::EffectWrapper>();
        level->level->_effectWrapper = Engine::Ref<Utilities::EffectWrapper>(effects);
        effects->_findableObjectCount = findable;
        effects->_starPanelText = Engine::Ref<Engine::Text>(Engine::GameObject::Create("Stars", level->root)->AddComponent<Engine::Text>());
        auto* circle = Engine::GameObject::Create("RedCircle", level->root);
        effects->_redCircleTemplate = Engine::Ref<Engine::SpriteRenderer>(circle->AddComponent<Engine::SpriteRenderer>());
        auto* star = Engine::GameObject::Create("Star", level->root);
        effects->_starTemplate = Engine::Ref<Engine::SpriteRenderer>(star->AddComponent<Engine::SpriteRenderer>());
        auto* slot = Engine::GameObject::Create("StarSlot", level->root);
        slot->transform()->SetPosition({0, 800, 0});
        effects->_starSlot = Engine::Ref<Engine::Transform>(slot->transform());
        effects->_starTemplateToSlotTime = 0.5f;
        return effects;
    }
    int Count(const std::string& name) const {
        int n = 0;
        // Matches by prefix among the root's direct children, inactive ones left out. "RedCircle"
        // therefore matches the template as well as its clones, while "Star(Clone)" leaves out the
        // objects named Star, Stars and StarSlot.
        for (Engine::Transform* child : level->level->EffectWrapper()->transform()->children())
            if (child->gameObject()->name.find(name) == 0 && child->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(EffectsTest, OneFoundDifferenceCirclesBothSpotsAndEarnsOneStar) {
    auto [spot, twin] = level->AddDifference({300, 1300}, {300, 600});
    auto* effects = Effects(6);
    // One group holds both spots of a difference, which lets the two successes count as a single
    // star.
    effects->_mechanicGroups.push_back({{Engine::Ref<Utilities::MechanicUtilities::BaseMechanic>(spot),
                                         Engine::Ref<Utilities::MechanicUtilities::BaseMechanic>(twin)}});
    level->Initialize();
    EXPECT_EQ(effects->_starPanelText->text, "0/6");
    // The template may itself be counted, so the test compares the difference and not the plain
    // count.
    const int circlesBefore = Count("RedCircle");
    Tap({300, 1300});
    EXPECT_EQ(effects->_starPanelText->text, "1/6") << "the twin's success in the same tap gives nothing more";
    EXPECT_EQ(Count("RedCircle") - circlesBefore, 2);
    // Counts spots, not pairs: one tap gives 2 here but moves the label by 1.
    EXPECT_EQ(effects->DifferenceFound(), 2);
    // 0.5 s of flight to the slot plus 0.5 s of rest there makes 1.0 s, so the clone is gone at
    // 1.1 s.
    PlayFast(1.1);
    EXPECT_EQ(Count("Star(Clone)"), 0) << "the star goes half a second after it lands";
}

TEST_F(WrappersTest, AStepsSuccessHidesItAtOnceAndShowsTheNextStepAfterTheDelay) {
    auto* gift = level->AddTap({540, 900});
    auto* teddy = level->AddTap({540, 1200});
    teddy->IsActiveMechanic = false;
    auto* steps = level->root->AddComponent<MultiStepMechanicWrapper>();
    level->level->_multiStepMechanicWrapper = Engine::Ref<MultiStepMechanicWrapper>(steps);
    steps->_delay = 0.5f;
    MultiStepMechanicsContainer step;
    // Gift is the mechanic that completes the step, and teddy is what its success activates. The
    // step is filled before push_back, which stores a copy.
    step.Mechanics.BaseMechanic = Engine::Ref<Utilities::MechanicUtilities::BaseMechanic>(gift);
    step.Mechanics.ActivatedBaseMechanics.emplace_back(teddy);
    steps->_multiStepMechanics.push_back(step);
    level->Initialize();
    // The test did not hide teddy itself: Initialize does that for mechanics that wait for a step.
    EXPECT_FALSE(teddy->gameObject()->activeSelf());
    teddy->MechanicSuccess();
    EXPECT_FALSE(teddy->IsMechanicSucceed()) << "not active before its step";
    gift->MechanicSuccess();
    EXPECT_FALSE(gift->gameObject()->activeSelf());
    // The delay is 0.5 s: teddy is still hidden at 0.45 s and shown at 0.55 s.
    PlayFast(0.45);
    EXPECT_FALSE(teddy->gameObject()->activeSelf());
    PlayFast(0.1);
    EXPECT_TRUE(teddy->gameObject()->activeSelf());
    EXPECT_TRUE(teddy->IsActiveMechanic);
}

}  // namespace
