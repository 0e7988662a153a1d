/*
 * Answers what the event system asks of a graphic: which canvas it belongs to and whether a point
 * hits it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    // Tests only the enabled flag; RaycastAll checks separately that the canvas is active.
    for (GameObject* g = gameObject(); g; g = g->ParentObject())
        for (Canvas* c : g->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= CanvasGroup::Evaluate(gameObject()).alpha;
    return c;
}

void Graphic::OnEnable() {
    // Asking for the service creates it, and its constructor registers the dispatcher that
    // delivers pointer events.
    if (World* w = World::Current()) w->Service<EventSystem>();
}

}  // namespace Engine
