#pragma once
// An observable value: a new subscriber is told the current value at once (init true), every
// subscriber is told of each change (init false). Subscriptions are identified by their token or
// by owner and key, since callables cannot be compared.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Event.h"

namespace OrvendellGames::Tinkwell::Utilities {

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Target = U;
};
}  // namespace detail

// Value equality: shared objects compare by what they hold (two empty ones are equal).
template <class T>
bool SubjectEquals(const T& a, const T& b) {
    if constexpr (detail::IsSharedPtr<T>::value) {
        if (!a || !b) return !a && !b;
        if constexpr (std::equality_comparable<typename detail::IsSharedPtr<T>::Target>)
            return a == b || *a == *b;
        else
            return a == b;
    } else {
        return a == b;
    }
}

template <class T>
class Subject {
public:
    using SubscriptionCallback = std::function<void(bool init, T value)>;

    explicit Subject(T initialValue = T{}) : _value(std::move(initialValue)) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    const T& Value() const { return _value; }
    // Stores a different value and tells every subscriber, in subscription order; an equal value
    // tells nobody. A subscriber that throws ends the notification.
    void Value(T value) {
        if (SubjectEquals(_value, value)) return;
        _value = std::move(value);
        T current = _value;
        _subscribers.Raise(false, current);
    }
    void SetValue(T value) { Value(std::move(value)); }
    operator T() const { return _value; }

    Engine::EventToken Subscribe(SubscriptionCallback callback) {
        if (!callback) return {};
        auto token = _subscribers.Add(callback);
        callback(true, _value);
        return token;
    }
    // An engine object is known by its Object part, whatever base its class lists first, and is
    // dropped once destroyed.
    template <class Owner>
    Engine::EventToken Subscribe(const Owner* owner, std::string key, SubscriptionCallback callback) {
        if (!callback) return {};
        auto token = _subscribers.Add(owner, std::move(key), callback);
        callback(true, _value);
        return token;
    }
    bool Unsubscribe(Engine::EventToken token) { return _subscribers.Remove(token); }
    template <class Owner>
    bool Unsubscribe(const Owner* owner, const std::string& key) {
        return _subscribers.Remove(owner, key);
    }

    size_t SubscriberCount() const { return _subscribers.Count(); }
    // Back to the given value with no subscribers (tests).
    void ResetForTests(T value) {
        _subscribers.Clear();
        _value = std::move(value);
    }

private:
    T _value;
    Engine::Event<bool, T> _subscribers;
};

}  // namespace OrvendellGames::Tinkwell::Utilities

namespace OrvendellGames::Utilities {
using Tinkwell::Utilities::Subject;
}  // namespace OrvendellGames::Utilities
