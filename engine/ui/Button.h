#pragma once
// A clickable control. onClick runs its listeners bound in content first (a target object and a
// method name, delivered through ReceiveMessage on the target's components), then those added in code.
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A listener bound in content: a message to an object.
struct PersistentCall {
    Ref<GameObject> target;
    std::string methodName;
    void Reflect(Visitor& v) {
        v.Field("target", target);
        v.Field("methodName", methodName);
    }
};

class ButtonClickedEvent : public Event<> {
public:
    std::vector<PersistentCall> persistentCalls;

    EventToken AddListener(Handler h) { return Add(std::move(h)); }
    void AddPersistentListener(GameObject* target, std::string methodName);
    // Removes the listeners added in code; bound ones stay, as in content.
    void RemoveAllListeners() { Clear(); }
    // Bound listeners, then code listeners. A bound target that is gone, or that nothing on it
    // answers, is an error log and the rest still run.
    void Invoke();
};

class Button : public Selectable, public IPointerClickHandler {
    PQ_COMPONENT(Button)
public:
    ButtonClickedEvent onClick;

    void OnPointerClick(PointerEventData& eventData) override;

    void Reflect(Visitor& v) override {
        Selectable::Reflect(v);
        v.Field("onClick", onClick.persistentCalls);
    }
};

// Adds (listen) or removes each owner member as a click listener of its button; unset buttons are
// skipped. The listeners are bound to the owner, so they end with it.
template <class T>
void ListenToClicks(T* owner, bool listen,
                    std::initializer_list<std::pair<Ref<Button>, void (std::type_identity_t<T>::*)()>> buttons) {
    for (const auto& [button, action] : buttons) {
        Button* b = button.Get();
        if (!b) continue;
        if (listen)
            b->onClick.Add(owner, action);
        else
            b->onClick.Remove(owner, action);
    }
}

}  // namespace Engine
