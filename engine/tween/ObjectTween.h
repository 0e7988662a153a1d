#pragma once
// Builds a value tween on a property of an engine object (a transform, a graphic, a renderer).
// The tween holds a Ref to the object, targets it (kill by target) and dies without completing
// once the object is destroyed.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/ValueTween.h"

namespace Engine::detail {

// Null (and an error log naming the helper) when the object is missing. Hand the result to DOTween::Start.
template <class T, class O, class Get, class Set>
std::shared_ptr<ValueTween<T>> MakeObjectTween(O* object, const char* helper, Get get, Set set, T endValue,
                                               float duration) {
    if (!object || object->IsDestroyed()) {
        Log::Error(std::string(helper) + ": the target object is missing or destroyed");
        return nullptr;
    }
    Ref<O> ref(object);
    auto core = std::make_shared<ValueTween<T>>(
        [ref, get]() -> T {
            O* o = ref.Get();
            return o ? get(*o) : T{};
        },
        [ref, set](T value) {
            if (O* o = ref.Get()) set(*o, value);
        },
        endValue, duration);
    core->SetTarget(object);
    return core;
}

// Builds and starts it; an empty handle when the object is missing.
template <class T, class O, class Get, class Set>
Tween StartObjectTween(O* object, const char* helper, Get get, Set set, T endValue, float duration) {
    auto core = MakeObjectTween<T>(object, helper, get, set, endValue, duration);
    return core ? DOTween::Start(core) : Tween();
}

}  // namespace Engine::detail
