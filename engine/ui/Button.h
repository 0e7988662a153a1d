#pragma once
// A clickable control. onClick runs its listeners bound in content first (a target object and a
// method name, delivered through ReceiveMessage on the target's components), then those added in code.
#include <string>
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

}  // namespace Engine
