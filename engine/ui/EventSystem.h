#pragma once
// The per-world UI event system. Runs in the Input phase right after input sampling: raycasts the
// UI graphics under each pointer front to back and delivers down, up, click, begin-drag, drag,
// end-drag and scroll to handler interfaces on the hit object or its nearest ancestor with one.
//
// Front to back: sorting layer, then sorting order of the sorting canvas, then hierarchy order
// (later siblings and children in front of earlier ones; root objects by creation order). A graphic
// is hit when it is active and enabled, a raycast target, under an enabled canvas, its rectangle
// holds the point and its canvas groups block raycasts. A click needs down and up on the same
// object. A canvas group that is not interactable switches off the controls below it (they check it
// themselves), not the plain handlers: those still get every event. A drag begins once the pointer
// is pixelDragThreshold from its press position; OnBeginDrag sees the event at the press position,
// then OnDrag in the same frame at the current one. A drag that begins on another object than the
// pressed one cancels the click. The 2D collider pointer callbacks run after this and are not
// blocked by the graphics.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

class EventSystem : public WorldService {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;

    // The current world's event system (made on first use); null without a world.
    static EventSystem* current();

    float pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go) { _selected = go; }
    // Whether the pointer (a finger id; -1 for the mouse, or any pointer on a touch device) is over UI.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Every UI graphic under a screen point, frontmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // This frame's data for a pointer; null when the pointer is unknown.
    const PointerEventData* GetPointerData(int pointerId) const;

private:
    void Process();
    void ProcessPointer(const PointerSample& s);
    void Press(PointerEventData& e, GameObject* hit);
    void Drag(PointerEventData& e);
    void Release(PointerEventData& e, GameObject* hit);

    World& _world;
    InputSystem& _input;
    int _dispatcher = 0;
    Ref<GameObject> _selected;
    std::map<int, PointerEventData> _pointers;
};

}  // namespace Engine
