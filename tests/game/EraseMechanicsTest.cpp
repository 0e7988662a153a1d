/*
 * Plays finger input over scratch covers from the erase fixture and checks what is erased, judged,
 * restored or solved. Tests that use a level add their covers before it is initialised; input then
 * comes as whole strokes or frame by frame. The judgement tests switch erasing off and write the
 * erased shares straight into the progress objects, so the limits can be hit exactly. Drag-erase
 * tests have to pick up a tool before anything is erased. The last test drives a progress object
 * alone, without a level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "tests/game/EraseFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;
using Engine::Vector2;
using GameTesting::AddErase;
using GameTesting::EraseCover;

// Holds a level that is built but not yet initialised, so a test can still add covers, decoys and
// extra mechanics to it.
class EraseMechanicsTest : public GameTesting::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        GameTesting::AddMainCamera();
        level = std::make_unique<GameTesting::LevelBuilder>();
        // Written before Initialize runs; the drag-erase tests keep this level type too.
        level->level->_levelBehaviourData.LevelMechanicType = Utilities::MechanicType::Erase;
    }
    // Call it after the covers are added. A test that needs the very first frames calls Initialize
    // itself, because the two frames here would use them up.
    void Start() {
        level->Initialize();
        Frames(2);  // every card has cleared and measured its mask
    }
    // Rows of finger points whose scratch points (100 pixels higher) sweep a screen rectangle.
    static std::vector<Vector2> Sweep(Vector2 low, Vector2 high, float rowGap = 8, float step = 16) {
        std::vector<Vector2> path;
        int row = 0;
        // The 0.01 margin keeps a last row that lands on the edge despite float rounding. A gap
        // that does not divide the height stops short: 850 to 950 by 8 gives 13 rows, the last at
        // 946.
        for (float y = low.y; y <= high.y + 0.01f; y += rowGap, ++row) {
            std::vector<Vector2> line;
            for (float x = low.x; x <= high.x + 0.01f; x += step) line.push_back({x, y - 100});
            // Odd rows run backwards, so the finger zigzags and does not jump across the whole
            // cover between two rows.
            if (row % 2) std::reverse(line.begin(), line.end());
            path.insert(path.end(), line.begin(), line.end());
        }
        return path;
    }
    // Plays the path as one drag through a simulator of its own. The drag ends in a release, which
    // triggers the judgement, so callers can check the outcome right afterwards.
    void Stroke(const std::vector<Vector2>& path) {
        Engine::InputSimulator input;
        input.Drag(path);
        input.Play(Frame());
    }
    // A press and release far from every cover.
    void LiftFinger() { Tap({5, 5}); }
    // Tests reach the wrapper and its mechanics through this; gtest builds a new fixture object,
    // and so a new level, for each test.
    std::unique_ptr<GameTesting::LevelBuilder> level;
};

// The judgement at release, from the erased shares the surfaces last measured.
struct Judgement {
    std::string Name;
    float Real, Decoy;
    // RealRestored is read only when Solved is false, since a solved cover is expected at 1
    // whatever it says.
    bool Solved, RealRestored, DecoyRestored;
    friend void PrintTo(const Judgement& j, std::ostream* os) { *os << j.Name; }
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EraseJudgementTest : public EraseMechanicsTest, public testing::WithParamInterface<Judgement> {};

TEST_P(EraseJudgementTest, TheReleaseSolvesOrRestoresEachCover) {
    const Judgement& j = GetParam();
    EraseCover real = AddErase(*level, "Real", {540, 1200}, {200, 160});
    EraseCover decoy = AddErase(*level, "Decoy", {540, 500}, {200, 160}, true);
    Start();
    for (EraseCover* c : {&real, &decoy}) c->card->Input.CanErase = false;  // the shares stay as set
    real.progress->currentProgress = j.Real;
    decoy.progress->currentProgress = j.Decoy;
    // The tap lands on neither cover and still sets off the judgement, so the release itself
    // counts and not where it happens.
    LiftFinger();
    PlayFast(0.05);
    EXPECT_FLOAT_EQ(decoy.progress->currentProgress, j.Decoy) << "nothing is restored before 0.1 s";
    PlayFast(0.1);
    EXPECT_EQ(real.mechanic->IsMechanicSucceed(), j.Solved);
    EXPECT_EQ(level->level->IsLevelCompleted(), j.Solved);
    // For the row with 0.90 and 0.20 the real cover passes its own limit, yet the decoy spoils the
    // level, so the expected share is 0 and not 0.90.
    const float realAfter = j.Solved ? 1.0f : (j.RealRestored ? 0.0f : j.Real);
    EXPECT_FLOAT_EQ(real.progress->currentProgress, realAfter) << "a solved cover is filled away";
    EXPECT_FLOAT_EQ(decoy.progress->currentProgress, j.DecoyRestored ? 0.0f : j.Decoy);
    EXPECT_FALSE(decoy.mechanic->IsMechanicSucceed());
}

// The rows fix both limits: a real share passes from 0.85 inclusive, while a decoy has to stay
// below 0.15. Solving does not spare a decoy: at 0.10 it is restored although the level is solved,
// but at 0.001 it keeps its share.
const Judgement kJudgements[] = {
    {"RealAt90AndDecoyAt10Solve", 0.90f, 0.10f, true, false, true},
    {"ADecoyAt20KeepsItUnsolvedAndBothAreRestored", 0.90f, 0.20f, false, true, true},
    {"ADecoyAtExactly15IsTooMuch", 0.90f, 0.15f, false, true, true},
    {"RealAt84IsRestored", 0.84f, 0.0f, false, true, false},
    {"RealAtExactly85Solves", 0.85f, 0.0f, true, false, false},
    {"ACoverTouchedByATenthOfAPercentIsLeftAlone", 0.90f, 0.001f, true, false, false},
};
// gtest accepts only letters, digits and underscores in these names and needs them unique, so a
// new row's Name must be a plain identifier.
INSTANTIATE_TEST_SUITE_P(Erase, EraseJudgementTest, testing::ValuesIn(kJudgements),
                         [](const auto& info) { return info.param.Name; });

TEST_F(EraseMechanicsTest, EveryRealCoverIsFilledAwayWhenTheCriterionPasses) {
    EraseCover left = AddErase(*level, "Left", {300, 900}, {160, 160});
    EraseCover right = AddErase(*level, "Right", {780, 900}, {160, 160});
    Start();
    for (EraseCover* c : {&left, &right}) {
        c->card->Input.CanErase = false;
        c->progress->currentProgress = 0.9f;
    }
    LiftFinger();
    // This is well past the 0.1 s after which covers are restored, so a restore of a solved cover
    // would show up as 0 instead of 1.
    PlayFast(0.3);
    for (EraseCover* c : {&left, &right}) {
        EXPECT_TRUE(c->mechanic->IsErasingCompleted()) << c->mechanic->gameObject()->name;
        EXPECT_TRUE(c->mechanic->IsMechanicSucceed()) << c->mechanic->gameObject()->name;
        EXPECT_FLOAT_EQ(c->progress->currentProgress, 1.0f) << c->mechanic->gameObject()->name << " is never restored";
    }
    EXPECT_TRUE(level->level->IsLevelCompleted());
}

TEST_F(EraseMechanicsTest, AStrokeErasesOneHundredPixelsAboveTheFingerAndAPartialStrokeIsUndone) {
    EraseCover cover = AddErase(*level, "Cover", {540, 900}, {200, 100});
    level->AddTap({100, 1800});  // a second mechanic keeps the level open
    Start();
    Vector2 mask;
    // On a 200 by 100 cover the centre is mask pixel (100, 50). The lift of 100 makes that (100,
    // 150), which lies above the mask, so a finger on the centre rubs outside the cover.
    ASSERT_TRUE(cover.card->ScratchPointFor(GameTesting::WorldAt({540, 900}), mask));
    EXPECT_EQ(mask, Vector2(100, 150)) << "the cover's centre pixel, 100 pixels up";
    // The lower half of the cover only.
    Stroke(Sweep({440, 850}, {640, 895}));
    // The rows run from 850 to 890 on a cover spanning 850 to 950. With a 32-pixel brush (64 at
    // half size) they clear little more than the lower half: clearly measurable, but short of
    // 0.85.
    EXPECT_GT(cover.progress->currentProgress, 0.3f);
    EXPECT_LT(cover.progress->currentProgress, 0.85f);
    PlayFast(0.2);
    EXPECT_FLOAT_EQ(cover.progress->currentProgress, 0.0f) << "restored: the next stroke starts from a full cover";
    EXPECT_EQ(cover.card->Surface()->ErasedSum(), 0u);
    Stroke(Sweep({440, 850}, {640, 950}));
    EXPECT_TRUE(cover.mechanic->IsMechanicSucceed());
    PlayFast(0.2);
    EXPECT_FLOAT_EQ(cover.progress->currentProgress, 1.0f);
}

TEST_F(EraseMechanicsTest, NothingIsErasedWhileInputIsLockedOrOffTheSurface) {
    EraseCover cover = AddErase(*level, "Cover", {540, 900}, {200, 100});
    level->AddTap({100, 1800});
    Start();
    // The lock is set through a static call rather than on the cover, so it has to be lifted below
    // before the second half can test CanErase by itself.
    InputController::IsInputDeactivated(true);
    Engine::InputSimulator input;
    input.Drag(Sweep({440, 850}, {640, 950}));
    input.Play(Frame());
    EXPECT_EQ(cover.card->Surface()->ErasedSum(), 0u) << "the surface reads no finger while input is locked";
    InputController::IsInputDeactivated(false);
    cover.card->Input.CanErase = false;
    input.Drag(Sweep({440, 850}, {640, 950}));
    input.Play(Frame());
    EXPECT_EQ(cover.card->Surface()->ErasedSum(), 0u) << "nor while its erasing is switched off";
}

TEST_F(EraseMechanicsTest, TheEraserFollowsTheFingerAndAPressOnAButtonShowsNone) {
    EraseCover cover = AddErase(*level, "Cover", {540, 900}, {200, 100});
    auto* other = level->AddTap({100, 1700});
    Start();
    Engine::InputSimulator input;
    input.Press({540, 700});
    input.Play(Frame());
    ASSERT_TRUE(cover.eraser->gameObject()->activeSelf());
    // Screen (540, 960) is the world origin here, so the finger at y 700 is at -260 and the
    // eraser, 100 higher, at -160. With the offset at 200, y 720 gives 720 + 200 - 960 = -40.
    EXPECT_EQ(cover.eraser->transform()->position(), (Engine::Vector3{0, -160, -1})) << "100 units above the finger";
    DebugOptions::OnOffsetSet().Raise(200);
    input.Move({540, 720});
    input.Play(Frame());
    EXPECT_EQ(cover.eraser->transform()->position(), (Engine::Vector3{0, -40, -1})) << "the debug offset moves the eraser";
    Vector2 mask;
    ASSERT_TRUE(cover.card->ScratchPointFor(GameTesting::WorldAt({540, 900}), mask));
    EXPECT_EQ(mask.y, 150) << "but not the brush";
    input.Release({540, 720});
    input.Play(Frame());
    EXPECT_FALSE(cover.eraser->gameObject()->activeSelf()) << "hidden at release";
    // A press that begins on the other mechanic's button.
    input.Press({100, 1700});
    input.Play(Frame());
    EXPECT_FALSE(cover.eraser->gameObject()->activeSelf());
    EXPECT_TRUE(cover.mechanic->IsOverOnUI());
    input.Release({100, 1700});
    input.Play(Frame());
    (void)other;
}

TEST_F(EraseMechanicsTest, ADestroyedMechanicNoLongerHearsTheDebugOffset) {
    // Counts are compared with this starting value, so subscribers that exist already do not
    // matter.
    const size_t before = DebugOptions::OnOffsetSet().Count();
    EraseCover cover = AddErase(*level, "Cover", {540, 900}, {200, 100});
    Start();
    EXPECT_EQ(DebugOptions::OnOffsetSet().Count(), before + 1);
    cover.mechanic->Initialize(level->wrapper);  // a second start subscribes once
    EXPECT_EQ(DebugOptions::OnOffsetSet().Count(), before + 1);
    Engine::Destroy(cover.mechanic->gameObject());
    // Destroy takes effect with the frame, so the count is read only after one has run.
    Frames(1);
    EXPECT_EQ(DebugOptions::OnOffsetSet().Count(), before);
    // With the subscription gone, this raise must not reach the destroyed mechanic.
    DebugOptions::OnOffsetSet().Raise(300);
}

TEST_F(EraseMechanicsTest, TheLevelStartsFromItsFirstRealCoverHidesTheDecoysErasersAndRubsTheHintAcrossIt) {
    EraseCover decoy = AddErase(*level, "Decoy", {540, 500}, {200, 160}, true);
    EraseCover real = AddErase(*level, "Real", {540, 1200}, {200, 160});
    // The fixture appends in call order, so the decoy comes first. The swap puts the real cover at
    // the front of _multiMechanics only; MechanicDatas keeps the decoy first.
    std::swap(level->wrapper->_multiMechanics[0], level->wrapper->_multiMechanics[1]);
    Start();
    EXPECT_EQ(level->level->BaseMechanic(), real.mechanic);
    EXPECT_FALSE(decoy.eraser->enabled());
    EXPECT_TRUE(real.eraser->enabled());
    const auto hint = real.mechanic->GetRelatedHintModule();
    ASSERT_EQ(hint.HintType, Utilities::HintUtilities::HintType::MultiPositionHint);
    const Engine::Vector3 centre = real.surface->SpriteCard->transform()->position();
    // The hint alternates between 40 units left and 40 right of the cover's centre, starting on
    // the left, which makes three rubs there and back.
    ASSERT_EQ(hint.MultiPositionHintPositions.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(hint.MultiPositionHintPositions[i], (centre + Engine::Vector3{i % 2 ? 40.0f : -40.0f, 0, 0})) << i;
}

TEST_F(EraseMechanicsTest, TheBrushIsTheEraserImagesOwnPixelsAtHalfSize) {
    EraseCover wide = AddErase(*level, "Wide", {540, 900}, {200, 100}, false, GameTesting::MemorySprite(40, 20));
    EraseCover clear = AddErase(*level, "Clear", {540, 1400}, {200, 100}, false, GameTesting::MemorySprite(40, 40, false));
    level->AddTap({100, 1800});
    Start();
    // The 40 by 20 image is scaled by the fixture's EraseTextureScale of 0.5, giving 20 by 10; the
    // proportions are kept and not squared.
    EXPECT_EQ(wide.card->Surface()->ScaledBrush().Width(), 20);
    EXPECT_EQ(wide.card->Surface()->ScaledBrush().Height(), 10);
    // The sweep stays well inside the clear cover (440 to 640 by 1350 to 1450), so a zero sum
    // comes from the brush's alpha and not from missing the cover.
    Stroke(Sweep({500, 1350}, {580, 1450}));
    EXPECT_EQ(clear.card->Surface()->ErasedSum(), 0u) << "a transparent eraser erases nothing";
}

TEST_F(EraseMechanicsTest, ADragEraseErasesOnlyWithItsToolAndIsSolvedAtTheReleaseAboveItsThreshold) {
    GameTesting::DragEraseCover drag = GameTesting::AddDragErase(*level, "Card", {540, 1000}, {200, 100}, {300, 400});
    level->AddTap({100, 1800});
    Start();
    Frames(6);  // the surface has stopped erasing on its own
    Stroke(Sweep({440, 950}, {640, 1050}));
    EXPECT_EQ(drag.card->Surface()->ErasedSum(), 0u) << "a finger without the tool erases nothing";
    EXPECT_FALSE(drag.mechanic->IsMechanicSucceed());
    // Raised before the press, so the tool is expected at 420 + 200 - 960 = -340 while the finger
    // is at y 420.
    DebugOptions::OnOffsetSet().Raise(200);
    Engine::InputSimulator input;
    input.Press({300, 400});
    input.Play(Frame());
    input.Move({300, 420});
    input.Play(Frame());
    EXPECT_TRUE(drag.mechanic->IsHoldingDragableObject());
    EXPECT_EQ(drag.tool->transform()->position(), (Engine::Vector3{-240, -340, -1})) << "the tool hangs 200 above the finger";
    EXPECT_TRUE(drag.eraser->gameObject()->activeSelf());
    // Back to 100, the lift that Sweep subtracts from its points; with 200 the tool would pass 100
    // pixels above the planned rows.
    DebugOptions::OnOffsetSet().Raise(100);
    for (Vector2 p : Sweep({440, 950}, {640, 1050})) {
        input.Move(p);
        input.Play(Frame());
    }
    input.Release({640, 950});
    input.Play(Frame());
    EXPECT_TRUE(drag.mechanic->IsMechanicSucceed()) << drag.progress->currentProgress;
    EXPECT_FALSE(drag.tool->gameObject()->activeSelf()) << "the tool goes with the solved cover";
    Frames(1);
    EXPECT_FLOAT_EQ(drag.progress->currentProgress, 1.0f) << "filled away";
}

TEST_F(EraseMechanicsTest, ADragEraseReleasedBelowItsThresholdIsRestoredAndItsToolGlidesBack) {
    GameTesting::DragEraseCover drag = GameTesting::AddDragErase(*level, "Card", {540, 1000}, {200, 100}, {300, 400});
    level->AddTap({100, 1800});
    Start();
    Frames(6);
    // The path starts on the tool's resting place, so the press picks the tool up before the sweep
    // begins.
    std::vector<Vector2> path{{300, 400}};
    for (Vector2 p : Sweep({440, 950}, {640, 990})) path.push_back(p);
    Stroke(path);
    EXPECT_FALSE(drag.mechanic->IsMechanicSucceed());
    Frames(1);
    EXPECT_FLOAT_EQ(drag.progress->currentProgress, 0.0f) << "covered again at the release";
    const Engine::Vector3 rest = GameTesting::WorldAt({300, 400});
    // The stroke ends at finger (440, 890), far from the rest point. One frame later the tool is
    // still well away, which shows that it glides and does not snap back.
    EXPECT_GT((drag.tool->transform()->position() - rest).magnitude(), 100.0f);
    PlayFast(3);
    EXPECT_LT((drag.tool->transform()->position() - rest).magnitude(), 1.0f) << "back at its place";
    // Armed again: the next full rub solves it.
    path = {{300, 400}};
    for (Vector2 p : Sweep({440, 950}, {640, 1050})) path.push_back(p);
    Stroke(path);
    EXPECT_TRUE(drag.mechanic->IsMechanicSucceed());
}

TEST_F(EraseMechanicsTest, AToolPickedUpInTheFirstFramesKeepsErasing) {
    GameTesting::DragEraseCover drag = GameTesting::AddDragErase(*level, "Card", {540, 1000}, {200, 100}, {300, 400});
    level->AddTap({100, 1800});
    // Initialize is called directly because Start would step two frames before the finger comes
    // down.
    level->Initialize();
    std::vector<Vector2> path{{300, 400}};
    for (Vector2 p : Sweep({440, 950}, {640, 1050})) path.push_back(p);
    Stroke(path);  // held while the surface's start-up would switch erasing off
    EXPECT_TRUE(drag.mechanic->IsMechanicSucceed()) << drag.progress->currentProgress;
}

TEST_F(EraseMechanicsTest, ADecoyDragEraseRubbedPastItsThresholdIsRestoredAndNeverReports) {
    GameTesting::DragEraseCover decoy = GameTesting::AddDragErase(*level, "Decoy", {540, 1000}, {200, 100}, {300, 400}, true);
    level->AddTap({100, 1800});
    int reports = 0;
    // The added tap mechanic is never touched, so a report here could only come from the decoy.
    level->wrapper->OnMechanicCheckCompleted.Add([&](Utilities::MechanicUtilities::BaseMechanic*) { ++reports; });
    Start();
    Frames(6);
    std::vector<Vector2> path{{300, 400}};
    for (Vector2 p : Sweep({440, 950}, {640, 1050})) path.push_back(p);
    Stroke(path);
    // A solved real cover hides its tool at the release; a decoy keeps it on screen although its
    // threshold was passed.
    EXPECT_TRUE(decoy.tool->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FLOAT_EQ(decoy.progress->currentProgress, 0.0f);
    EXPECT_FALSE(decoy.mechanic->IsMechanicSucceed());
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(decoy.mechanic->_isFakeErasingCompleted) << "cleared with the restore";
}

TEST_F(EraseMechanicsTest, TheProgressReportsOncePerArmingAndLogsEachMeasurement) {
    auto* progress = Engine::GameObject::Create("Progress")->AddComponent<EraseProgress>();
    int reports = 0;
    progress->SetErasing([&] { ++reports; }, 0.85f, false);
    // Here exactly 0.85 is not enough, unlike the release judgement of plain covers, which accepts
    // 0.85.
    progress->OnProgressMeasured(0.85f);
    EXPECT_EQ(reports, 0) << "strictly above the threshold";
    progress->OnProgressMeasured(0.9f);
    progress->OnProgressMeasured(0.95f);
    EXPECT_EQ(reports, 1);
    progress->CompleteErasing();
    EXPECT_EQ(reports, 1) << "already reported";
    progress->SetErasing([&] { ++reports; }, 0.85f, false);
    // Once armed again, completing reports without any measurement above the threshold.
    progress->CompleteErasing();
    EXPECT_EQ(reports, 2);
    progress->SetErasing([&] { ++reports; }, 0.85f, true);
    progress->OnProgressMeasured(1.0f);
    progress->CompleteErasing();
    EXPECT_EQ(reports, 2) << "a fake progress never reports";
    progress->ResetProgress();
    EXPECT_EQ(progress->currentProgress, 0.0f);
    EXPECT_TRUE(Engine::Log::Contains("tag, 1, "));
}

}  // namespace
