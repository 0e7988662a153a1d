#pragma once
// Base of every engine object and the handle type that reads as null once the object is gone.
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    int GetInstanceID() const { return _instanceId; }
    // Destroyed for good: handles to it read as null.
    bool IsDestroyed() const { return _destroyed; }
    // Destroy() was called and the object goes at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

protected:
    Object();
    // Copies carry no identity: a fresh id, alive, not pending.
    Object(const Object* source);

private:
    template <class T>
    friend class Ref;
    friend class World;
    friend class GameObject;
    friend class Component;
    int _instanceId;
    bool _destroyed = false;
    bool _destroyPending = false;
};

// A handle to an object or component. Tests false and yields null once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    T* Get() const {
        if (!_ptr || _weak.expired()) return nullptr;
        if (static_cast<const Object*>(_ptr)->_destroyed) return nullptr;
        return _ptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset(T* p = nullptr) {
        _ptr = p;
        _weak.reset();
        if (p) _weak = static_cast<const Object*>(p)->weak_from_this();
    }
    // The same object, whether or not it is still alive.
    bool Refers(const void* p) const { return _ptr == p && p != nullptr; }
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::weak_ptr<const Object> _weak;
    T* _ptr = nullptr;
};

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace Engine
