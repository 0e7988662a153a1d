/*
 * Builds the game's timed callbacks in two ways, and serves shared materials and random indexes. A
 * delay is a tween over a throwaway number, while a wait is a StepActionComponent added to an
 * object, reached from WaitComplete through StartWaitComplete to FullStep. In both, the closures
 * share one heap number, so it outlives the call that made it.
 */
#include "game/Tools/GenericTools.h"

#include <memory>
#include <utility>

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/tween/DOTween.h"

namespace PelliquinStudio::Tools {

Engine::Tween GenericTools::Delay(const Engine::Object* owner, std::function<void()> onComplete, float duration) {
    if (!owner) return Engine::DOTween::Fail("GenericTools.Delay: a delay needs the object it belongs to");
    auto value = std::make_shared<float>(0.0f);
    // Only the tween's own closures read the number, so `duration` alone decides when onComplete
    // comes.
    return Engine::DOTween::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, duration)
        .SetTarget(owner)
        .OnStart([value] { *value = 0; })
        .OnComplete(std::move(onComplete));
}

StepActionComponent* GenericTools::FullStep(Engine::GameObject* gameObject, std::function<void()> start,
                                            std::function<void()> playing, std::function<bool()> condition,
                                            std::function<void()> complete, float interval) {
    if (!gameObject) {
        Engine::Log::Error("GenericTools.FullStep: there is no object to run on");
        return nullptr;
    }
    // Each call adds a new component, so several waits on one object keep their own actions and
    // run side by side.
    auto* step = gameObject->AddComponent<StepActionComponent>();
    step->SetEvent(std::move(start), std::move(playing), std::move(condition), std::move(complete), interval);
    return step;
}

StepActionComponent* GenericTools::StartWaitComplete(Engine::GameObject* gameObject, std::function<void()> start,
                                                     float waitDuration, std::function<void()> complete) {
    // The counter lives as long as the steps that read it.
    auto waited = std::make_shared<float>(0.0f);
    // Interval 0 makes one step a frame, which is why adding deltaTime gives elapsed time. For a
    // wait of 0.05 s with frames of 0.02 s the count reads 0, 0.02, 0.04, then 0.06, and the
    // fourth step completes.
    return FullStep(
        gameObject, std::move(start), [waited] { *waited += Engine::Time::deltaTime; },
        [waited, waitDuration] { return *waited < waitDuration; }, std::move(complete), 0);
}

StepActionComponent* GenericTools::WaitComplete(Engine::GameObject* gameObject, float waitDuration,
                                                std::function<void()> complete) {
    return StartWaitComplete(gameObject, nullptr, waitDuration, std::move(complete));
}

int GenericTools::RandomLength(int length) {
    if (length < 1) {
        Engine::Log::Error("GenericTools.RandomLength: the length must be at least 1");
        return 0;
    }
    // The upper bound is exclusive: length 3 gives 0, 1 or 2.
    return Engine::Random::Range(0, length);
}

std::shared_ptr<Engine::Material> GenericTools::ColorfulMat() { return Engine::Resources::Load<Engine::Material>(kColorfulMaterial); }
std::shared_ptr<Engine::Material> GenericTools::GrayScaleMat() { return Engine::Resources::Load<Engine::Material>(kGrayScaleMaterial); }

}  // namespace PelliquinStudio::Tools
