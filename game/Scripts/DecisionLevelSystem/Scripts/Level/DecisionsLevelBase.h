#pragma once
// The root component of a decision level. It derives from the game's level behaviour so the level
// flow can hold it as its current level, but it never runs that initialization: the decision-levels
// manager creates it under itself, sets the step to start at and calls Init. A level goes through
// its steps; a wrong choice asks the manager for the fail routine, and passing the last step
// counts the level and calls for the win panel. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/StepData.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionButton;
class DecisionLevelsManager;

class DecisionsLevelBase : public LevelBehaviour {
    PQ_COMPONENT(DecisionsLevelBase)
public:
    // The level's playing area, shown and hidden as a whole.
    Engine::Ref<Engine::GameObject> gameplayHolder;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::SkeletonAnimation> skeleton;
    Engine::Ref<Engine::ParticleSystem> completeParticle;
    // The run time's parts on the template (buttons, progress bar, prompt line, skin buttons)
    // are declared with the run time.

    // An approved choice: its result and its button.
    Engine::Event<DecisionResultType, DecisionButton*> OnDecisionButtonClicked;
    Engine::Event<> OnSkinCompleteButtonClicked;
    Engine::Event<> OnSkinReturnButtonClicked;
    // At every step start, with the step's prompt key.
    Engine::Event<std::string> onStepChanged;
    // Once a step's buttons are ready, with their number.
    Engine::Event<int> onIdleStarted;
    // After every handled choice.
    Engine::Event<> onPerformDecisionResult;

    // The current step, from 0; the manager sets it before Init.
    int currentStepIndex = 0;
    // One entry per step: its animation indexes.
    std::vector<StepData> stepDataList;

    Engine::GameObject* GameplayHolder() const { return gameplayHolder.Get(); }
    Engine::Canvas* GetCanvas() const { return canvas.Get(); }
    // Set by Init; none before it (or when Init was given a level that does not exist).
    const Scripts::DecisionLevelsData* DecisionLevelsData() const { return _decisionLevelsData; }
    Scripts::DecisionLevelsContainerData* DecisionLevelsContainerData() const { return _containerData.get(); }
    const std::shared_ptr<Scripts::DecisionLevelsContainerData>& Container() const { return _containerData; }
    // The current step, none outside the level's steps.
    const DecisionLevelStepsData* CurrentDecisionLevelsStepData() const;
    int TotalStepsCount() const { return _decisionLevelsData ? _decisionLevelsData->StepCount() : 0; }
    // The step's animation indexes; all -1 for a step the list does not cover.
    StepData StepAnimations(int stepIndex) const;
    // The game manager's decision-levels manager; none without it.
    Scripts::DecisionLevelsManager* DecisionLevelsManager() const;

    // Called once by the manager right after the level is created: level `levelIndex` of set
    // `containerIndex`, starting at currentStepIndex. The base takes the data and starts the step.
    virtual void Init(std::shared_ptr<Scripts::DecisionLevelsContainerData> containerData, int containerIndex,
                      int levelIndex);
    // After the fail panel's video: the current step again.
    virtual void GiveSecondChange();

    void Reflect(Engine::Visitor& v) override {
        LevelBehaviour::Reflect(v);
        v.Field("gameplayHolder", gameplayHolder);
        v.Field("canvas", canvas);
        v.Field("skeleton", skeleton);
        v.Field("completeParticle", completeParticle);
        v.Field("currentStepIndex", currentStepIndex);
        v.Field("stepDataList", stepDataList);
    }

protected:
    // Makes stepIndex the current step and announces its prompt.
    virtual void InitializeStep(int stepIndex);

    std::shared_ptr<Scripts::DecisionLevelsContainerData> _containerData;
    const Scripts::DecisionLevelsData* _decisionLevelsData = nullptr;
    DecisionResultType _currentDecisionResultType = DecisionResultType::True;
    int _previousSkinIndex = 0;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
