/*
 * Checks when overlapping 2D colliders raise trigger enter and exit, and which objects hear them.
 * The fixture builds two overlapping boxes, a and b, whose recorders write to a shared journal; a
 * step of the world finds new pairs, and the journal is compared afterwards. Tests clear the
 * journal between phases so that enters and exits are judged apart. The expected strings carry the
 * other side's tag and parent, so they depend on how SetUp names and nests the boxes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2DSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/core/TestWorld.h"

namespace {

using namespace Engine;
using Strings = std::vector<std::string>;
using EngineTest::Journal;

// Notes "<self>.enter:<other>(<other tag>/<other parent>)".
class TriggerRecorder : public Component {
    PQ_COMPONENT(TriggerRecorder)
public:
    void Note(const char* what, Collider2D* other) {
        // Reads the other side's parent, name and tag during the callback, so these must still be
        // available when an exit is raised by that side's destruction.
        Transform* parent = other->transform()->parent();
        Journal().push_back(gameObject()->name + "." + what + ":" + other->gameObject()->name + "(" + other->tag() + "/" +
                         (parent ? parent->gameObject()->name : "-") + ")");
    }
    void OnTriggerEnter2D(Collider2D* other) override { Note("enter", other); }
    void OnTriggerExit2D(Collider2D* other) override { Note("exit", other); }
};

// Destroys whatever it starts to overlap.
class Killer : public Component {
    PQ_COMPONENT(Killer)
public:
    // Destroys at once and not at the end of the frame, so the other side vanishes while the
    // pair's callbacks are still being delivered.
    void OnTriggerEnter2D(Collider2D* other) override { DestroyImmediate(other->gameObject()); }
};

class TriggerTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Journal().clear();
        auto* holder = GameObject::Create("holder");
        // Covers x -5 to 5 while b covers 0 to 10, so the two overlap from the first step. One
        // trigger flag is enough for both sides to be called.
        a = MakeBox("a", nullptr, {0, 0});
        a->isTrigger = true;
        a->gameObject()->tag = "CompletionBox";
        b = MakeBox("b", holder, {5, 0});
    }
    BoxCollider2D* MakeBox(const std::string& name, GameObject* parent, Vector2 pos) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        // Added before anything a test attaches later, which lets the recorder note an enter
        // before Killer acts on it.
        go->AddComponent<TriggerRecorder>();
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {10, 10};
        return box;
    }
    BoxCollider2D *a = nullptr, *b = nullptr;
};

// "-" stands for no parent, and a is the one given a tag. The order counts too: a's callback comes
// before b's.
const Strings kEnter{"a.enter:b(Untagged/holder)", "b.enter:a(CompletionBox/-)"};
const Strings kExit{"a.exit:b(Untagged/holder)", "b.exit:a(CompletionBox/-)"};

struct EndCase {
    std::string name;
    // Ends the overlap in one particular way; the test then expects the same exits whatever the
    // way was.
    std::function<void(BoxCollider2D* a, BoxCollider2D* b)> end;
};

class TriggerEnds : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEnds, EnterOnceThenExitOnce) {
    Step();
    EXPECT_EQ(Journal(), kEnter);
    Step();
    EXPECT_EQ(Journal(), kEnter) << "no second enter while overlapping";
    Journal().clear();
    GetParam().end(a, b);
    // The first step gives a deferred Destroy time to run and raise the exit. The second shows
    // that the exit is not repeated.
    Step();
    Step();
    EXPECT_EQ(Journal(), kExit);
}

// "DeactivateParent" and "TriggerFlagCleared" leave both boxes in place and enabled, yet the pair
// must still end with one exit on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerEnds,
    ::testing::Values(EndCase{"Separation", [](auto*, BoxCollider2D* b) { b->transform()->SetPosition({50, 0, 0}); }},
                      EndCase{"DisableCollider", [](auto*, BoxCollider2D* b) { b->SetEnabled(false); }},
                      EndCase{"DeactivateObject", [](BoxCollider2D* a, auto*) { a->gameObject()->SetActive(false); }},
                      EndCase{"DeactivateParent", [](auto*, BoxCollider2D* b) { b->transform()->parent()->gameObject()->SetActive(false); }},
                      EndCase{"DestroyObject", [](auto*, BoxCollider2D* b) { Destroy(b->gameObject()); }},
                      EndCase{"DestroyCollider", [](BoxCollider2D* a, auto*) { Destroy(a); }},
                      EndCase{"TriggerFlagCleared", [](BoxCollider2D* a, auto*) { a->isTrigger = false; }}),
    [](const auto& i) { return i.param.name; });

// Who hears a and b meeting once bodies are around; b sits under "holder". Exits reach the same objects.
struct ReachCase {
    std::string name;
    std::function<void(BoxCollider2D* a, GameObject* holder)> arrange;
    Strings enters;
};
// GoogleTest finds this by argument lookup, so it must stay in the same namespace as ReachCase. It
// prints the case name in place of the raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class TriggerReach : public TriggerTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(TriggerReach, CallbacksReachTheCollidersAndTheirBodies) {
    // Bodies and parents must be in place before the first step, where the pair is found and the
    // enters are raised.
    GetParam().arrange(a, b->transform()->parent()->gameObject());
    Step();
    EXPECT_EQ(Journal(), GetParam().enters);
    Journal().clear();
    b->transform()->SetPosition({50, 0, 0});
    Step();
    Strings exits = GetParam().enters;
    // 7 is the length of ".enter:", so "a.enter:b(...)" becomes "a.exit:b(...)" and the listeners
    // and their order carry over.
    for (auto& e : exits) e.replace(e.find(".enter:"), 7, ".exit:");
    EXPECT_EQ(Journal(), exits);
}

GameObject* WithRecorder(GameObject* go) {
    go->AddComponent<TriggerRecorder>();
    return go;
}

// A body makes its own object a listener beside the collider's object. When both are the same
// object, it still hears the event once.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerReach,
    ::testing::Values(
        ReachCase{"ParentWithoutABodyHearsNothing", [](auto*, GameObject* holder) { WithRecorder(holder); }, kEnter},
        ReachCase{"BodyOnTheParentHearsToo",
                  [](auto*, GameObject* holder) { WithRecorder(holder)->AddComponent<Rigidbody2D>(); },
                  {"a.enter:b(Untagged/holder)", "b.enter:a(CompletionBox/-)", "holder.enter:a(CompletionBox/-)"}},
        ReachCase{"BodyOnTheColliderObjectHearsOnce",
                  [](BoxCollider2D* a, auto*) { a->gameObject()->AddComponent<Rigidbody2D>(); }, kEnter},
        ReachCase{"NearestBodyUpTheChainHears",
                  [](auto*, GameObject* holder) {
                      auto* root = WithRecorder(GameObject::Create("root"));
                      // The search for a body climbs past holder, which has none. That is why root
                      // hears the enter and holder stays silent despite its recorder.
                      root->AddComponent<Rigidbody2D>();
                      holder->transform()->SetParent(root->transform());
                      WithRecorder(holder);
                  },
                  {"a.enter:b(Untagged/holder)", "b.enter:a(CompletionBox/-)", "root.enter:a(CompletionBox/-)"}},
        ReachCase{"CollidersOfOneBodyNeverMeet",
                  [](BoxCollider2D* a, GameObject* holder) {
                      WithRecorder(holder)->AddComponent<Rigidbody2D>();
                      // Both colliders now belong to holder's body, so they form no pair although
                      // they overlap and a is a trigger.
                      a->transform()->SetParent(holder->transform());
                  },
                  {}}),
    [](const auto& i) { return i.param.name; });

TEST_F(TriggerTest, DisablingRaisesTheExitAtOnce) {
    Step();
    Journal().clear();
    // No step follows before the check, so the exits have to be raised inside this call.
    b->SetEnabled(false);
    EXPECT_EQ(Journal(), kExit);
}

TEST_F(TriggerTest, NoPairWithoutATriggerAndReentryAfterReenabling) {
    a->isTrigger = false;
    Step();
    EXPECT_TRUE(Journal().empty());
    b->isTrigger = true;
    Step();
    EXPECT_EQ(Journal().size(), 2u);
    b->SetEnabled(false);
    // Disabling b has just logged two exits. Clearing here makes the later count of 2 stand for
    // the new enters alone.
    Journal().clear();
    b->SetEnabled(true);
    Step();
    EXPECT_EQ(Journal().size(), 2u);
    // a is still called first, although b is now the trigger.
    EXPECT_EQ(Journal()[0].substr(0, 8), "a.enter:");
}

TEST_F(TriggerTest, HandlerDestroyingTheOtherSideIsNeverCalledInto) {
    a->gameObject()->AddComponent<Killer>();
    Step();
    // a's recorder saw the enter before the killer ran; b's destruction ended the pair on both
    // sides, and b's enter was never raised.
    EXPECT_EQ(Journal(), (Strings{"a.enter:b(Untagged/holder)", "a.exit:b(Untagged/holder)", "b.exit:a(CompletionBox/-)"}));
    // The pair is gone, so a further step must leave the three entries as they are.
    Step();
    EXPECT_EQ(Journal().size(), 3u);
}

TEST_F(TriggerTest, CircleAgainstRotatedBox) {
    // Takes b out of the way, to x 55 to 65, so that a is the box the circle can meet.
    b->transform()->SetPosition({60, 0, 0});
    auto* circle = GameObject::Create("c")->AddComponent<CircleCollider2D>();
    circle->gameObject()->AddComponent<TriggerRecorder>();
    circle->radius = 8;
    circle->isTrigger = true;
    circle->transform()->SetPosition({20, 0, 0});
    Step();
    EXPECT_TRUE(Journal().empty());  // box a spans to x = 5; the circle reaches down to 12
    a->transform()->SetEulerAngles({0, 0, 45});  // the corner now reaches x = 7.07
    a->transform()->SetLocalScale({1.8f, 1.8f, 1});  // and 12.7 with the scale
    Step();
    // Searches for one entry, so the test does not depend on the callback order between circle and
    // box.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "c.enter:a(CompletionBox/-)"), Journal().end());
    EXPECT_TRUE(world->Service<Physics2DSystem>().AreTouching(a, circle));
}

}  // namespace
