/*
 * Drives simulated taps and drags through the event system and checks which objects hear of them,
 * and in what order. The tests build a canvas with images at known screen positions, attach
 * handlers or listeners, play input and compare what was recorded with exact expectations. Most
 * recorders append strings to the shared Events() list, so a test with several phases has to clear
 * it between them. Input put on sim is followed by Step or Play, which runs the frames that
 * deliver it. Two parameterized suites cover hit routing and the point where a drag begins; the
 * single tests cover clicks, selection, raycast results and button listeners.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;
using UiTest::Events;
using UiTest::Recorder;
using Strings = std::vector<std::string>;

// Two overlapping images: "back" first, "front" its later sibling, both recording, tapped where they overlap.
struct RoutingCase {
    std::string name;
    // Changes the scene once both recorders are attached and before the tap. A lambda with an
    // empty body keeps the default arrangement.
    std::function<void(GameObject* canvas, GameObject* back, GameObject* front)> arrange;
    // The complete list in order, so a stray event on the other image fails the case as well. An
    // empty list means that the tap reached neither recorder.
    Strings expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages rather than the bytes of the struct.
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class ClickRouting : public UiTest::Fixture, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(ClickRouting, TapReachesTheFrontmostAllowedTarget) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Both images are centred on the tap point: this one spans 400 to 600 on each axis and "front"
    // spans 450 to 550. Only the arrangement therefore decides who gets the tap.
    auto* back = MakeImage(canvas->gameObject(), "back", {500, 500}, {200, 200})->gameObject();
    auto* front = MakeImage(canvas->gameObject(), "front", {500, 500}, {100, 100})->gameObject();
    back->AddComponent<Recorder>();
    front->AddComponent<Recorder>();
    GetParam().arrange(canvas->gameObject(), back, front);
    TapAt({500, 500});
    EXPECT_EQ(Events(), GetParam().expected);
}

// Adds a canvas group with its flags set and returns it, so that a case can go on to change it,
// for instance to disable it.
auto Group(GameObject* go, bool interactable, bool blocks, bool ignoreParents = false) {
    auto* g = go->AddComponent<CanvasGroup>();
    g->interactable = interactable;
    g->blocksRaycasts = blocks;
    g->ignoreParentGroups = ignoreParents;
    return g;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRouting,
    ::testing::Values(
        RoutingCase{"LaterSiblingIsInFront", [](auto*, auto*, auto*) {}, {"front.down", "front.up", "front.click"}},
        RoutingCase{"SiblingOrderChangeBringsBackForward",
                    [](auto*, GameObject* back, auto*) { back->transform()->SetAsLastSibling(); },
                    {"back.down", "back.up", "back.click"}},
        RoutingCase{"NotRaycastTargetPassesThrough",
                    [](auto*, auto*, GameObject* front) { front->GetComponent<Image>()->raycastTarget = false; },
                    {"back.down", "back.up", "back.click"}},
        RoutingCase{"DisabledGraphicPassesThrough",
                    [](auto*, auto*, GameObject* front) { front->GetComponent<Image>()->SetEnabled(false); },
                    {"back.down", "back.up", "back.click"}},
        RoutingCase{"GroupNotBlockingPassesThrough", [](auto*, auto*, GameObject* front) { Group(front, true, false); },
                    {"back.down", "back.up", "back.click"}},
        RoutingCase{"GroupNotInteractableStillClicksPlainHandlers",
                    [](auto*, auto*, GameObject* front) { Group(front, false, true); },
                    {"front.down", "front.up", "front.click"}},
        RoutingCase{"ParentGroupNotBlockingHidesAll", [](GameObject* canvas, auto*, auto*) { Group(canvas, true, false); }, {}},
        RoutingCase{"IgnoreParentGroupsRestores",
                    [](GameObject* canvas, auto*, GameObject* front) {
                        // On its own this group would hide both images from the tap, as in
                        // ParentGroupNotBlockingHidesAll.
                        Group(canvas, false, false);
                        // The last argument sets ignoreParentGroups, which cuts "front" off from
                        // the canvas group. "back" has no such group and stays hidden, so the
                        // events can only come from "front".
                        Group(front, true, true, true);
                    },
                    {"front.down", "front.up", "front.click"}},
        RoutingCase{"DisabledGroupCountsForNothing",
                    [](auto*, auto*, GameObject* front) { Group(front, false, false)->SetEnabled(false); },
                    {"front.down", "front.up", "front.click"}},
        RoutingCase{"HigherCanvasOrderIsInFront",
                    [](GameObject*, GameObject* back, auto*) {
                        // "back" is the earlier sibling and would lose to "front". Its own canvas
                        // with an overriding order of 5 lifts it above, which shows that canvas
                        // order outranks sibling order.
                        auto* c = back->AddComponent<Canvas>();
                        c->overrideSorting = true;
                        c->sortingOrder = 5;
                    },
                    {"back.down", "back.up", "back.click"}},
        RoutingCase{"HandlerOnAncestorTakesTheEvents",
                    [](auto*, auto*, GameObject* front) {
                        // With the image of "front" out of the raycast, the small child is what
                        // the tap hits. The child has no handler, so the events must climb to the
                        // recorder on its parent. Without this line "front" could be hit directly
                        // and the case would prove nothing about ancestors.
                        front->GetComponent<Image>()->raycastTarget = false;
                        auto* child = GameObject::Create("child", front);
                        auto* rt = child->AddComponent<RectTransform>();
                        rt->sizeDelta = {10, 10};
                        child->AddComponent<Image>();
                    },
                    {"front.down", "front.up", "front.click"}}),
    [](const auto& i) { return i.param.name; });

class EventSystemTest : public UiTest::Fixture {};

struct Receiver : Component {
    PQ_COMPONENT(Receiver)
    bool ReceiveMessage(std::string_view m) override {
        // Returning false reports the message as not handled; only "OnTap" is recorded and
        // accepted.
        if (m != "OnTap") return false;
        Events().push_back("message");
        return true;
    }
};

// One component with both the argument-less collider callback and the UI handler.
struct Both : Component, IPointerDownHandler {
    PQ_COMPONENT(Both)
    using Component::OnPointerDown;
    void OnPointerDown() override { Events().push_back("collider"); }
    // Records the pointer id with the event, so the test can tell this overload from the one
    // without an argument and see that a simulated tap arrives as pointer 0.
    void OnPointerDown(PointerEventData& e) override { Events().push_back("ui " + std::to_string(e.pointerId)); }
};

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClick) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(canvas->gameObject(), "b", {100, 100}, {50, 50})->gameObject()->AddComponent<Recorder>();
    // Press and release fall into the same frame, so the single Step below has to deliver down, up
    // and click together. Handling only the final state of the pointer would lose the tap.
    sim.Tap({100, 100}, InputSimulator::TapMode::OneFrame);
    Step();
    EXPECT_EQ(Events(), (Strings{"b.down", "b.up", "b.click"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClickAndUpAndEndGoToThePressed) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(canvas->gameObject(), "a", {100, 100}, {50, 50})->gameObject()->AddComponent<Recorder>();
    MakeImage(canvas->gameObject(), "b", {300, 100}, {50, 50})->gameObject()->AddComponent<Recorder>();
    sim.Press({100, 100});
    Step();
    // Move and release share one frame. The 200 unit move must still begin the drag on "a" and
    // deliver one drag event before the release is handled.
    sim.Move({300, 100});
    sim.Release({300, 100});
    Step();
    // "b" lies under the release but records nothing, because up and end belong to the object that
    // was pressed. Up comes before end.
    EXPECT_EQ(Events(), (Strings{"a.down", "a.begin", "a.drag", "a.up", "a.end"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndCancelsTheClickOfAnotherObject) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* list = MakeImage(canvas->gameObject(), "list", {500, 500}, {400, 400})->gameObject();
    list->AddComponent<Recorder>();
    auto* item = MakeImage(list, "item", {200, 200}, {100, 100})->gameObject();  // centre of the list
    auto* button = item->AddComponent<Button>();
    int clicks = 0;
    // The release at (500, 540) is still over the item, which spans 450 to 550. A count of zero is
    // therefore due to the drag and not to releasing elsewhere.
    button->onClick.AddListener([&] { ++clicks; });
    // Button has no drag handler, so the list's recorder receives the drag.
    sim.Drag(std::vector<Vector2>{{500, 500}, {500, 505}, {500, 530}, {500, 540}});
    sim.Play();
    EXPECT_EQ(clicks, 0);
    // The 5 unit move stays inside the threshold and gives no event. The move to 530 gives begin
    // and the first drag, the move to 540 the second drag. There is no "list.down", since the
    // button on the item takes the press.
    EXPECT_EQ(Events(), (Strings{"list.begin", "list.drag", "list.drag", "list.end"}));
}

// Where the pointer was when each drag event came, and where it went down.
struct DragPositions : Component, IBeginDragHandler, IDragHandler {
    PQ_COMPONENT(DragPositions)
    std::vector<Vector2> begins, drags, presses;
    // Both lists grow in the same call, so equal indexes in begins and presses describe the same
    // drag.
    void OnBeginDrag(PointerEventData& e) override {
        begins.push_back(e.position);
        presses.push_back(e.pressPosition);
    }
    void OnDrag(PointerEventData& e) override { drags.push_back(e.position); }
};

struct BeginCase {
    std::string name;
    std::vector<Vector2> path;  // pressed at the first point, released at the last
    Vector2 begin;
};
void PrintTo(const BeginCase& c, std::ostream* os) { *os << c.name; }

class BeginDrag : public UiTest::Fixture, public ::testing::WithParamInterface<BeginCase> {};

// The begin-drag handler gets the position the pointer has when the drag begins moving; the
// press position stays in pressPosition.
TEST_P(BeginDrag, HandsThePositionWhereTheDragBegan) {
    const BeginCase& c = GetParam();
    Canvas* canvas = MakeCanvas("Canvas");
    auto* handler = MakeImage(canvas->gameObject(), "piece", {500, 500}, {400, 400})->gameObject()->AddComponent<DragPositions>();
    sim.Drag(c.path);
    sim.Play();
    // Stops the test before begins[0] is read from an empty list, and also rejects a drag that
    // begins twice.
    ASSERT_EQ(handler->begins.size(), 1u);
    EXPECT_EQ(handler->begins[0], c.begin);
    EXPECT_EQ(handler->presses[0], c.path.front());
    ASSERT_FALSE(handler->drags.empty());
    EXPECT_EQ(handler->drags[0], c.begin) << "the first drag comes at the same point";
}

// In the second case the step to 505 is only 5 from the press and begins nothing. The drag begins
// with the step to 530, so the handler must see (500, 530) and not the press point (500, 500).
INSTANTIATE_TEST_SUITE_P(
    Paths, BeginDrag,
    ::testing::Values(BeginCase{"OneMovePastTheThreshold", {{500, 500}, {540, 500}}, {540, 500}},
                      BeginCase{"InsideTheThresholdFirst", {{500, 500}, {500, 505}, {500, 530}, {500, 540}}, {500, 530}}),
    [](const auto& i) { return i.param.name; });

TEST_F(EventSystemTest, SelectionFollowsPointerDown) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* button = MakeImage(canvas->gameObject(), "button", {100, 100}, {50, 50})->gameObject();
    button->AddComponent<Button>();
    auto* locked = MakeImage(canvas->gameObject(), "locked", {300, 100}, {50, 50})->gameObject();
    locked->AddComponent<Button>()->interactable = false;
    auto* label = MakeRect(canvas->gameObject(), "label", {500, 100}, {50, 50});
    label->AddComponent<Text>();
    auto* es = EventSystem::current();
    // Inside this test the local type hides the fixture's Step function; frames are run by TapAt
    // instead.
    struct Step {
        Vector2 where;
        GameObject* selected;
    };
    // The button is selected again before each tap that should clear the selection, so a null
    // result is a real change and not left over. The clearing taps hit a plain label, empty screen
    // and a button that is not interactable.
    for (auto [where, selected] : {Step{{100, 100}, button}, Step{{500, 100}, nullptr}, Step{{100, 100}, button},
                                   Step{{900, 900}, nullptr}, Step{{100, 100}, button}, Step{{300, 100}, nullptr}}) {
        TapAt(where);
        EXPECT_EQ(es->currentSelectedGameObject(), selected) << where.x << "," << where.y;
    }
    // Selects the button once more, because the loop ends with nothing selected. Destroying the
    // selected object must then leave null and not a stale pointer.
    TapAt({100, 100});
    DestroyImmediate(button);
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, RaycastAllListsHitsFrontFirstWithLayers) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 3);
    auto* a = MakeImage(low->gameObject(), "a", {100, 100}, {50, 50})->gameObject();
    auto* b = MakeImage(high->gameObject(), "b", {100, 100}, {50, 50})->gameObject();
    b->layer = 5;
    // Both images cover the point, so the canvas order (3 against 0) decides which comes first.
    // The greater depth is in front.
    auto hits = EventSystem::current()->RaycastAll({100, 100});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), b);
    EXPECT_EQ(hits[0].layer, 5);
    EXPECT_EQ(hits[1].gameObject.Get(), a);
    EXPECT_GT(hits[0].depth, hits[1].depth);
    // The images span 75 to 125 on each axis, so this point misses both and the result is empty.
    EXPECT_TRUE(EventSystem::current()->RaycastAll({10, 10}).empty());
}

TEST_F(EventSystemTest, ButtonRunsBoundMessagesThenCodeListeners) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* go = MakeImage(canvas->gameObject(), "b", {100, 100}, {50, 50})->gameObject();
    auto* button = go->AddComponent<Button>();
    auto* target = GameObject::Create("target");
    target->AddComponent<Receiver>();
    button->onClick.AddPersistentListener(target, "OnTap");
    button->onClick.AddListener([] { Events().push_back("code"); });
    TapAt({100, 100});
    EXPECT_EQ(Events(), (Strings{"message", "code"}));

    Events().clear();
    // The bound target is now gone. Its call must log an error, yet the listener added in code
    // still has to run.
    DestroyImmediate(target);
    TapAt({100, 100});
    EXPECT_EQ(Events(), (Strings{"code"}));
    EXPECT_TRUE(Log::Contains("missing", LogType::Error));

    Events().clear();
    // Blocks the whole click: neither the bound call nor the code listener may run.
    button->interactable = false;
    TapAt({100, 100});
    EXPECT_TRUE(Events().empty());
}

TEST_F(EventSystemTest, UiHandlersAndColliderCallbacksCoexist) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* both = MakeImage(canvas->gameObject(), "x", {100, 100}, {50, 50})->gameObject()->AddComponent<Both>();
    TapAt({100, 100});
    // Calls the overload without an argument through the base class. The tap before it must have
    // run only the UI handler, or "collider" would appear twice.
    static_cast<Component*>(both)->OnPointerDown();
    EXPECT_EQ(Events(), (Strings{"ui 0", "collider"}));
}

}  // namespace
