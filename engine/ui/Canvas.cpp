/*
 * Finds a canvas's place in the tree by walking up the parent objects. The root lookup and the
 * sorting lookup both repeat ParentCanvas, and nothing is cached, so reparenting or disabling a
 * canvas shows in the next query.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

Canvas* Canvas::ParentCanvas() const {
    GameObject* go = gameObject();
    // Starts at the parent object, so canvases on the same object are not considered; disabled
    // ones are passed over and the walk continues.
    for (GameObject* p = go ? go->ParentObject() : nullptr; p; p = p->ParentObject())
        for (Canvas* c : p->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return c;
}

const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    // Stops at the nearest canvas that overrides sorting, or at the root if none does.
    while (!c->overrideSorting) {
        const Canvas* p = c->ParentCanvas();
        if (!p) break;
        c = p;
    }
    return c;
}

int Canvas::sortingLayerValue() const { return SortingLayers::SortValue(SortingCanvas()->sortingLayerName); }

Rect Canvas::ScreenRect() { return Rect{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

void Canvas::OnEnable() {
    if (World* w = World::Current()) w->Service<EventSystem>();
}

}  // namespace Engine
