/*
 * Pins down the order in which components receive their lifecycle calls, and what happens when
 * handlers throw, destroy or switch objects in the middle of a call. Recorder components write
 * "id.Signal" lines to a shared journal; a test builds objects, clears the journal, steps the
 * world or raises a signal, and compares the lines. The subclasses of Recorder act from inside a
 * callback to create the reentrant cases. Tables of cases run the same scenario for several
 * signals, frame changes and activation directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "tests/engine/core/TestWorld.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

class LifecycleTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The journal is shared by the tests, so lines from an earlier one must go before this one
        // compares.
        Journal().clear();
    }
    // On an active object AddComponent has already run Awake and OnEnable when the id is assigned,
    // so those two lines do not carry it. Tests that compare them use a class that sets its id in
    // the constructor, or add the component while the object is inactive.
    Recorder* Add(GameObject* go, const std::string& id) {
        auto* r = go->AddComponent<Recorder>();
        r->id = id;
        return r;
    }
};

// Records with its id set before Awake runs.
class Named : public Recorder {
    PQ_COMPONENT(Named)
public:
    Named() { id = "n"; }
};

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponentThenStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Named>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
    Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationOnly) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Named>();
    Step();
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    // Awake appears once although the object is activated twice, and there is no Start because no
    // frame runs after the activation.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"n.Awake", "n.OnEnable", "n.OnDisable", "n.OnEnable"}));
}

TEST_F(LifecycleTest, ActivationCascadesThroughChildrenButRespectsActiveSelf) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", a);
    // Switched off before its recorder is added, so that recorder has not awoken when the root is
    // toggled.
    b->SetActive(false);
    Add(a, "a");
    Add(b, "b");
    Journal().clear();
    root->SetActive(false);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_TRUE(a->activeSelf());
    root->SetActive(true);
    // Nothing from b: its own flag is off, so the state of its ancestors makes no difference to
    // it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    b->SetActive(true);
    EXPECT_EQ(Journal().back(), "b.OnEnable");
    // This is b's first activation, so the Awake held back since AddComponent comes just before
    // OnEnable.
    EXPECT_EQ(Journal()[Journal().size() - 2], "b.Awake");
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesReadNull) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("child", go);
    auto* r = Add(go, "p");
    Add(child, "c");
    Ref<GameObject> ref(go);
    Ref<Recorder> childRec(child->GetComponent<Recorder>());
    // Runs Start ahead of time, so the journal compared below holds only the last frame and the
    // teardown.
    Step();
    Journal().clear();
    Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_EQ(r->id, "p");  // still usable after Destroy(self) until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(childRec);
    // The doomed objects still get a full frame. Then the whole tree is disabled, parent first,
    // before the first OnDestroy runs, so an OnDestroy handler finds the other components of its
    // tree still present but disabled.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                                   "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyOfMissingObjectLogsAndDoesNotCrash) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go);
    Destroy(go);  // pending twice: harmless
    Step();
    // The handle reads null by now, so Destroy receives a null pointer and has to log an error
    // instead of following it.
    Destroy(ref.Get());
    EXPECT_TRUE(Log::Contains("already destroyed", LogType::Error));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsObjectActive) {
    auto* go = GameObject::Create("a");
    auto* r = Add(go, "a");
    Step();
    r->SetEnabled(false);
    Journal().clear();
    Step();
    EXPECT_TRUE(Journal().empty());
    r->SetEnabled(true);
    Step();
    // There is no a.Start here: it ran in the first step, and enabling the component again does
    // not repeat it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    // Created after the thrower and so updated after it; its line in the journal proves that the
    // frame went on past the exception.
    Add(GameObject::Create("b"), "b");
    Step();
    EXPECT_TRUE(Log::Contains("boom", LogType::Error));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "b.Update"), Journal().end());
}

// Throws something that is not a std::exception from every signal.
class OddThrower : public Component {
    PQ_COMPONENT(OddThrower)
public:
    // An int has no what() text, so the log can identify the failure only by the signal and the
    // component's type name.
    void Update() override { throw 7; }
    void LateUpdate() override { throw 7; }
    void OnApplicationFocus(bool) override { throw 7; }
    void OnApplicationPause(bool) override { throw 7; }
    void OnApplicationQuit() override { throw 7; }
};

struct SignalCase {
    std::string name;
    std::function<void(World&)> raise;
    // A part of the expected error message, which names both the signal and the type that threw.
    std::string logged;
    std::string received;  // the next component's journal entry
};
// GoogleTest finds this overload by argument type and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class LifecycleSignal : public LifecycleTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(LifecycleSignal, AnyExceptionIsLoggedAgainstItsComponentAndTheOthersStillGetTheSignal) {
    GameObject::Create("t")->AddComponent<OddThrower>();
    Add(GameObject::Create("b"), "b");
    Step();
    // Drops the lines of the first frame, so the line looked for below can only come from the
    // signal raised next.
    Journal().clear();
    EXPECT_NO_THROW(GetParam().raise(*world));
    EXPECT_TRUE(Log::Contains(GetParam().logged, LogType::Error));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), GetParam().received), Journal().end());
}

// The first two cases both step one frame, which runs Update and LateUpdate, and differ only in
// the lines they look for. The Application calls take no world, so those lambdas ignore the
// argument. Losing focus is journaled as "Blur".
INSTANTIATE_TEST_SUITE_P(
    Signals, LifecycleSignal,
    ::testing::Values(SignalCase{"Update", [](World& w) { w.Step(0.1); }, "Exception in Update of OddThrower", "b.Update"},
                      SignalCase{"LateUpdate", [](World& w) { w.Step(0.1); }, "Exception in LateUpdate of OddThrower",
                                 "b.LateUpdate"},
                      SignalCase{"Focus", [](World&) { Application::SetFocus(false); },
                                 "Exception in OnApplicationFocus of OddThrower", "b.Blur"},
                      SignalCase{"Pause", [](World&) { Application::SetPause(true); },
                                 "Exception in OnApplicationPause of OddThrower", "b.Pause"},
                      SignalCase{"Quit", [](World&) { Application::Quit(); }, "Exception in OnApplicationQuit of OddThrower",
                                 "b.Quit"}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

// Changes the frame's other components from inside its own Update, once.
class Meddler : public Recorder {
    PQ_COMPONENT(Meddler)
public:
    std::function<void()> act;
    void Update() override {
        Recorder::Update();
        // The exchange empties act before calling it, so the action runs in one frame only, and
        // the function being called lives in a local variable while it runs.
        if (auto a = std::exchange(act, nullptr)) a();
    }
};

struct FrameChangeCase {
    std::string name;
    std::function<void(Recorder* later)> act;  // on the component created after the meddler
    std::vector<std::string> updates;          // this frame and the next
};
void PrintTo(const FrameChangeCase& c, std::ostream* os) { *os << c.name; }

class LifecycleFrameChange : public LifecycleTest, public ::testing::WithParamInterface<FrameChangeCase> {};

TEST_P(LifecycleFrameChange, UpdatesFollowCreationOrderAndChangesMadeDuringTheFrame) {
    auto* meddler = GameObject::Create("m")->AddComponent<Meddler>();
    meddler->id = "m";
    Recorder* later = Add(GameObject::Create("l"), "l");
    // A third component behind the changed one shows that taking "l" out of the frame does not
    // make the loop skip its successor.
    Add(GameObject::Create("z"), "z");
    Step();
    // Both captures outlive the two steps below: later is a local of this test and act is used up
    // in the first step.
    meddler->act = [&] { GetParam().act(later); };
    Journal().clear();
    Step();
    Step();
    std::vector<std::string> updates;
    for (auto& e : Journal())
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_EQ(updates, GetParam().updates);
}

// Each list covers two frames, and the change happens during m.Update of the first. A deferred
// Destroy gives m, l, z and then m, z, while DestroyImmediate removes "l" from the first frame as
// well. A component added during the frame is missing from the first three lines and comes last in
// the second frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleFrameChange,
    ::testing::Values(
        FrameChangeCase{"Untouched", [](Recorder*) {}, {"m.Update", "l.Update", "z.Update", "m.Update", "l.Update", "z.Update"}},
        FrameChangeCase{"DisabledIsSkipped", [](Recorder* l) { l->SetEnabled(false); },
                        {"m.Update", "z.Update", "m.Update", "z.Update"}},
        FrameChangeCase{"DeactivatedIsSkipped", [](Recorder* l) { l->gameObject()->SetActive(false); },
                        {"m.Update", "z.Update", "m.Update", "z.Update"}},
        FrameChangeCase{"DestroyedAtOnceIsSkipped", [](Recorder* l) { DestroyImmediate(l->gameObject()); },
                        {"m.Update", "z.Update", "m.Update", "z.Update"}},
        FrameChangeCase{"DestroyedLaterStillRunsThisFrame", [](Recorder* l) { Destroy(l->gameObject()); },
                        {"m.Update", "l.Update", "z.Update", "m.Update", "z.Update"}},
        FrameChangeCase{"AddedJoinsTheEndFromTheNextFrame",
                        [](Recorder* l) { l->gameObject()->AddComponent<Recorder>()->id = "n"; },
                        {"m.Update", "l.Update", "z.Update", "m.Update", "l.Update", "z.Update", "n.Update"}}),
    [](const ::testing::TestParamInfo<FrameChangeCase>& info) { return info.param.name; });

TEST_F(LifecycleTest, PauseAndQuitReachEveryLiveComponentBeforeDestroy) {
    Add(GameObject::Create("a"), "a");
    Journal().clear();
    Application::SetPause(true);
    Application::Quit();
    // No frame has run since the component was added, so both signals reach it even before its
    // Start.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Pause", "a.Quit"}));
}

// Turns its own object the other way from inside the activation change that reaches it.
class Flipper : public Recorder {
    PQ_COMPONENT(Flipper)
public:
    // The object to switch back, which is the root even when this component sits on the child.
    GameObject* target = nullptr;
    // Off during setup and for the closing switch, so only the change under test is opposed.
    bool armed = false;
    void OnEnable() override {
        // Records first, so the journal shows this callback ahead of anything the attempted switch
        // might cause.
        Recorder::OnEnable();
        if (armed) target->SetActive(false);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        if (armed) target->SetActive(true);
    }
};

struct ReentryCase {
    std::string name;
    bool onChild;  // the flipping component sits on a child of the object switched
    // The direction of the change under test, and so also the state expected at the end.
    bool activate;
    std::vector<std::string> journal;
};
void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }

class LifecycleReentry : public LifecycleTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(LifecycleReentry, SetActiveFromInsideItsOwnChangeIsRefusedAndTheChangeCompletes) {
    const ReentryCase& c = GetParam();
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root);
    auto* flipper = (c.onChild ? child : root)->AddComponent<Flipper>();
    flipper->id = "f";
    flipper->target = root;
    // Added after the flipper, so "c" gets its callback after the refused call and shows that the
    // change ran to its end.
    Add(child, "c");
    // An activation can only be tested from the inactive state; the flipper is not armed yet, so
    // this switch goes through.
    if (c.activate) root->SetActive(false);
    Journal().clear();
    flipper->armed = true;
    // With activate false, f.OnDisable asks for the root to be switched on again; the call is
    // refused with an error, "c" still gets its OnDisable, and the root ends inactive.
    root->SetActive(c.activate);
    EXPECT_TRUE(Log::Contains("already being activated or deactivated", LogType::Error));
    EXPECT_EQ(root->activeSelf(), c.activate);
    EXPECT_EQ(child->activeInHierarchy(), c.activate);
    for (GameObject* g : {root, child})
        for (auto& comp : g->Components()) {
            if (comp.get() == g->transform()) continue;
            EXPECT_EQ(comp->isActiveAndEnabled(), c.activate) << comp->TypeName();
        }
    EXPECT_EQ(Journal(), c.journal);
    flipper->armed = false;
    root->SetActive(!c.activate);  // the refusal ends with the change
    EXPECT_EQ(child->activeInHierarchy(), !c.activate);
}

// Shows a child from inside the activation that is already showing it.
class Confirmer : public Recorder {
    PQ_COMPONENT(Confirmer)
public:
    GameObject* target = nullptr;
    void OnEnable() override {
        Recorder::OnEnable();
        // The target is still null if OnEnable runs inside AddComponent, before the caller can
        // assign it.
        if (target) target->SetActive(true);
    }
};

TEST_F(LifecycleTest, ConfirmingTheStateAnObjectIsBeingSwitchedToIsQuiet) {
    auto* root = GameObject::Create("root");
    auto* content = GameObject::Create("content", root);
    Add(content, "c");
    root->SetActive(false);
    // The root is inactive, so OnEnable waits for the activation below and finds the target
    // already set.
    root->AddComponent<Confirmer>()->target = content;
    Journal().clear();
    root->SetActive(true);
    EXPECT_FALSE(Log::Contains("already being activated or deactivated", LogType::Error));
    EXPECT_TRUE(content->activeInHierarchy());
    // The content is reached by the inner SetActive and by the activation of the root, yet it must
    // be enabled once, not twice.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "c.OnEnable"), 1);
}

// Hides a child from inside the activation that would show it.
class Hider : public Recorder {
    PQ_COMPONENT(Hider)
public:
    GameObject* target = nullptr;
    void OnEnable() override {
        Recorder::OnEnable();
        if (target) target->SetActive(false);
    }
};

TEST_F(LifecycleTest, HidingAChildTheActivationHasNotReachedKeepsItHiddenAndUntouched) {
    auto* root = GameObject::Create("root");
    auto* content = GameObject::Create("content", root);
    auto* view = GameObject::Create("view", content);
    Add(content, "c");
    Add(view, "v");
    root->SetActive(false);
    // Added while the root is inactive, so the id and target set next are in place when Awake and
    // OnEnable run.
    auto* hider = root->AddComponent<Hider>();
    hider->id = "h";
    hider->target = content;
    Journal().clear();
    // The root's own components are enabled before its children are visited, so the hider can
    // switch the content off in time.
    root->SetActive(true);
    EXPECT_FALSE(Log::Contains("already being activated or deactivated", LogType::Error));
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(content->activeSelf());
    EXPECT_FALSE(view->activeInHierarchy());
    // The hidden part never saw an OnEnable, so it owes no OnDisable either.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    content->SetActive(true);
    // Neither "c" nor "v" awakes again: both did so when they were added to active objects, before
    // the journal was cleared.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"h.Awake", "h.OnEnable", "c.OnEnable", "v.OnEnable"}));
}

// The two flags are onChild and activate, in that order. In the last case the root starts
// inactive, and the child's OnEnable tries to switch it off while it is being switched on.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleReentry,
    ::testing::Values(ReentryCase{"OnDisableReactivates", false, false, {"f.OnDisable", "c.OnDisable"}},
                      ReentryCase{"OnEnableDeactivates", false, true, {"f.OnEnable", "c.OnEnable"}},
                      ReentryCase{"ChildOnDisableReactivatesTheParent", true, false, {"f.OnDisable", "c.OnDisable"}},
                      ReentryCase{"ChildOnEnableDeactivatesTheParent", true, true, {"f.OnEnable", "c.OnEnable"}}),
    [](const ::testing::TestParamInfo<ReentryCase>& info) { return info.param.name; });

}  // namespace
