/*
 * Tracks the pressed state of a control: a pointer down counts only while the control is
 * interactable, and a pointer up clears it regardless.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Evaluate(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) { _pressed = IsInteractable(); }
void Selectable::OnPointerUp(PointerEventData&) { _pressed = false; }

}  // namespace Engine
