#pragma once
// Runs a start action on its first frame, then a playing action every interval while a condition
// holds, and a complete action once when it no longer does.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace PelliquinStudio::Tools {

class StepActionComponent : public Engine::Component {
    PQ_COMPONENT(StepActionComponent)
public:
    std::function<void()> startAction;
    std::function<void()> playingAction;
    std::function<bool()> condition;
    std::function<void()> completeAction;
    bool isTriggered = false;

    // Stores the actions and starts stepping: the first step after `interval` seconds of game
    // time (0: the next frame).
    void SetEvent(std::function<void()> start, std::function<void()> playing, std::function<bool()> whileTrue,
                  std::function<void()> complete, float interval);

protected:
    void Start() override;

private:
    Engine::Routine Step(float interval);
};

}  // namespace PelliquinStudio::Tools
