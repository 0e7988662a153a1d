#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

void ButtonClickedEvent::AddPersistentListener(GameObject* target, std::string methodName) {
    persistentCalls.push_back(PersistentCall{Ref<GameObject>(target), std::move(methodName)});
}

void ButtonClickedEvent::Invoke() {
    auto calls = persistentCalls;  // a listener may rebind
    for (auto& call : calls) {
        GameObject* target = call.target.Get();
        if (!target) {
            Log::Error("Button: the target of the bound listener '" + call.methodName + "' is missing");
            continue;
        }
        target->SendMessage(call.methodName, true);
    }
    Raise();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
