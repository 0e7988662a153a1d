/*
 * Runs a button's click listeners. A click on an interactable button invokes onClick, which sends
 * a message for each listener bound in content and then raises the event for those added in code.
 * The AddPersistentListener overloads build the same kind of bound call from code, with the
 * overload choosing the mode and the field that holds the argument.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

// Only the field that the mode names is read; values left in the others have no effect. Void gives
// an empty argument.
MessageArgument PersistentCall::Argument() const {
    switch (mode) {
        case PersistentCallMode::Bool: return boolArgument;
        case PersistentCallMode::Int: return intArgument;
        case PersistentCallMode::String: return stringArgument;
        case PersistentCallMode::Void: break;
    }
    return {};
}

void PersistentCall::Invoke() const {
    // The target is looked up on each call, so one destroyed since binding is noticed here.
    GameObject* go = target.Get();
    if (!go) {
        Log::Error("Button: the target of the bound listener '" + methodName + "' is missing");
        return;
    }
    go->SendMessage(methodName, Argument(), true);
}

namespace {
// Leaves the argument fields at their defaults; the overloads with an argument fill theirs in
// after the push.
PersistentCall Bound(GameObject* target, std::string methodName, PersistentCallMode mode) {
    PersistentCall call;
    call.target = Ref<GameObject>(target);
    call.methodName = std::move(methodName);
    call.mode = mode;
    return call;
}
}  // namespace

void ButtonClickedEvent::AddPersistentListener(GameObject* target, std::string methodName) {
    persistentCalls.push_back(Bound(target, std::move(methodName), PersistentCallMode::Void));
}

void ButtonClickedEvent::AddPersistentListener(GameObject* target, std::string methodName, bool argument) {
    persistentCalls.push_back(Bound(target, std::move(methodName), PersistentCallMode::Bool));
    persistentCalls.back().boolArgument = argument;
}

void ButtonClickedEvent::AddPersistentListener(GameObject* target, std::string methodName, int32_t argument) {
    persistentCalls.push_back(Bound(target, std::move(methodName), PersistentCallMode::Int));
    persistentCalls.back().intArgument = argument;
}

void ButtonClickedEvent::AddPersistentListener(GameObject* target, std::string methodName, std::string argument) {
    persistentCalls.push_back(Bound(target, std::move(methodName), PersistentCallMode::String));
    persistentCalls.back().stringArgument = std::move(argument);
}

void ButtonClickedEvent::Invoke() {
    // Calls added or removed by a listener take effect from the next click; the current one
    // finishes with the copied list.
    auto calls = persistentCalls;  // a listener may rebind
    for (const auto& call : calls) call.Invoke();
    Raise();
}

void Button::OnPointerClick(PointerEventData&) {
    // Stops bound and code listeners alike.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
