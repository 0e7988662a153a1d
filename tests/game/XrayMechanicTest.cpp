/*
 * Checks the X-ray mechanic, in which a lens dragged over a hidden object finds it after staying
 * on it for one second. AddXray builds the hidden objects and the lens they share, Hold and Lift
 * play the finger's path, and the tests then run frames and read the number of running scans, the
 * mechanic's success and the sprite's mask setting. A move is followed by a frame before its
 * effects are checked, since the overlap is noticed by physics one frame after the lens arrives.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/media/AudioRecorder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/Scripts/Utilities/MechanicUtilities/XrayMechanic.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"
#include "tests/game/LevelFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector2;
using Engine::Vector3;
using GameTesting::WorldAt;

// The lens rests at (540, 300); its holder's finger is 225 px below it.
constexpr Vector2 kRest{540, 300};
constexpr float kOffset = 225;

class XrayMechanicTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>()->gameObject()->tag = "MainCamera";
        level = std::make_unique<GameTesting::LevelBuilder>();
        level->level->_levelBehaviourData.LevelMechanicType = Utilities::MechanicType::Xray;
    }

    // A hidden object (100 x 100) at `at` under a new X-ray mechanic; the lens (200 x 200) is the
    // first mechanic's, shared by the later ones.
    XrayMechanic* AddXray(Vector2 at, bool decoy = false, const std::string& name = "Xray") {
        auto* mechanic = level->AddMechanic<XrayMechanic>(name, decoy);
        auto* hidden = Engine::GameObject::Create(name + "Hidden", mechanic->gameObject());
        hidden->tag = CompletionBoxUtility::kTag;
        hidden->transform()->SetPosition(WorldAt(at));
        auto* sprite = hidden->AddComponent<Engine::SpriteRenderer>();
        // Starts out visible through the lens mask only. A find changes this to None, which is
        // what Found looks for.
        sprite->maskInteraction = Engine::SpriteMaskInteraction::VisibleInsideMask;
        auto* collider = hidden->AddComponent<Engine::BoxCollider2D>();
        collider->size = {100, 100};
        // A find also switches this off, so an object that is still a trigger has not been found.
        collider->isTrigger = true;
        mechanic->_scannedObject = Engine::Ref<Engine::SpriteRenderer>(sprite);
        if (!lens) {
            auto* object = Engine::GameObject::Create("Lens", level->root);
            object->transform()->SetPosition(WorldAt(kRest));
            object->AddComponent<Engine::BoxCollider2D>()->size = {200, 200};
            object->AddComponent<Engine::SpriteRenderer>()->sortingOrder = 30;
            lens = object->AddComponent<XrayTriggerUtility>();
        }
        mechanic->_xrayTriggerUtility = Engine::Ref<XrayTriggerUtility>(lens);
        return mechanic;
    }
    // The finger takes the lens from rest to just below `over` and holds it there.
    Engine::InputSimulator& Hold(Vector2 over) {
        // The press lands on the lens at rest and gets a frame of its own, so the lens is held
        // before the first move.
        input.Press(kRest);
        input.Play(Frame());
        for (int i = 1; i <= 4; ++i) {
            // The finger stops kOffset below the target so that the lens lands on it. For
            // Hold({700, 1200}) it goes from (540, 300) to (700, 975), with the first step at
            // (580, 468.75), and the lens ends at 975 + 225 = 1200. The float divisor matters: i /
            // 4 would be 0 until the last step.
            input.Move(Vector2::Lerp(kRest, {over.x, over.y - kOffset}, i / 4.0f));
            input.Play(Frame());
        }
        return input;
    }
    // The release takes effect in the frame played here, so callers can check the result straight
    // away.
    void Lift(Vector2 at) {
        input.Release(at);
        input.Play(Frame());
    }
    // Reads the sprite and not the mechanic's success flag, so that tests can check the two
    // separately.
    static bool Found(const XrayMechanic* m) {
        return m->ScannedObject()->maskInteraction == Engine::SpriteMaskInteraction::None;
    }

    std::unique_ptr<GameTesting::LevelBuilder> level;
    // Not owned: the object lives under the level root. Null until the first AddXray call, which
    // is how that method knows to create it.
    XrayTriggerUtility* lens = nullptr;
    Engine::InputSimulator input;
};

struct ScanCase {
    // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits
    // and underscores.
    std::string name;
    // Time on the object, counted from the frame in which the scan is seen running.
    double seconds;
    bool found;
};

class ScanTimingTest : public XrayMechanicTest, public testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTimingTest, TheLensFindsTheHiddenObjectAfterItHasStayedOnItForASecond) {
    auto* xray = AddXray({700, 1200});
    level->AddTap({100, 100});  // keeps the level open
    level->Initialize();
    Hold({700, 1200});
    EXPECT_EQ(lens->transform()->position(), WorldAt({700, 1200}));
    Frames(1);  // the overlap shows in the next frame's physics
    EXPECT_EQ(lens->RunningScans(), 1);
    PlayFast(GetParam().seconds);
    Lift({700, 1200 - kOffset});
    EXPECT_EQ(xray->IsMechanicSucceed(), GetParam().found);
    EXPECT_EQ(Found(xray), GetParam().found);
    EXPECT_EQ(xray->ScannedObject()->GetComponent<Engine::BoxCollider2D>()->isTrigger, !GetParam().found);
    EXPECT_EQ(Engine::Log::Contains(XrayTriggerUtility::kScanComplete), GetParam().found);
    EXPECT_EQ(lens->RunningScans(), 0) << "lifting the finger stops the scan";
    // Long enough for an unstopped scan to finish, so the case lifted at 0.9 s proves that the
    // scan was ended and not merely paused. It also gives the lens time to return.
    PlayFast(3);
    EXPECT_EQ(xray->IsMechanicSucceed(), GetParam().found);
    EXPECT_LT(Vector3::Distance(lens->transform()->position(), WorldAt(kRest)), 1.0f) << "the lens glides back";
}

// The two cases lie on either side of the one-second threshold.
INSTANTIATE_TEST_SUITE_P(Scans, ScanTimingTest,
                         testing::Values(ScanCase{"LiftedAfterNineTenthsOfASecondFindsNothing", 0.9, false},
                                         ScanCase{"HeldForASecondFindsIt", 1.0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(XrayMechanicTest, EachOverlappedHiddenObjectHasItsOwnScanAndLeavingOneStopsOnlyItsScan) {
    auto* left = AddXray({600, 1200}, false, "Left");
    auto* right = AddXray({760, 1200}, false, "Right");
    level->AddTap({100, 100});
    level->Initialize();
    // The half widths are 100 for the lens and 50 for an object, so they overlap while their
    // centres are less than 150 apart in x. At 680 the lens is 80 away from both objects.
    Hold({680, 1200});  // the lens covers both
    Frames(1);
    EXPECT_EQ(lens->RunningScans(), 2);
    PlayFast(0.5);
    // At 560 the lens is 40 from the left object and 200 from the right one, past the limit of
    // 150.
    input.Move({560, 1200 - kOffset});  // off the right one, still on the left one
    input.Play(Frame());
    Frames(1);
    EXPECT_EQ(lens->RunningScans(), 1);
    // The left scan reaches 0.5 + 0.6 = 1.1 s and completes; the right one was cut off at about
    // 0.5 s.
    PlayFast(0.6);
    EXPECT_TRUE(Found(left)) << "the left one's scan went on";
    EXPECT_FALSE(Found(right));
    EXPECT_TRUE(left->IsMechanicSucceed());
    EXPECT_FALSE(right->IsMechanicSucceed());
    Lift({560, 1200 - kOffset});
}

TEST_F(XrayMechanicTest, ALensGlidingBackOverAHiddenObjectFindsItOnceItRestsThere) {
    auto* xray = AddXray(kRest);  // the lens comes to rest on it
    level->AddTap({100, 100});
    level->Initialize();
    Hold({540, 1400});
    Lift({540, 1400 - kOffset});
    EXPECT_FALSE(Found(xray));
    // Covers the glide back and then a full second at rest. Lifting the finger stops the scans
    // running at that moment, but a new overlap starts a new scan without any finger on the lens.
    PlayFast(4);
    EXPECT_TRUE(Found(xray));
    EXPECT_TRUE(xray->IsMechanicSucceed());
}

TEST_F(XrayMechanicTest, TheLensMovesWhileInputIsLockedAndTheDebugOffsetMovesItsHold) {
    AddXray({700, 1200});
    level->Initialize();
    InputController::IsInputDeactivated(true);
    input.Press(kRest);
    input.Play(Frame());
    input.Move({500, 800});
    input.Play(Frame());
    EXPECT_TRUE(lens->IsHolding()) << "the lens takes no notice of the lock";
    // The finger is at (500, 800), so the lens is at (500, 1025).
    EXPECT_EQ(lens->transform()->position(), (WorldAt({500, 800}) + Vector3{0, kOffset, 0}));
    // The raised value replaces the offset and is not added to it: the next move puts the lens at
    // 800 + 200 = 1000, not 1225.
    DebugOptions::OnOffsetSet().Raise(200);
    input.Move({520, 800});
    input.Play(Frame());
    EXPECT_EQ(lens->transform()->position(), (WorldAt({520, 800}) + Vector3{0, 200, 0}));
    Lift({520, 800});
    InputController::IsInputDeactivated(false);
}

TEST_F(XrayMechanicTest, TheHintIsOnTheHiddenObjectAndTheLensesListenerGoesWithTheLevel) {
    // Taken before the level is initialized, so listeners from elsewhere do not affect the
    // comparison.
    const size_t offsets = DebugOptions::OnOffsetSet().Count();
    auto* xray = AddXray({700, 1200});
    level->Initialize();
    const auto hint = xray->GetRelatedHintModule();
    EXPECT_EQ(hint.HintType, Utilities::HintUtilities::HintType::OnePositionHint);
    EXPECT_EQ(hint.OnePositionHintPosition, WorldAt({700, 1200}));
    EXPECT_EQ(DebugOptions::OnOffsetSet().Count(), offsets + 1);
    Engine::Destroy(level->root);
    // A frame is run first so that the destruction has been carried out when the listeners are
    // counted again.
    Frames(1);
    EXPECT_EQ(DebugOptions::OnOffsetSet().Count(), offsets);
}

// In the game scene, where the audio manager plays.
TEST_F(XrayMechanicTest, AFindPlaysTheFoundSoundAndALockedPressPlaysNoLensSound) {
    hub = BuildGameScene();
    ASSERT_NE(hub, nullptr);
    auto* xray = AddXray({700, 1200});
    level->AddTap({100, 100});
    level->Initialize();
    auto& recorder = world->Service<Engine::AudioRecorder>();
    // Counts records of this clip that were really played. The checks compare against an earlier
    // count, as the scene may have made sounds already.
    auto played = [&](const std::string& clip) {
        int n = 0;
        for (const auto& r : recorder.Records()) n += r.played && r.clip == clip ? 1 : 0;
        return n;
    };
    const int xraySounds = played("Xray");
    InputController::IsInputDeactivated(true);
    Hold({700, 1200});
    EXPECT_EQ(played("Xray"), xraySounds) << "no lens sound while input is locked";
    InputController::IsInputDeactivated(false);
    const int found = played("ObjectFound");
    // Leaves a little over the one-second scan for the frame in which the overlap is first
    // noticed.
    PlayFast(1.05);
    EXPECT_TRUE(xray->IsMechanicSucceed());
    EXPECT_EQ(played("ObjectFound"), found + 1);
    Lift({700, 1200 - kOffset});
    // Hold presses at the rest position, so the lens must have glided back there before the second
    // press can catch it.
    PlayFast(3);
    Hold({700, 1200});
    EXPECT_EQ(played("Xray"), xraySounds + 1) << "an unlocked press sounds the lens, also once its object is found";
    Lift({700, 1200 - kOffset});
}

}  // namespace
