#pragma once
// The tween engine facade for the current world: generic value tweens, sequences, kills and queries.
//   float x = 0;
//   DOTween::To<float>([&] { return x; }, [&](float v) { x = v; }, 10.0f, 2.0f).OnUpdate([&] { Show(x); });
//   DOTween::Kill("intro");            // by id     DOTween::Kill(transform);   // by target
// The value type follows the end value: float, int, Vector2, Vector3 or Color.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

class DOTween {
public:
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                    T endValue, float duration) {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                      "DOTween::To tweens float, int, Vector2, Vector3 or Color");
        if (!getter || !setter) return Fail("DOTween.To: the getter and the setter are both required");
        return Start(std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
    }

    static Engine::Sequence Sequence();

    // Kills the matching top-level tweens (complete=true completes them first); returns how many.
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const char* id, bool complete = false) { return Kill(std::string(id ? id : ""), complete); }
    static int Kill(int id, bool complete = false);
    template <class T>
    static int Kill(const T* target, bool complete = false) {
        return KillTarget(detail::TargetKeyOf(target), complete);
    }
    static int KillTarget(const void* key, bool complete);
    static int KillAll(bool complete = false);

    static bool IsTweening(const std::string& id);
    static bool IsTweening(const char* id) { return IsTweening(std::string(id ? id : "")); }
    template <class T>
    static bool IsTweening(const T* target) {
        return IsTweeningTarget(detail::TargetKeyOf(target));
    }
    static bool IsTweeningTarget(const void* key);
    static int TotalActiveTweens();
    static int TotalPlayingTweens();

    // Hands a new tween to the current world's engine; an error log and an empty handle without a world.
    static Tween Start(std::shared_ptr<detail::TweenCore> core);
    // An error log and an empty handle.
    static Tween Fail(const std::string& message);
};

}  // namespace Engine
