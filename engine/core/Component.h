#pragma once
// Base of every behaviour. Lifecycle calls come from the world in the fixed frame order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/ComponentAllocator.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace Engine {

class GameObject;
class Transform;
class Collider2D;
class CancellationToken;
class CancellationTokenSource;
struct RoutineState;

// What a message carries besides its method name: nothing, or one value fixed in content.
using MessageArgument = std::variant<std::monostate, bool, int32_t, std::string>;

class Component : public Object {
public:
    Component();
    // Instantiate copies components with their copy constructor: fields keep their values, while the
    // engine's own state (identity, lifecycle flags, routines) starts fresh.
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return _activeAndEnabled; }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Cancelled when this component is destroyed; awaited delays take it.
    CancellationToken destroyCancellationToken();

    void StopAllRoutines();

    virtual std::string_view TypeName() const { return "Component"; }
    virtual std::shared_ptr<Component> CloneComponent() const { return nullptr; }
    // Whether the type overrides Update / LateUpdate; the frame only visits those that do.
    virtual bool OverridesUpdate() const { return true; }
    virtual bool OverridesLateUpdate() const { return true; }
    virtual void Reflect(Visitor&) {}

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    // Physics and collider pointer callbacks.
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
    // A message by method name (animation events and the like); true when this component answers it.
    virtual bool ReceiveMessage(std::string_view) { return false; }
    // A message with its argument (a listener bound in content with a fixed value). Without an
    // argument it is the plain message; a component that takes arguments overrides this one.
    virtual bool ReceiveMessage(std::string_view method, const MessageArgument& argument) {
        return std::holds_alternative<std::monostate>(argument) && ReceiveMessage(method);
    }

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _activeAndEnabled = false;
    bool _pendingStart = false;
    // Places in the world's Update and LateUpdate lists.
    static constexpr uint32_t kNoFrameSlot = UINT32_MAX;
    uint32_t _frameSlots[2] = {kNoFrameSlot, kNoFrameSlot};
    std::vector<std::weak_ptr<RoutineState>> _routines;
    std::shared_ptr<CancellationTokenSource> _destroyCts;
};

namespace detail {
template <class T>
std::shared_ptr<Component> CloneComponentOf(const T& source) {
    if constexpr (std::is_copy_constructible_v<T>)
        return MakeComponent<T>(source);
    else
        return MakeComponent<T>();
}
}  // namespace detail

// Names a component type and lets Instantiate copy it. Put it first in the class body.
#define PQ_COMPONENT(Type)                                                                          \
public:                                                                                             \
    static constexpr std::string_view kTypeName = #Type;                                            \
    std::string_view TypeName() const override { return kTypeName; }                               \
    std::shared_ptr<::Engine::Component> CloneComponent() const override {                          \
        return ::Engine::detail::CloneComponentOf<Type>(*this);                                     \
    }                                                                                               \
    bool OverridesUpdate() const override {                                                         \
        return !std::is_same_v<decltype(&Type::Update), void (::Engine::Component::*)()>;           \
    }                                                                                               \
    bool OverridesLateUpdate() const override {                                                     \
        return !std::is_same_v<decltype(&Type::LateUpdate), void (::Engine::Component::*)()>;       \
    }

}  // namespace Engine

#include "engine/core/GameObject.h"
