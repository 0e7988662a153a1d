/*
 * Checks the UI controls: buttons, toggles and their groups, sliders, scroll views, layout groups,
 * text fitting and rect transforms. Tests build controls under a canvas, then either drive them
 * with simulated pointer gestures or call their methods, and compare state, screen rectangles or
 * recorded events. A table of cases puts different controls through one test of a canvas group
 * that locks them. Its build functions return a probe, so the test can watch a control without
 * knowing its type. The last fixture checks that a copied toggle group is independent of its
 * source.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/core/ComponentRegistry.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;

class ControlsTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        canvas = MakeCanvas("Canvas")->gameObject();
    }
    GameObject* canvas = nullptr;
};

enum class Gesture { Tap, Drag, Wheel };

// A control centred at (200, 200) under a screen-sized panel with a canvas group.
struct GroupCase {
    // Also used as the test's name suffix, so it must be unique in the table and hold only
    // characters that a test name allows.
    std::string name;
    Gesture gesture;  // at the control's centre; a drag goes 100 right and 50 down
    // Builds the control; the probe reads what the gesture changes.
    std::function<std::function<Vector2()>(GameObject* panel)> build;
};
// GoogleTest finds this by argument lookup. Without it a failure would print the raw bytes of the
// struct.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class GroupLock : public ControlsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupLock, NotInteractableGroupSwitchesOffTheControl) {
    auto* panel = MakeRect(canvas, "panel", {540, 960}, {1080, 1920});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    // With no threshold, the drag does not have to cover a minimum distance before it counts.
    EventSystem::current()->pixelDragThreshold = 0;
    auto probe = GetParam().build(panel);
    // Compares the probe before and after one gesture, so it can be used twice on the same
    // control: only the change matters, not the state left by the first call.
    auto reacts = [&] {
        Vector2 before = probe();
        switch (GetParam().gesture) {
            case Gesture::Tap: sim.Tap({200, 200}); break;
            case Gesture::Drag: sim.Drag({200, 200}, {300, 150}, 3); break;
            case Gesture::Wheel: sim.Scroll({200, 200}, {0, -30}); break;
        }
        sim.Play();
        return !(probe() == before);
    };
    EXPECT_FALSE(reacts()) << "locked";
    // The second half proves that the gesture does reach the control; without it a badly placed
    // control would pass as locked.
    group->interactable = true;
    EXPECT_TRUE(reacts()) << "open";
}

// Puts the control on an object that already has an image and a rectangle around (200, 200), the
// point where the table's gestures begin.
template <class T>
T* MakeControl(GameObject* panel, Vector2 size) {
    return UiTest::Fixture::MakeImage(panel, "control", {200, 200}, size)->gameObject()->AddComponent<T>();
}

// A 400 x 400 scroll view over larger content; the probe reads the content's position.
std::function<Vector2()> ScrollView(GameObject* panel) {
    // The content is larger than the view on both axes, which leaves it room to move for the drag
    // as well as the wheel.
    auto* view = MakeControl<ScrollRect>(panel, {400, 400});
    Ref<RectTransform> content = UiTest::Fixture::MakeRect(view->gameObject(), "content", {0, 0}, {1000, 2000})
                                     ->GetComponent<RectTransform>();
    view->content = content;
    return [content] { return content->anchoredPosition; };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupLock,
    ::testing::Values(GroupCase{"Button", Gesture::Tap,
                                [](GameObject* panel) -> std::function<Vector2()> {
                                    // The listener and the probe share ownership of the count,
                                    // because both outlive this function.
                                    auto clicks = std::make_shared<int>(0);
                                    MakeControl<Button>(panel, {100, 100})->onClick.AddListener([clicks] { ++*clicks; });
                                    return [clicks] { return Vector2(static_cast<float>(*clicks), 0); };
                                }},
                      GroupCase{"Toggle", Gesture::Tap,
                                [](GameObject* panel) -> std::function<Vector2()> {
                                    Ref<Toggle> t = MakeControl<Toggle>(panel, {100, 100});
                                    return [t] { return Vector2(t->isOn() ? 1.0f : 0.0f, 0); };
                                }},
                      GroupCase{"Slider", Gesture::Drag,
                                [](GameObject* panel) -> std::function<Vector2()> {
                                    // The track is 400 wide around x = 200. The drag starts at its
                                    // middle and ends at x = 300, three quarters along.
                                    Ref<Slider> s = MakeControl<Slider>(panel, {400, 40});
                                    return [s] { return Vector2(s->value(), 0); };
                                }},
                      GroupCase{"ScrollViewDrag", Gesture::Drag, ScrollView},
                      GroupCase{"ScrollViewWheel", Gesture::Wheel, ScrollView}),
    [](const auto& i) { return i.param.name; });

// Counts into the test's own numbers, so they can be read after the component has gone.
class ClickCounter : public Component {
    PQ_COMPONENT(ClickCounter)
public:
    void First() { ++(*counts)[0]; }
    void Second() { ++(*counts)[1]; }
    // Not owned. It must be set before a click arrives, since both methods write through it
    // unchecked.
    std::array<int, 2>* counts = nullptr;
};

TEST_F(ControlsTest, ListenToClicksBindsEachButtonToItsMemberUntilRemovedOrTheOwnerDies) {
    auto* a = MakeControl<Button>(canvas, {100, 100});
    auto* b = MakeControl<Button>(canvas, {300, 100});
    std::array<int, 2> counts{};
    auto* counter = canvas->AddComponent<ClickCounter>();
    counter->counts = &counts;
    // Adding and removing go through the same table, so the pairs named for removal match those
    // that were added. The third entry has no button and must be skipped.
    const auto wire = [&](bool listen) {
        ListenToClicks(counter, listen,
                       {{Ref<Button>(a), &ClickCounter::First},
                        {Ref<Button>(b), &ClickCounter::Second},
                        {Ref<Button>(), &ClickCounter::Second}});
    };
    const auto clickAll = [&] {
        a->onClick.Invoke();
        b->onClick.Invoke();
    };
    wire(true);
    clickAll();
    EXPECT_EQ(counts, (std::array<int, 2>{1, 1})) << "one listener a button; an unset button adds nothing";
    wire(false);
    clickAll();
    EXPECT_EQ(counts, (std::array<int, 2>{1, 1}));
    wire(true);
    // The listeners have just been added again, so only the owner's death can silence them. Step
    // lets the delayed destruction happen before the clicks.
    Destroy(counter);
    Step();
    clickAll();
    EXPECT_EQ(counts, (std::array<int, 2>{1, 1})) << "a destroyed owner is no longer called";
}

TEST_F(ControlsTest, RectTransformResolvesThroughTheParentChain) {
    auto* panel = MakeRect(canvas, "panel", {540, 960}, {400, 200});
    auto* child = GameObject::Create("child", panel)->AddComponent<RectTransform>();
    child->anchorMin = {0, 0};
    child->anchorMax = {1, 1};
    child->sizeDelta = {-20, -20};  // stretched with a 10 pixel margin
    // The panel spans 340..740 by 860..1060. Taking 20 off each axis leaves 380 x 180, starting 10
    // in from the panel's corner.
    EXPECT_EQ(child->ScreenRect(), (Rect{350, 870, 380, 180}));
    // Scaling is about the panel's centre at x = 540: the child becomes 760 wide on screen and
    // starts at 540 - 380 = 160. Its own rect stays unscaled.
    panel->transform()->SetLocalScale({2, 1, 1});
    EXPECT_EQ(child->ScreenRect(), (Rect{160, 870, 760, 180}));
    EXPECT_EQ(child->rect(), (Rect{-190, -90, 380, 180}));
    // The size asked for is the final width, even though the anchors stretch with the parent.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_EQ(child->rect().width, 100);
    // A screen distance is divided by the parent's scale, so 20 pixels become 10 units.
    child->MoveByScreenDelta({20, 0});
    EXPECT_EQ(child->anchoredPosition, Vector2(10, 0));
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* img = MakeImage(canvas, "t" + std::to_string(i), {100.0f + 200 * i, 100}, {100, 100});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        // The first toggle starts on. The listener is added only after this, so the recorded
        // changes come from the taps alone.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.Add([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    struct Case {
        Vector2 tap;
        bool allowSwitchOff;
        std::vector<bool> on;
    };
    // Toggles sit at x = 100, 300 and 500. The second case taps the toggle that is already on: it
    // stays on while switching off is forbidden, and the third case, which allows it, turns it
    // off. State carries over from one case to the next.
    for (const Case& c : {Case{{300, 100}, false, {false, true, false}}, Case{{300, 100}, false, {false, true, false}},
                          Case{{300, 100}, true, {false, false, false}}, Case{{500, 100}, true, {false, false, true}}}) {
        group->allowSwitchOff = c.allowSwitchOff;
        TapAt(c.tap);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(toggles[i]->isOn(), c.on[i]) << "toggle " << i << " after tap at " << c.tap.x;
    }
    // The toggle that loses its place reports before the one that gains it. The tap that changed
    // nothing left no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+", "1-", "2+"}));
    // Switching off is still allowed from the last case, so only the interactable flag can keep
    // this toggle on.
    toggles[2]->interactable = false;
    TapAt({500, 100});
    EXPECT_TRUE(toggles[2]->isOn());
}

TEST_F(ControlsTest, CheckmarkFollowsTheToggle) {
    auto* t = MakeImage(canvas, "t", {100, 100}, {50, 50})->gameObject()->AddComponent<Toggle>();
    auto* mark = MakeImage(t->gameObject(), "mark", {0, 0}, {10, 10});
    t->graphic = mark;
    // Starts from a known off state, so that the tap must turn the mark on.
    t->SetIsOn(false);
    EXPECT_FALSE(mark->enabled());
    TapAt({100, 100});
    EXPECT_TRUE(mark->enabled());
}

TEST_F(ControlsTest, SliderFollowsThePointerAndClamps) {
    auto* s = MakeImage(canvas, "s", {300, 100}, {400, 40})->gameObject()->AddComponent<Slider>();
    s->SetRange(10, 0);  // put in order
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });
    // The track spans 100..500, so the press at 200 gives a quarter of 10, the 2.5 seen first. The
    // drag then runs past the right end and the value stops at 10.
    sim.Drag({200, 100}, {700, 100}, 2);
    sim.Play();
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_EQ(seen.front(), 2.5f);
    s->wholeNumbers = true;
    // Whole numbers round 3.4 to 3, and the -5 below is held at the lower limit.
    s->SetValue(3.4f);
    EXPECT_EQ(s->value(), 3);
    s->SetValue(-5);
    EXPECT_EQ(s->value(), 0);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0);
}

TEST_F(ControlsTest, LayoutGroupsPlaceChildrenInSiblingOrder) {
    auto* box = MakeRect(canvas, "box", {500, 500}, {600, 600});
    auto* v = box->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    // The first number insets from the left and the third from the top.
    v->padding = {5, 0, 20, 0};
    auto* a = MakeRect(box, "a", {}, {100, 50})->GetComponent<RectTransform>();
    auto* b = MakeRect(box, "b", {}, {80, 30})->GetComponent<RectTransform>();
    // An inactive child takes neither room nor spacing: c follows b directly, at 690 - 10 - 40 =
    // 640.
    auto* hidden = MakeRect(box, "hidden", {}, {80, 30});
    hidden->SetActive(false);
    auto* c = MakeRect(box, "c", {}, {60, 40})->GetComponent<RectTransform>();
    LayoutRebuilder::ForceRebuildLayoutImmediate(box->GetComponent<RectTransform>());
    // The box spans 200..800; children go down from its top (800) after 20 of padding.
    EXPECT_EQ(a->ScreenRect(), (Rect{205, 730, 100, 50}));
    EXPECT_EQ(b->ScreenRect(), (Rect{205, 690, 80, 30}));
    EXPECT_EQ(c->ScreenRect(), (Rect{205, 640, 60, 40}));

    // Removed at once, since a delayed destroy would leave two layout groups on the box during the
    // next rebuild.
    DestroyImmediate(v);
    auto* h = box->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 4;
    // Sibling order decides the placing, so c now comes first at 200, and a starts at 200 + 60 + 4
    // = 264. Both hang from the top at 800, hence y = 760 and 750. The new group has no padding.
    c->transform()->SetAsFirstSibling();
    LayoutRebuilder::ForceRebuildLayoutImmediate(box->GetComponent<RectTransform>());
    EXPECT_EQ(c->ScreenRect(), (Rect{200, 760, 60, 40}));
    EXPECT_EQ(a->ScreenRect(), (Rect{264, 750, 100, 50}));
    // A switched-off group leaves its children where they are, as it does every frame.
    h->SetEnabled(false);
    c->anchoredPosition = {7, -9};
    LayoutRebuilder::ForceRebuildLayoutImmediate(box->GetComponent<RectTransform>());
    EXPECT_EQ(c->anchoredPosition, Vector2(7, -9));
    LayoutRebuilder::ForceRebuildLayoutImmediate(nullptr);
    EXPECT_TRUE(Log::Contains("missing", LogType::Error));
}

TEST_F(ControlsTest, TextBestFitAndImageNativeSize) {
    auto* text = MakeRect(canvas, "t", {200, 200}, {200, 40})->AddComponent<Text>();
    // The tags do not count as glyphs, so this is fitted as five characters.
    text->text = "<b>Hello</b>";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 60;
    EXPECT_EQ(text->BestFitSize(), 40);  // one line of 5 glyphs fits up to the height
    text->text = std::string(200, 'x');
    // Text that does not fit falls back to the minimum size rather than to something smaller.
    EXPECT_EQ(text->BestFitSize(), 10);
    text->font = std::make_shared<Font>();
    text->font->name = "Arial";
    EXPECT_EQ(text->FontName(), "Arial");

    auto* img = MakeImage(canvas, "img", {100, 100}, {10, 10});
    // There is no sprite to take a size from yet, so the call reports failure.
    EXPECT_FALSE(img->SetNativeSize());
    img->sprite = std::make_shared<Sprite>();
    img->sprite->size = {64, 32};
    EXPECT_TRUE(img->SetNativeSize());
    EXPECT_EQ(img->rectTransform()->sizeDelta, Vector2(64, 32));
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount, 1);
}

// The result is capped by the height of the rectangle, by the maximum size or by the minimum,
// depending on the text. Short text under a huge maximum stops at the height of 40; with a maximum
// of 11 it stops there, since 11 fits easily.
TEST_F(ControlsTest, BestFitTakesAnyMaximumSize) {
    auto* text = MakeRect(canvas, "t", {200, 200}, {200, 40})->AddComponent<Text>();
    text->text = "Hello";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    // A huge maximum from content must not mean trying every size down from it.
    text->resizeTextMaxSize = std::numeric_limits<int>::max();
    EXPECT_EQ(text->BestFitSize(), 40);
    std::string manyLines;
    // Here the number of lines, not their width, is what prevents a fit.
    for (int i = 0; i < 300; ++i) manyLines += "x\n";
    text->text = manyLines;
    EXPECT_EQ(text->BestFitSize(), 10);  // nothing above the minimum fits
    text->text = "Hello";
    text->resizeTextMaxSize = 11;
    EXPECT_EQ(text->BestFitSize(), 11);
    text->text = std::string(200, 'x');
    EXPECT_EQ(text->BestFitSize(), 10);
}

TEST_F(ControlsTest, ComponentTypesRegisterByName) {
    // The names are looked up only after this call, which is what must put them in the registry.
    RegisterUiComponents();
    for (const char* name : {"Canvas", "Image", "RawImage", "Button", "ScrollRect", "VerticalLayoutGroup"})
        EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
}

}  // namespace

namespace {

using namespace Engine;

class ControlCopyTest : public UiTest::Fixture {};

TEST_F(ControlCopyTest, InstantiatedToggleGroupKeepsItsOwnMembers) {
    auto* canvas = MakeCanvas("Canvas")->gameObject();
    auto* row = MakeRect(canvas, "row", {0, 0}, {10, 10});
    auto* group = row->AddComponent<ToggleGroup>();
    for (const char* name : {"a", "b"}) {
        auto* t = GameObject::Create(name, row)->AddComponent<Toggle>();
        // Both toggles start off, so if the original group has one on at the end, it can only have
        // come from the copy.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
    }
    GameObject* copy = Instantiate(row, canvas->transform());
    auto* copyGroup = copy->GetComponent<ToggleGroup>();
    ASSERT_NE(copyGroup, group);
    // The copy must list its own two toggles, and each must point back to the copied group. A
    // reference still leading to the source would show in one of these checks.
    EXPECT_EQ(copyGroup->Toggles().size(), 2u);
    for (Toggle* t : copyGroup->Toggles()) EXPECT_EQ(t->group(), copyGroup);
    // Switching on a toggle through the copy must leave the original group untouched.
    copyGroup->Toggles()[0]->SetIsOn(true);
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
