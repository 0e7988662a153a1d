#pragma once
// A full-screen sweep between a decision level and the main series. The canvas controller does
// not make it; it stays ready for content that shows it. Main thread.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsPanelBase.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class TransitionPanel : public DecisionLevelsPanelBase {
    PQ_COMPONENT(TransitionPanel)
public:
    static constexpr float kSweepDuration = 2;
    // Real seconds after which the transition counts as done.
    static constexpr float kCompletedAfter = 0.8f;

    Engine::Ref<Engine::Transform> targetTransform;
    Engine::Ref<Engine::Image> transitionImage;

    void Init() override;
    void Dispose() override;
    void ToggleEvents(bool) override {}
    void ChangeTextLanguage() override {}

    void Reflect(Engine::Visitor& v) override {
        v.Field("targetTransform", targetTransform);
        v.Field("transitionImage", transitionImage);
    }

private:
    Engine::Sequence _transitionSequence;
    Engine::Tween _completedCall;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
