#pragma once
// A clickable control. onClick runs its listeners bound in content first (a target object, a
// method name and at most one fixed argument, delivered through ReceiveMessage on the target's
// components), then those added in code.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// What a bound listener passes: nothing, or the one value of its kind set in content.
enum class PersistentCallMode { Void = 0, Bool = 1, Int = 2, String = 3 };

// A listener bound in content: a message to an object, with at most one static argument:
//   {"target": {"ref": 12}, "methodName": "ChangeLanguage", "mode": "String", "stringArgument": "ar"}
struct PersistentCall {
    Ref<GameObject> target;
    std::string methodName;
    PersistentCallMode mode = PersistentCallMode::Void;
    bool boolArgument = false;
    int32_t intArgument = 0;
    std::string stringArgument;

    // The argument the mode names.
    MessageArgument Argument() const;
    // Sends the message; an error log when the target is gone or nothing on it answers.
    void Invoke() const;

    void Reflect(Visitor& v) {
        v.Field("target", target);
        v.Field("methodName", methodName);
        v.Field("mode", mode);
        v.Field("boolArgument", boolArgument);
        v.Field("intArgument", intArgument);
        v.Field("stringArgument", stringArgument);
    }
};

class ButtonClickedEvent : public Event<> {
public:
    std::vector<PersistentCall> persistentCalls;

    EventToken AddListener(Handler h) { return Add(std::move(h)); }
    void AddPersistentListener(GameObject* target, std::string methodName);
    void AddPersistentListener(GameObject* target, std::string methodName, bool argument);
    void AddPersistentListener(GameObject* target, std::string methodName, int32_t argument);
    void AddPersistentListener(GameObject* target, std::string methodName, std::string argument);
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

PQ_ENUM_NAMES(Engine::PersistentCallMode, {"Void", 0}, {"Bool", 1}, {"Int", 2}, {"String", 3});
