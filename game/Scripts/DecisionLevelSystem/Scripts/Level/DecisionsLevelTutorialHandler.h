#pragma once
// The decision level's hand hint: once a step's buttons are ready and the player has not chosen
// for countDownDuration seconds, a hand sweeps across the choices (from the start position to the
// second or third one); a choice hides it and zeroes the countdown, and returning from a skin
// choice starts the countdown again. With isFirstLevelTutorial the hand shows at once. The idle
// time is measured on the engine's clock. Main thread.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/media/RuntimeState.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionsLevelBase;

// Elapsed real time on the engine's clock, started and stopped; it goes on from where it stood.
class EngineStopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    bool IsRunning() const { return _running; }
    double ElapsedMilliseconds() const;

private:
    bool _running = false;
    double _startedAt = 0;
    double _elapsed = 0;  // seconds before the current run
};

class DecisionsLevelTutorialHandler : public Engine::Component {
    PQ_COMPONENT(DecisionsLevelTutorialHandler)
public:
    static constexpr const char* kCountDownKey = "animalLevelTutorialCountDownDuration";

    float countDownDuration = 5;
    Engine::Ref<DecisionsLevelBase> levelBase;
    Engine::Ref<Engine::RectTransform> tutorialHand;
    bool isFirstLevelTutorial = false;
    // The x (anchored position) of [0] the sweep's start, [1] its end for two choices, [2] for three.
    std::vector<Engine::Ref<Engine::RectTransform>> positions;
    float moveDuration = 1;

    void Play(int count);
    void Stop();
    void Move(int count);

    bool IsHandShown() const;
    bool IsReadyToPlay() const { return _run->isReadyToPlay; }
    int CurrentVisitCount() const { return _run->currentVisitCount; }

    void Reflect(Engine::Visitor& v) override {
        v.Field("countDownDuration", countDownDuration);
        v.Field("levelBase", levelBase);
        v.Field("tutorialHand", tutorialHand);
        v.Field("isFirstLevelTutorial", isFirstLevelTutorial);
        v.Field("positions", positions);
        v.Field("moveDuration", moveDuration);
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReturnFromSkin();
    void ShowHand(bool shown);
    // The x of positions[i]; false when the template lacks it.
    bool PositionX(int i, float& x) const;

    struct Run {
        Engine::Tween moveSequence;
        Engine::Tween scaleSequence;
        bool hasStopwatch = false;
        EngineStopwatch tutorialStopwatch;
        bool isReadyToPlay = false;
        int currentVisitCount = 0;
        Engine::Ref<DecisionsLevelBase> subscribed;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
