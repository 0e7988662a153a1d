#pragma once
// Sends a stream of sprites flying from its own position to a goal: 7 sprites, one every 0.1 s of
// game time, each flying 1 s; the first to arrive in each start raises OnFirstSpriteReachedGoal.
// Once the component is gone its sprites still land and go, but raise nothing.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/data/Prefab.h"
#include "engine/media/RuntimeState.h"

namespace PelliquinStudio::Tools {

class FloatingSprites : public Engine::Component {
    PQ_COMPONENT(FloatingSprites)
public:
    static constexpr int kSpriteCount = 7;
    static constexpr float kInterval = 0.1f;
    static constexpr float kFlightSeconds = 1.0f;

    std::shared_ptr<Engine::Prefab> _spriteTemplate;
    Engine::Ref<Engine::Transform> _endPos;
    Engine::Ref<Engine::Transform> _parentTransform;

    Engine::Event<> OnFirstSpriteReachedGoal;

    // Clears the first-arrival flag; starts a stream unless one is running.
    void StartFloatingSprites();
    bool IsStreaming() const { return _run->stream.IsRunning(); }

    void Reflect(Engine::Visitor& v) override {
        v.Field("_spriteTemplate", _spriteTemplate);
        v.Field("_endPos", _endPos);
        v.Field("_parentTransform", _parentTransform);
    }

private:
    Engine::Routine Stream();
    void Launch();
    void Arrived();

    // A copy starts with no stream of its own.
    struct Run {
        Engine::RoutineHandle stream;
        bool firstSent = false;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Tools
