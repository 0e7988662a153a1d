/*
 * Exercises the small helper classes of the game: list comparison, random points and picks,
 * delayed calls, skeleton playback, floating sprites, a billboard, a component singleton, and
 * transform, canvas group and button helpers. Timed cases run on a simulated clock: a test
 * schedules work, moves the clock with Play or Step, and then compares what the callbacks left in
 * a local list or counter. The checks sit on both sides of a due moment with some margin, so the
 * order of Play calls and their lengths belong together. The clock's scale and the random
 * generator are global, so tests set them right before the step that depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/JsonDocument.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Tools/Billboard.h"
#include "game/Tools/ComponentSingleton.h"
#include "game/Tools/FloatingSprites.h"
#include "game/Tools/GenericTools.h"
#include "game/Tools/SkeletonTools.h"
#include "game/Tools/TransformTools.h"
#include "game/Tools/UiTools.h"
#include "game/Tools/Utilities.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Tools;
using Engine::Vector3;
using Strings = std::vector<std::string>;

class ToolboxTest : public GameTesting::GameFixture {};

// --- list comparison and random points ---

struct SameCase {
    std::string name;
    // Both lists are held by pointer because null is a case of its own, the absent list. The
    // pointers refer to the constants below, which live as long as the program, so a case can be
    // copied freely.
    const std::vector<std::string>* list;
    const std::vector<std::string>* target;
    bool same;
};
// GoogleTest finds this overload by argument lookup and prints the name; without it a failing case
// would be shown as raw bytes.
void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }

// Each name spells its entries in order, so a case in the table can be read without looking up the
// list.
const std::vector<std::string> kAAB{"a", "a", "b"}, kABB{"a", "b", "b"}, kAB{"a", "b"}, kABC{"a", "b", "c"},
    kBA{"b", "a"}, kAC{"a", "c"};

class SameWith : public testing::TestWithParam<SameCase> {};
// The lengths must match and the entries are then compared as sets. So a,a,b equals a,b,b (three
// entries each, the same two values), while a,b differs from a,b,c by count and from a,c by
// content.
TEST_P(SameWith, ComparesAsSetsOfTheSameCount) {
    EXPECT_EQ(Utilities::SameWith(GetParam().list, GetParam().target), GetParam().same);
}
INSTANTIATE_TEST_SUITE_P(Toolbox, SameWith,
                         testing::Values(SameCase{"BothAbsent", nullptr, nullptr, true},
                                         SameCase{"OneAbsent", &kAB, nullptr, false},
                                         SameCase{"RepeatsAreNotCounted", &kAAB, &kABB, true},
                                         SameCase{"OtherCounts", &kAB, &kABC, false},
                                         SameCase{"OrderDoesNotMatter", &kAB, &kBA, true},
                                         SameCase{"AnEntryMissing", &kAB, &kAC, false}),
                         [](const testing::TestParamInfo<SameCase>& info) { return info.param.name; });

// Turns an offset into a compass-like angle: atan2 gets x first, so 0 points along +y and the
// angle grows towards +x. (1,0) gives 90, and (-1,0) gives -90, which is lifted to 270 so that the
// result can be compared with sector edges from 0 to 360.
float DegreesOf(Vector3 offset) {
    float degrees = std::atan2(offset.x, offset.y) * Engine::Mathf::Rad2Deg;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The circle is cut into one sector per point, and each point keeps 10 degrees away from both
// edges of its sector. With four points the second one (i = 1) must lie between 100 and 170
// degrees. The 50 rounds are there because a single random draw could land inside the limits by
// luck.
TEST_F(ToolboxTest, RandomPointsOnRangeFallOnePerSectorInsideItsEdges) {
    for (int round = 0; round < 50; ++round) {
        const auto four = Utilities::RandomPointOnRange({5, 5, 0}, 2, 4);
        ASSERT_EQ(four.size(), 4u);
        for (size_t i = 0; i < four.size(); ++i) {
            EXPECT_NEAR(four[i].magnitude(), 2, 1e-4f) << "the position is not added";
            EXPECT_GE(DegreesOf(four[i]), 90.0f * i + 10 - 1e-3f);
            EXPECT_LE(DegreesOf(four[i]), 90.0f * (i + 1) - 10 + 1e-3f);
        }
        // 360 / 7 is 51.43, but the sectors are whole degrees wide. The seventh point therefore
        // lies between 316 and 347, and the last few degrees of the circle stay unused.
        const auto seven = Utilities::RandomPointOnRange({}, 1, 7);
        ASSERT_EQ(seven.size(), 7u);
        for (size_t i = 0; i < seven.size(); ++i) {
            EXPECT_GE(DegreesOf(seven[i]), 51.0f * i + 10 - 1e-3f) << "sectors of 51 degrees";
            EXPECT_LE(DegreesOf(seven[i]), 51.0f * (i + 1) - 10 + 1e-3f);
        }
    }
    // A count of zero or below gives an empty list.
    EXPECT_TRUE(Utilities::RandomPointOnRange({}, 1, 0).empty());
    EXPECT_TRUE(Utilities::RandomPointOnRange({}, 1, -3).empty());
    // The centre is far from the origin on purpose: if it were added to the point, the length
    // could not come out as 3.
    EXPECT_NEAR(Utilities::RandomPointOnCircle({9, 9, 9}, 3).magnitude(), 3, 1e-4f);
}

// Each run of draw makes 60 picks through three different helpers. Equal results after equal seeds
// show that all three take their numbers from the engine's generator, since a pick from another
// source would break the replay.
TEST_F(ToolboxTest, RandomPicksReplayFromTheSeedAndAnEmptyPickIsRefused) {
    const std::vector<int> entries{1, 2, 3, 4, 5, 6, 7, 8};
    auto draw = [&] {
        std::vector<int> picks;
        for (int i = 0; i < 20; ++i) {
            picks.push_back(GenericTools::RandomElement(entries));
            picks.push_back(GenericTools::RandomLength(100));
            picks.push_back(Utilities::Random(entries));
        }
        return picks;
    };
    Engine::Random::InitState(kSeed);
    const auto first = draw();
    // The first run has moved the generator on, so the seed must be set again before the second.
    Engine::Random::InitState(kSeed);
    EXPECT_EQ(draw(), first);
    // An empty list yields the element type's default value and a length of 0 yields 0. The log is
    // read after both calls, so the check does not tell which of them wrote the error.
    EXPECT_EQ(GenericTools::RandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(GenericTools::RandomLength(0), 0);
    EXPECT_TRUE(Engine::Log::Contains("there is no entry", Engine::LogType::Error));
}

// --- delayed calls and step runners, on the simulated clock ---

TEST_F(ToolboxTest, ADelayCallsBackAfterItsGameTimeOnlyWhileItsOwnerLives) {
    auto* owner = Engine::GameObject::Create("owner");
    auto* gone = Engine::GameObject::Create("gone");
    Strings heard;
    // Both delays are started before one owner is destroyed, so the second callback has to be
    // dropped while it is already pending.
    GenericTools::Delay(owner, [&heard] { heard.push_back("owner"); }, 0.5f);
    GenericTools::Delay(gone, [&heard] { heard.push_back("gone"); }, 0.5f);
    // With no owner nothing is scheduled, which the inactive handle shows.
    EXPECT_FALSE(GenericTools::Delay(nullptr, [&heard] { heard.push_back("none"); }, 0.5f).IsActive());
    Engine::Destroy(gone);
    Play(0.4);
    EXPECT_TRUE(heard.empty());
    Engine::Time::timeScale = 0.5f;  // game time: slowed with the game
    // At half speed 0.15 s adds only 0.075 s of game time, which makes 0.475 s in all and is still
    // short of 0.5. The next 0.1 s adds 0.05 and reaches 0.525.
    Play(0.15);
    EXPECT_TRUE(heard.empty());
    Play(0.1);
    EXPECT_EQ(heard, (Strings{"owner"}));
}

TEST_F(ToolboxTest, AWaitRunsItsStartOnTheFirstFrameAndCompletesOnceAfterItsDuration) {
    auto* go = Engine::GameObject::Create("waiting");
    Strings heard;
    // Nothing is called inside StartWaitComplete itself; the start action waits for the next
    // frame. A caller that needs its effect at once cannot rely on it.
    GenericTools::StartWaitComplete(go, [&heard] { heard.push_back("start"); }, 0.5f, [&heard] { heard.push_back("complete"); });
    EXPECT_TRUE(heard.empty());
    Step(kFrame);
    EXPECT_EQ(heard, (Strings{"start"}));
    Play(0.4);
    EXPECT_EQ(heard.size(), 1u);
    Play(0.2);
    EXPECT_EQ(heard, (Strings{"start", "complete"}));
    // The component that ran the wait is still on the object after completion and keeps its flag.
    // The further second of play shows that it does not fire again.
    EXPECT_TRUE(go->GetComponent<StepActionComponent>()->isTriggered);
    Play(1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ToolboxTest, AFullStepPlaysAtItsIntervalWhileTheConditionHolds) {
    auto* go = Engine::GameObject::Create("stepping");
    int played = 0;
    bool completed = false;
    // The start action may be null. The condition reads the counter that the step action raises,
    // so the run ends itself after the third step.
    GenericTools::FullStep(go, nullptr, [&played] { ++played; }, [&played] { return played < 3; },
                           [&completed] { completed = true; }, 0.25f);
    // At an interval of 0.25 s two steps fit into 0.6 s. By 1.1 s there would be time for a
    // fourth, but the condition fails at three and the completion is called instead.
    Play(0.6);
    EXPECT_EQ(played, 2);
    Play(0.5);
    EXPECT_EQ(played, 3);
    EXPECT_TRUE(completed);
}

// --- skeletons ---

constexpr const char* kSkeleton = R"({"animations": [{"name": "idle", "duration": 2}, {"name": "win", "duration": 3},
    {"name": "end", "duration": 1.5}], "slots": [{"name": "hat", "attachment": ""}], "skins": [{"name": "default"}]})";

class SkeletonToolsTest : public ToolboxTest {
protected:
    // Builds a hero with three animations: index 0 idle (2 s), 1 win (3 s) and 2 end (1.5 s). The
    // data and the starting animation must be set before Initialize, which builds the playback
    // state from them. With playing set to false the track stays empty, which the helpers report
    // as index -1.
    Engine::SkeletonAnimation* MakeSkeleton(bool playing = true) {
        auto data = std::make_shared<Engine::SkeletonData>();
        std::string error;
        EXPECT_TRUE(Engine::JsonDocument::FromJson(kSkeleton, *data, &error)) << error;
        auto* skeleton = Engine::GameObject::Create("hero")->AddComponent<Engine::SkeletonAnimation>();
        skeleton->skeletonDataAsset = data;
        skeleton->animationName = playing ? "idle" : "";
        EXPECT_TRUE(skeleton->Initialize(true));
        return skeleton;
    }
};

TEST_F(SkeletonToolsTest, SwitchPlaysTheIndexedAnimationAndAnIndexOutsideChangesNothing) {
    auto* skeleton = MakeSkeleton();
    // Pausing first gives the timeScale check its meaning: the switch has to set a stopped
    // skeleton running again.
    SkeletonTools::Pause(skeleton);
    SkeletonTools::Switch(skeleton, false, 1, true);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(skeleton), 1);
    EXPECT_EQ(skeleton->timeScale, 1.0f);
    EXPECT_EQ(skeleton->state()->GetCurrent(0)->MixDuration, 0.0f) << "an instant cut";
    EXPECT_FLOAT_EQ(SkeletonTools::GetCurrentAnimationDuration(skeleton), 3);
    // The last animation is the final entry of the skeleton's list, end with 1.5 s, and not the
    // one that played last.
    EXPECT_FLOAT_EQ(SkeletonTools::GetLastAnimationDuration(skeleton), 1.5f);
    // Three animations make 0 to 2 the valid range, so -1 and 3 are the nearest values outside it.
    // Such an index leaves the playing animation alone and has a duration of 0.
    for (int bad : {-1, 3, 99}) {
        SkeletonTools::Switch(skeleton, false, bad, false);
        EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(skeleton), 1) << bad;
        EXPECT_EQ(SkeletonTools::Duration(skeleton, bad), 0.0f) << bad;
    }
}

TEST_F(SkeletonToolsTest, AnEmptyTrackOrNoStateIsHarmless) {
    auto* idle = MakeSkeleton(false);
    SkeletonTools::SetTime(idle, 1, true);
    SkeletonTools::Play(idle, true);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(idle), -1);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationDuration(idle), 0.0f);
    SkeletonTools::CheckCompletionAndSwitchNext(idle, false, [] { ADD_FAILURE() << "nothing plays"; });
    // This skeleton gets no data and is not initialised, so the helpers meet a component without
    // playback state. The calls with a null skeleton must return quietly as well.
    auto* bare = Engine::GameObject::Create("bare")->AddComponent<Engine::SkeletonAnimation>();
    SkeletonTools::Switch(bare, true, 0, true);
    SkeletonTools::SetAttachment(bare, "hat", "cap");
    EXPECT_EQ(SkeletonTools::GetLastAnimationDuration(bare), 0.0f);
    SkeletonTools::Switch(nullptr, true, 0, true);
    // Three seconds is longer than any animation here, so a completion call scheduled by mistake
    // would come out and fail the test.
    Play(3);
}

TEST_F(SkeletonToolsTest, ACheckedSwitchHappensOnlyWhenTheAnimationStillPlays) {
    auto* staying = MakeSkeleton();
    auto* movedOn = MakeSkeleton();
    Strings heard;
    // Both skeletons start idle, which ends at 2 s. One is moved to win after 1 s, so at 2.2 s the
    // check finds index 0 still current on the first only; the other keeps win, and its callback
    // is dropped.
    SkeletonTools::CheckCompletionAndSwitch(staying, 0, 2, false, [&heard] { heard.push_back("staying"); });
    SkeletonTools::CheckCompletionAndSwitch(movedOn, 0, 2, false, [&heard] { heard.push_back("moved on"); });
    EXPECT_TRUE(Engine::Log::Contains("CheckCompletionAndSwitch 0 to 2"));
    Play(1);
    SkeletonTools::Switch(movedOn, false, 1, true);
    Play(1.2);
    EXPECT_EQ(heard, (Strings{"staying"}));
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(staying), 2);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(movedOn), 1);
}

TEST_F(SkeletonToolsTest, CompletionCallsRunInRealTimeAndEndWithTheSkeleton) {
    auto* skeleton = MakeSkeleton();
    auto* doomed = MakeSkeleton();
    Strings heard;
    // Win lasts 3 s, so the early callback is due at 2 s and the completion at 3 s. The two Play
    // calls stop at 2.1 and 3.1 s, just past each.
    SkeletonTools::SwitchWithComplete(skeleton, 1, false, false, [&heard] { heard.push_back("complete"); },
                                      [&heard] { heard.push_back("a second before"); });
    SkeletonTools::SwitchWithComplete(doomed, 1, false, false, [&heard] { heard.push_back("doomed"); }, nullptr);
    SkeletonTools::SwitchDelayed(doomed, 2, 0.5f, false);
    // The object goes while its completion call is pending; that call must not reach the list.
    Engine::Destroy(doomed->gameObject());
    Engine::Time::timeScale = 0;  // paused game: real time runs on
    Play(2.1);
    EXPECT_EQ(heard, (Strings{"a second before"}));
    Play(1);
    EXPECT_EQ(heard, (Strings{"a second before", "complete"}));
}

TEST_F(SkeletonToolsTest, ADelayedSwitchComesAfterItsGameTime) {
    auto* skeleton = MakeSkeleton();
    SkeletonTools::SwitchDelayed(skeleton, 2, 0.5f, true);
    // The stops at 0.4 and 0.6 s enclose the delay of 0.5 s. The last argument of SwitchDelayed
    // arrives as the track's Loop flag.
    Play(0.4);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(skeleton), 0);
    Play(0.2);
    EXPECT_EQ(SkeletonTools::GetCurrentAnimationIndex(skeleton), 2);
    EXPECT_TRUE(skeleton->state()->GetCurrent(0)->Loop);
}

// --- components ---

class FloatingSpritesTest : public ToolboxTest {
protected:
    // Wires a stream from (-100, 0) to (300, 400) but does not start it, so a test can count from
    // the first frame. The sprites' parent is a separate object and not the source, which lets
    // them outlive the component. Arrivals are counted through the component's own event.
    FloatingSprites* MakeStream() {
        auto* goal = Engine::GameObject::Create("goal");
        goal->transform()->SetPosition({300, 400, 0});
        parent = Engine::GameObject::Create("sprites");
        auto* source = Engine::GameObject::Create("source");
        source->transform()->SetPosition({-100, 0, 0});
        auto* stream = source->AddComponent<FloatingSprites>();
        std::string error;
        stream->_spriteTemplate = Engine::Prefab::FromText(R"({"name": "Star", "components": [{"type": "Image"}]})", "Star", &error);
        EXPECT_TRUE(stream->_spriteTemplate) << error;
        stream->_endPos = Engine::Ref<Engine::Transform>(goal->transform());
        stream->_parentTransform = Engine::Ref<Engine::Transform>(parent->transform());
        stream->OnFirstSpriteReachedGoal.Add([this] { ++arrivals; });
        return stream;
    }
    // Set by MakeStream. Its child count is the number of sprites in the air, because a sprite is
    // removed on landing.
    Engine::GameObject* parent = nullptr;
    int arrivals = 0;
};

TEST_F(FloatingSpritesTest, SendsSevenSpritesAndTheFirstArrivalIsHeardOncePerStart) {
    FloatingSprites* stream = MakeStream();
    stream->StartFloatingSprites();
    EXPECT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0)->position().x, -100.0f) << "from the component's position";
    Play(0.3);
    stream->StartFloatingSprites();  // while the stream runs: no second one
    // At 0.65 s all seven sprites are out and none has landed. At 1.05 s the first has landed,
    // which leaves six.
    Play(0.35);
    EXPECT_EQ(parent->transform()->childCount(), 7);
    Play(0.4);
    EXPECT_EQ(arrivals, 1) << "the first arrival, once";
    EXPECT_EQ(parent->transform()->childCount(), 6) << "a sprite goes at its arrival";
    // The stream counts as over once its sprites are sent and the first has arrived, even though
    // six are still flying.
    EXPECT_FALSE(stream->IsStreaming());
    stream->StartFloatingSprites();
    EXPECT_TRUE(stream->IsStreaming()) << "a new stream once the last is over";
    // No new sprite can land within 0.1 s, as the first one flew longer than 0.65 s. The arrival
    // heard here is a sprite of the earlier stream: a start re-arms the event for whichever sprite
    // lands next.
    Play(0.1);
    EXPECT_EQ(arrivals, 2) << "the next arrival is heard again";
    Play(2);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(FloatingSpritesTest, OnceTheComponentIsGoneItsSpritesLandAndGoSilently) {
    FloatingSprites* stream = MakeStream();
    stream->StartFloatingSprites();
    Play(0.3);
    // The source goes in mid-stream. Sprites already in the air still finish and are removed, but
    // the event stays silent.
    Engine::Destroy(stream->gameObject());
    Play(2);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(ToolboxTest, ABillboardLooksAtTheCamerasMirroredPointAtItsOwnHeight) {
    auto* camera = Engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({10, 50, -10});
    camera->AddComponent<Engine::Camera>();
    auto* sign = Engine::GameObject::Create("sign");
    sign->transform()->SetPosition({0, 5, 0});
    sign->AddComponent<Billboard>();
    Step(kFrame);
    const Vector3 forward = sign->transform()->forward();
    // The camera mirrored through the sign is (-10, 5, 10) at the sign's own height, so the sign
    // faces (-10, 0, 10), away from the camera. The 45 units of height between them must not tilt
    // it.
    const Vector3 expected = Vector3{-10, 0, 10}.normalized();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
}

// Declared here and used by one test, so no instance exists when that test begins.
class Jukebox : public ComponentSingleton<Jukebox> {
    PQ_COMPONENT(Jukebox)
};

TEST_F(ToolboxTest, AComponentSingletonAdoptsOrMakesItsInstanceAndForgetsItWhenGone) {
    EXPECT_FALSE(Jukebox::IsCreated());
    auto* placed = Engine::GameObject::Create("placed")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), placed);
    EXPECT_TRUE(Jukebox::IsCreated());
    // Destroyed at once instead of at the end of the frame, because the next line already expects
    // the instance to be forgotten.
    Engine::DestroyImmediate(placed->gameObject());
    EXPECT_FALSE(Jukebox::IsCreated());
    // With nothing placed, Instance makes an object named after the class and puts it in the scene
    // that survives loading. A second call returns the same one.
    Jukebox* made = Jukebox::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject()->name, "Jukebox");
    EXPECT_EQ(made->gameObject()->scene().handle, Engine::World::kDontDestroyOnLoadScene);
    EXPECT_EQ(Jukebox::Instance(), made);
}

// --- transforms, canvas groups, buttons and texts ---

TEST_F(ToolboxTest, TransformToolsMoveOneAxisCopyAPlaceAndCastDown) {
    auto* go = Engine::GameObject::Create("go");
    TransformTools::X(go->transform(), 2);
    TransformTools::Y(go->transform(), -3);
    TransformTools::Z(go->transform(), 4);
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{2, -3, 4}));
    auto* target = Engine::GameObject::Create("target");
    target->transform()->SetPosition({7, 8, 9});
    target->transform()->SetLocalEulerAngles({0, 90, 0});
    // Place and rotation are copied from the second transform to the first.
    TransformTools::PosAndRot(go->transform(), target->transform());
    EXPECT_EQ(go->transform()->position(), (Vector3{7, 8, 9}));
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90, 1e-3f);
    TransformTools::SetActive(go->transform(), false);
    EXPECT_FALSE(go->activeSelf());
    TransformTools::SetActive(nullptr, false);
    TransformTools::X(nullptr, 1);
    // A floor half a unit below the origin is hit; the direction and distance given do not count.
    auto* floor = Engine::GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    // The box is 0.2 high around -0.5, so its top lies at -0.4, within one unit of the origin.
    // From a height of 2 the gap is 2.4, and the ray misses although 100 is passed as the
    // distance.
    floor->AddComponent<Engine::BoxCollider>()->size = {4, 0.2f, 4};
    auto* origin = Engine::GameObject::Create("origin");
    EXPECT_EQ(TransformTools::RaycastHit(origin->transform(), {0, 1, 0}, 100, -1).transform(), floor->transform());
    origin->transform()->SetPosition({0, 2, 0});
    EXPECT_EQ(TransformTools::RaycastHit(origin->transform(), {0, -1, 0}, 100, -1).collider, nullptr) << "one unit at most";
}

TEST_F(ToolboxTest, OpenAndCloseSwitchACanvasGroupWholly) {
    auto* group = Engine::GameObject::Create("panel")->AddComponent<Engine::CanvasGroup>();
    // Closing comes first so that Open has to bring back all three values. A group left with only
    // its alpha changed would still catch touches or ignore them wrongly.
    Utilities::Close(group);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable);
    Utilities::Open(group);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(group->interactable);
    auto* image = group->gameObject()->AddComponent<Engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    // Only the alpha changes and the colour channels stay; a null image is accepted.
    Utilities::SetTransparecy(image, 0.25f);
    EXPECT_EQ(image->color, (Engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    Utilities::SetTransparecy(nullptr, 0.5f);
}

TEST_F(ToolboxTest, ASwitchedOffButtonDrawsInGrey) {
    auto* go = Engine::GameObject::Create("button");
    auto* image = go->AddComponent<Engine::Image>();
    auto* button = go->AddComponent<PelliquinStudio::Scripts::CustomButton>();
    UiTools::SetState(button, false);
    EXPECT_FALSE(button->isEnabled);
    ASSERT_TRUE(image->material);
    EXPECT_EQ(image->material->name, "GrayScale");
    EXPECT_TRUE(image->material->grayscale);
    UiTools::SetState(button, true);
    EXPECT_TRUE(button->isEnabled);
    // Switching the button on again clears the material instead of setting a coloured one.
    EXPECT_FALSE(image->material);
    go->SetActive(false);
    UiTools::Activate(button);
    EXPECT_TRUE(go->activeSelf());
    for (auto material : {GenericTools::ColorfulMat(), GenericTools::GrayScaleMat(), UiTools::SpriteDefault()})
        EXPECT_TRUE(material) << "shipped";
    int handed = 0;
    // The first function plays the part of an event's subscribe call: it receives the action and
    // fires it with 3 at once, and the value must reach the handler.
    UiTools::SetStatusOnFiredEvent(button, [&handed](std::function<void(int)> action) { action(3); },
                                   [&handed](int v) { handed = v; });
    EXPECT_EQ(handed, 3);
}

}  // namespace
