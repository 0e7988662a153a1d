/*
 * Turns pointer samples from the input system into calls on UI handlers. On each dispatch, Process
 * drops the data of pointers that are gone and hands the rest to ProcessPointer, which raycasts
 * the graphics and takes the front hit. Control then runs through Press, Drag and Release in that
 * order, so a sample that is both pressed and released can still produce a click. Press and drag
 * state lives per pointer in _pointers, while the selection is shared by all pointers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {

EventSystem::EventSystem(World& world) : _world(world), _input(world.Service<InputSystem>()) {
    _dispatcher = _input.AddDispatcher(InputSystem::kUiDispatchOrder, [this] { Process(); });
}

// The input system was made first, so it is torn down after this one.
EventSystem::~EventSystem() { _input.RemoveDispatcher(_dispatcher); }

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? &w->Service<EventSystem>() : nullptr;
}

namespace {
// Creation index of roots, then sibling indices: lexicographic order is draw order.
std::vector<int> HierarchyKey(GameObject* go, const std::unordered_map<const GameObject*, int>& rootIndex) {
    // Indices are gathered from the object up to its root and then reversed: the fourth child of
    // the first child of root 2 gives {2, 0, 3}. Its parent's key {2, 0} is a prefix and compares
    // smaller, which puts children in front of parents.
    std::vector<int> key;
    GameObject* g = go;
    for (; g->ParentObject(); g = g->ParentObject()) key.push_back(g->transform()->GetSiblingIndex());
    auto it = rootIndex.find(g);
    key.push_back(it != rootIndex.end() ? it->second : 0);
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    struct Hit {
        RaycastResult result;
        std::vector<int> key;
    };
    std::vector<Hit> hits;
    std::unordered_map<const GameObject*, int> rootIndex;
    bool indexed = false;
    for (Graphic* g : _world.FindObjectsOfType<Graphic>()) {
        if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
        Canvas* canvas = g->canvas();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (!g->Raycast(screenPosition)) continue;
        if (!CanvasGroup::Evaluate(g->gameObject()).blocksRaycasts) continue;
        // Roots are numbered once per call and only after a first hit, so a point over no UI does
        // not pay for the map.
        if (!indexed) {
            int i = 0;
            for (auto& o : _world.Objects()) rootIndex[o.get()] = i++;
            indexed = true;
        }
        Hit h;
        h.result.gameObject = g->gameObject();
        h.result.graphic = g;
        h.result.layer = g->gameObject()->layer;
        h.result.sortingLayer = canvas->sortingLayerValue();
        h.result.sortingOrder = canvas->SortingCanvas()->sortingOrder;
        h.result.screenPosition = screenPosition;
        h.key = HierarchyKey(g->gameObject(), rootIndex);
        hits.push_back(std::move(h));
    }
    // Greater-than throughout puts the frontmost hit first. Graphics on one object have equal keys
    // and keep the order in which they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.result.sortingLayer != b.result.sortingLayer) return a.result.sortingLayer > b.result.sortingLayer;
        if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
        return a.key > b.key;
    });
    std::vector<RaycastResult> out;
    for (size_t i = 0; i < hits.size(); ++i) {
        // Three hits get depths 3, 2 and 1 from front to back.
        hits[i].result.depth = static_cast<int>(hits.size() - i);
        out.push_back(hits[i].result);
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = _pointers.find(pointerId);
    if (it != _pointers.end()) return it->second.pointerCurrentRaycast.isValid();
    // Without an entry of its own, the mouse id stands for whichever pointers exist; other unknown
    // ids are over nothing.
    if (pointerId != InputSystem::kMousePointerId) return false;
    for (auto& [id, e] : _pointers)
        if (e.pointerCurrentRaycast.isValid()) return true;
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
    // Pointers gone from the input (lifted fingers) are forgotten.
    std::erase_if(_pointers, [this](const auto& kv) {
        for (auto& s : _input.Pointers())
            if (s.pointerId == kv.first) return false;
        return true;
    });
    for (const PointerSample& s : _input.Pointers()) ProcessPointer(s);
}

void EventSystem::ProcessPointer(const PointerSample& s) {
    // Created when a pointer is first seen, then kept between frames. References into a std::map
    // survive insertions, so e stays valid if other pointers are added.
    PointerEventData& e = _pointers[s.pointerId];
    e.pointerId = s.pointerId;
    e.position = s.position;
    e.delta = s.delta;
    e.scrollDelta = s.scrollDelta;
    auto hits = RaycastAll(s.position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = e.pointerCurrentRaycast.gameObject.Get();

    if (s.pressed) Press(e, hit);
    // The release sample also drags, so its movement is delivered before the drag ends.
    if (s.held || s.released) Drag(e);
    if (s.released) Release(e, hit);
    if (e.IsScrolling())
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::Press(PointerEventData& e, GameObject* hit) {
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.eligibleForClick = true;
    e.dragging = false;
    e.used = false;

    Selectable* selectable = nullptr;
    // Only the nearest active, enabled Selectable counts. If it is not interactable, the search
    // does not go on above it and the selection is cleared, as it is when the press hits nothing.
    for (GameObject* g = hit; g && !selectable; g = g->ParentObject())
        for (Selectable* s : g->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) {
                selectable = s;
                break;
            }
    SetSelectedGameObject(selectable && selectable->IsInteractable() ? selectable->gameObject() : nullptr);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Without a down handler the press goes to the nearest click handler, so an object that
    // handles only clicks can still match in Release.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    e.pointerPress = pressed;
    e.rawPointerPress = hit;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Drag(PointerEventData& e) {
    GameObject* target = e.pointerDrag.Get();
    if (!target || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        // With the default threshold of 10, a press at (100, 100) starts to drag at (106, 108),
        // exactly 10 away.
        if (e.useDragThreshold && Vector2::Distance(e.pressPosition, e.position) < pixelDragThreshold) return;
        // The drag begins where the pointer is now, as input modules do; a handler that wants the
        // travel inside the threshold reads pressPosition.
        ExecuteEvents::Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // Dragging something else than what was pressed lets go of the press: no click follows.
        if (GameObject* pressed = e.pointerPress.Get(); pressed && pressed != target) {
            ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
            e.eligibleForClick = false;
        }
    }
    // Fetched again because the handlers called above may destroy the target or clear pointerDrag.
    if (GameObject* t = e.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(t, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e, GameObject* hit) {
    GameObject* pressed = e.pointerPress.Get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Looked up afresh from what is under the pointer now: pressing one child of a button and
    // releasing over another still clicks when both lead up to the same object.
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (pressed && pressed == clickTarget && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (GameObject* dragged = e.pointerDrag.Get(); dragged && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(dragged, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Reset even when no click followed, so an entry that outlives the release carries nothing
    // into the next press.
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
}

}  // namespace Engine
