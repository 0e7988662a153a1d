/*
 * Gives UI tests builders for canvases, rectangles and images, a component that writes the pointer
 * events it receives into a journal, and a fixture that taps the screen. A test builds its
 * objects, puts a Recorder on them, calls TapAt and then compares Events() with the order it
 * expects. The journal belongs to EngineTest and not to the fixture, so SetUp has to empty it
 * before each test.
 */
#pragma once
// Canvases, images and a handler recorder for UI tests.
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/InputSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/core/TestWorld.h"

namespace Engine {
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace Engine

namespace UiTest {

using namespace Engine;

inline std::vector<std::string>& Events() { return EngineTest::Journal(); }

// Notes every UI pointer event it gets as "<object>.<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    PQ_COMPONENT(Recorder)
public:
    // On an object named Box this adds "Box.down", "Box.up" and so on. The name is read at each
    // event, so renaming the object changes the later entries.
    void Note(const char* what) { Events().push_back(gameObject()->name + "." + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

class Fixture : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so the clear below also drops whatever that set-up wrote to
        // the journal.
        WorldTest::SetUp();
        Events().clear();
    }

public:
    // Static, so that table rows can build with them too.
    static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A rectangle placed by its centre in the parent's bottom-left corner coordinates.
    static GameObject* MakeRect(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors on the parent's bottom-left corner, sizeDelta is the whole size and
        // anchoredPosition counts from that corner. The pivot is not set here, so placing by the
        // centre relies on the default pivot being the middle.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        return go;
    }
    static Image* MakeImage(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
        return MakeRect(parent, name, center, size)->AddComponent<Image>();
    }

protected:
    void TapAt(Vector2 p) {
        sim.Tap(p);
        sim.Play();
    }
    InputSimulator sim;
};

}  // namespace UiTest
