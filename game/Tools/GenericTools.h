#pragma once
// Delayed calls, step runners, the shared materials and random picks. Random picks draw from the
// engine's seeded generator, so a seeded world replays them.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/Tools/StepActionComponent.h"

namespace PelliquinStudio::Tools {

class GenericTools {
public:
    GenericTools() = delete;

    static constexpr const char* kColorfulMaterial = "Colorful";
    static constexpr const char* kGrayScaleMaterial = "GrayScale";

    // Calls onComplete after `duration` seconds of game time: a tween of a number from 0 to 1
    // whose target is `owner`, so once the owner is gone the call never comes. A null owner is
    // refused with an error log and an empty handle.
    static Engine::Tween Delay(const Engine::Object* owner, std::function<void()> onComplete, float duration);

    // A StepActionComponent on the object, set up with the four actions and the interval.
    static StepActionComponent* FullStep(Engine::GameObject* gameObject, std::function<void()> start,
                                         std::function<void()> playing, std::function<bool()> condition,
                                         std::function<void()> complete, float interval);
    // `start` on the component's first frame, `complete` once `waitDuration` seconds of game time
    // have passed.
    static StepActionComponent* StartWaitComplete(Engine::GameObject* gameObject, std::function<void()> start,
                                                  float waitDuration, std::function<void()> complete);
    static StepActionComponent* WaitComplete(Engine::GameObject* gameObject, float waitDuration,
                                             std::function<void()> complete);

    // A whole number from 0 to length - 1; 0 (with an error log) for a length below 1.
    static int RandomLength(int length);

    // The materials of the app's resources; null when missing.
    static std::shared_ptr<Engine::Material> ColorfulMat();
    static std::shared_ptr<Engine::Material> GrayScaleMat();

    template <class T>
    static bool IsExist(const T& element, const std::vector<T>& list) {
        for (const T& entry : list)
            if (entry == element) return true;
        return false;
    }

    // A uniformly random entry; the type's default (with an error log) when there is none.
    template <class T>
    static T RandomElement(std::span<const T> entries) {
        if (entries.empty()) {
            Engine::Log::Error("RandomElement: there is no entry to pick");
            return T{};
        }
        return entries[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(entries.size())))];
    }
    template <class T>
    static T RandomElement(const std::vector<T>& list) {
        return RandomElement(std::span<const T>(list.data(), list.size()));
    }
};

}  // namespace PelliquinStudio::Tools
