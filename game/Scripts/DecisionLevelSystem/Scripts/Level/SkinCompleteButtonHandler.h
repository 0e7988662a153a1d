#pragma once
// The return and complete buttons of a skin step: they grow in once a skin was picked; return puts
// the earlier skin back and brings the choices back, complete keeps the skin and passes the step.
// Main thread.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionsLevelBase;

class SkinCompleteButtonHandler : public Engine::Component {
    PQ_COMPONENT(SkinCompleteButtonHandler)
public:
    static constexpr float kScaleDuration = 0.25f;

    Engine::Ref<DecisionsLevelBase> decisionsLevelBase;
    Engine::Ref<Engine::Button> returnButton;
    Engine::Ref<Engine::Button> completeButton;

    // Both buttons take their clicks and grow from 0 to 1 together.
    void ScaleUp();
    // Both drop their clicks and shrink to 0.
    void ScaleDown();
    void OnReturnClicked();
    void OnCompleteClicked();

    void Reflect(Engine::Visitor& v) override {
        v.Field("decisionsLevelBase", decisionsLevelBase);
        v.Field("returnButton", returnButton);
        v.Field("completeButton", completeButton);
    }

protected:
    void OnDestroy() override;

private:
    void Listen(bool listen);
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
