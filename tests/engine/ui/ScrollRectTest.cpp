/*
 * Checks how a ScrollRect moves its content for drags, the wheel and normalized positions, and how
 * a subclass can merge several fingers into one drag. MakeView sets up one view and content size
 * for the tests, so expected positions follow from simple sums. The subclass keeps the last
 * position of each finger, adds up their steps and passes the total to the base class as the
 * position of a single pointer.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;

// Every finger moves one combined virtual pointer; the drag ends when the last finger lifts.
class MultiFingerScroll : public ScrollRect {
    PQ_COMPONENT(MultiFingerScroll)
public:
    // A finger's drag counts from where it went down.
    void OnBeginDrag(PointerEventData& e) override {
        // Each finger is registered, but only the first one starts the base drag below. A later
        // finger just adds its movement, so the content does not jump when it lands.
        _fingers[e.pointerId] = e.pressPosition;
        if (Input::touchCount() > 0 && !_scrolling) {
            ScrollRect::OnBeginDrag(e);
            _scrolling = true;
            // The combined pointer starts at the first finger's press point, the same origin the
            // base class was just given.
            _offset = e.pressPosition;
        }
    }
    void OnDrag(PointerEventData& e) override {
        auto it = _fingers.find(e.pointerId);
        if (Input::touchCount() == 0 || it == _fingers.end()) return;
        // Adds only this finger's step since its last event. With two fingers each moving down 50,
        // the combined pointer moves down 100.
        _offset += e.position - it->second;
        // The real position has to be stored before the next line overwrites it in the event, or
        // the next step would be measured from the combined pointer.
        it->second = e.position;
        e.position = _offset;
        ScrollRect::OnDrag(e);
    }
    void OnEndDrag(PointerEventData& e) override {
        _fingers.erase(e.pointerId);
        // While another finger is still down the drag goes on. Clearing the flag with the last one
        // lets the next touch start from its own press point.
        if (_fingers.empty()) {
            ScrollRect::OnEndDrag(e);
            _scrolling = false;
        }
    }

private:
    std::map<int, Vector2> _fingers;
    Vector2 _offset;
    bool _scrolling = false;
};

class ScrollRectTest : public UiTest::Fixture {
protected:
    // A 400 x 400 view at the screen's lower left holding 1000 x 2000 content, shown from its bottom-left.
    template <class T = ScrollRect>
    T* MakeView() {
        Canvas* canvas = MakeCanvas("Canvas");
        auto* view = MakeImage(canvas->gameObject(), "view", {200, 200}, {400, 400})->gameObject();
        auto* content = view->GetComponent<RectTransform>();
        auto* contentGo = GameObject::Create("content", view);
        content = contentGo->AddComponent<RectTransform>();
        // With anchors and pivot at the lower left, anchoredPosition is the offset of the
        // content's lower left corner from the view's. Content that fills the view thus ranges
        // from -600 to 0 in x (400 - 1000) and from -1600 to 0 in y (400 - 2000).
        content->anchorMin = content->anchorMax = content->pivot = {0, 0};
        content->sizeDelta = {1000, 2000};
        auto* sr = view->AddComponent<T>();
        sr->content = content;
        // Without a threshold even a short move drags, such as the 10 unit one in the finger test.
        EventSystem::current()->pixelDragThreshold = 0;
        return sr;
    }
};

struct DragCase {
    std::string name;
    bool horizontal, vertical;
    Vector2 drag;
    Vector2 expectedContent;
};

class ScrollRectDrag : public ScrollRectTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollRectDrag, OneFingerMovesContentByTheDragClamped) {
    const auto& c = GetParam();
    auto* sr = MakeView();
    // Starts away from the edges, so that the smaller drags are not clamped.
    sr->content->anchoredPosition = {-300, -800};
    sr->horizontal = c.horizontal;
    sr->vertical = c.vertical;
    sim.Drag({200, 200}, Vector2{200, 200} + c.drag, 4);
    sim.Play();
    EXPECT_EQ(sr->content->anchoredPosition, c.expectedContent);
    EXPECT_FALSE(sr->isDragging());
}

// "Both" ends at -300 - 100 = -400 and -800 + 120 = -680. At the far edges, -300 - 900 = -1200 is
// held at -600 and -800 - 2000 = -2800 at -1600. A disabled axis keeps its start value.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollRectDrag,
                         ::testing::Values(DragCase{"Both", true, true, {-100, 120}, {-400, -680}},
                                           DragCase{"VerticalOnly", false, true, {-100, 120}, {-300, -680}},
                                           DragCase{"HorizontalOnly", true, false, {-100, 120}, {-400, -800}},
                                           DragCase{"ClampedAtTheEdges", true, true, {500, 2000}, {0, 0}},
                                           DragCase{"ClampedAtTheFarEdges", true, true, {-900, -2000}, {-600, -1600}}),
                         [](const auto& i) { return i.param.name; });

TEST_F(ScrollRectTest, NormalizedPositionsMapTheContentEdges) {
    auto* sr = MakeView();
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0);
    sr->SetVerticalNormalizedPosition(1);
    // 1 shows the top of the content, the full vertical range of 1600 below zero. In the same way
    // 0.5 gives -300 of 600 across and 0.25 gives -400 of 1600 up.
    EXPECT_EQ(sr->content->anchoredPosition, Vector2(0, -1600));
    sr->SetNormalizedPosition({0.5f, 0.25f});
    EXPECT_EQ(sr->content->anchoredPosition, Vector2(-300, -400));
    EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 0.5f);
    sr->SetVerticalNormalizedPosition(7);  // clamped
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, ContentFollowsTheDragStartNotSummedDeltas) {
    auto* sr = MakeView();
    sr->content->anchoredPosition = {-300, -800};
    sim.Press({100, 100});
    sim.Play();
    for (Vector2 p : {Vector2{100, 130}, Vector2{100, 110}, Vector2{100, 160}}) {
        sim.Move(p);
        sim.Play();
    }
    // The pointer ends 60 above the press, so y is -800 + 60 = -740. Adding the offset from the
    // press on each move would give 30 + 10 + 60 = 100 and end at -700.
    EXPECT_EQ(sr->content->anchoredPosition, Vector2(-300, -740));
}

TEST_F(ScrollRectTest, TwoFingersScrollByTheSumOfTheirMovements) {
    auto* sr = MakeView<MultiFingerScroll>();
    sr->content->anchoredPosition = {-300, -800};
    sim.TwoFingerDrag({100, 300}, {100, 250}, {300, 300}, {300, 250}, 5);
    sim.Play();
    EXPECT_EQ(sr->content->anchoredPosition, Vector2(-300, -900));
    EXPECT_FALSE(sr->isDragging());
}

TEST_F(ScrollRectTest, LiftingOneOfTwoFingersKeepsTheDrag) {
    auto* sr = MakeView<MultiFingerScroll>();
    sr->content->anchoredPosition = {-300, -800};
    sim.Press({100, 100}, 0);
    sim.Press({300, 100}, 1);
    sim.Play();
    sim.Move({100, 120}, 0);
    sim.Move({300, 120}, 1);
    sim.Play();
    sim.Release({300, 120}, 1);
    sim.Play();
    EXPECT_TRUE(sr->isDragging());
    sim.Move({100, 150}, 0);
    sim.Play();
    // Both fingers moved up 20, then the remaining one 30 more: -800 + 40 + 30 = -730. Lifting the
    // other finger adds nothing.
    EXPECT_EQ(sr->content->anchoredPosition, Vector2(-300, -730));
    sim.Release({100, 150}, 0);
    sim.Play();
    EXPECT_FALSE(sr->isDragging());
    // The next touch starts from its own position.
    sim.Drag({350, 350}, {350, 340}, 1);
    sim.Play();
    // Only the new touch's 10 units down count. An offset left over from the earlier fingers would
    // make the content jump.
    EXPECT_EQ(sr->content->anchoredPosition, Vector2(-300, -740));
}

TEST_F(ScrollRectTest, WheelScrollMovesTheContent) {
    auto* sr = MakeView();
    sr->content->anchoredPosition = {-300, -800};
    sr->scrollSensitivity = 10;
    sim.Scroll({200, 200}, {0, 3});
    sim.Play();
    // Three wheel units at a sensitivity of 10 move the content 30 down, which brings higher parts
    // into view.
    EXPECT_EQ(sr->content->anchoredPosition, Vector2(-300, -830));
}

}  // namespace
