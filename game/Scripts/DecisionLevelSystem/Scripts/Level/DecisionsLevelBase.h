#pragma once
// The root component of a decision level. It derives from the game's level behaviour so the level
// flow can hold it as its current level, but it never runs that initialization: the decision-levels
// manager creates it under itself, sets the step to start at and calls Init. At each step a
// skeletal character plays the step's start animation and idles while the step's choice buttons
// are up; a choice plays the fail, success or reward animation and marks the button and the
// progress bar. A wrong choice asks the manager for the fail routine, a right one moves on, and
// passing the last step counts the level and calls for the win panel. Skin steps dress the
// character before the step is confirmed. Step data the template or the set gets wrong (an
// animation the character lacks, more choices than buttons, a step outside the level, a skin the
// character does not have) is skipped with a warning instead of read out of range. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/StepData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionButton.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsProgressBar.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsPromptHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/SkinCompleteButtonHandler.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsManager;

class DecisionsLevelBase : public LevelBehaviour {
    PQ_COMPONENT(DecisionsLevelBase)
public:
    static constexpr const char* kSortingLayer = "MOVIE_1";
    // The wait between a step's buttons being set up and the idle signal.
    static constexpr float kIdleDelay = 0.2f;
    static constexpr float kButtonsScaleDuration = 0.25f;
    // After a skin choice, before the return and complete buttons come.
    static constexpr float kSkinButtonsDelay = 0.4f;
    // After return, before the choices come back.
    static constexpr float kChoicesBackDelay = 0.3f;

    // The level's playing area, shown and hidden as a whole.
    Engine::Ref<Engine::GameObject> gameplayHolder;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<DecisionLevelsProgressBar> progressBar;
    Engine::Ref<DecisionLevelsPromptHandler> promptHandler;
    // Button i shows choice i of a step; steps with fewer choices hide the rest.
    std::vector<Engine::Ref<DecisionButton>> decisionButtons;
    Engine::Ref<Engine::SkeletonAnimation> skeleton;
    Engine::Ref<Engine::ParticleSystem> completeParticle;
    Engine::Ref<SkinCompleteButtonHandler> skinCompleteButtonHandler;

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
    // The button of the last choice at a choice step; none before the first.
    DecisionButton* CurrentSelectedDecisionButton() const { return _currentSelectedDecisionButton.Get(); }
    DecisionResultType CurrentDecisionResultType() const { return _currentDecisionResultType; }
    int PreviousSkinIndex() const { return _previousSkinIndex; }

    // Called once by the manager right after the level is created: level `levelIndex` of set
    // `containerIndex`, starting at currentStepIndex (step 0 when that is outside the level):
    // the prompt, the step, the progress bar, the canvas, then the step's start animation.
    virtual void Init(std::shared_ptr<Scripts::DecisionLevelsContainerData> containerData, int containerIndex,
                      int levelIndex);
    // After the fail panel's video: the current step again from its start animation, without its
    // wrong mark.
    virtual void GiveSecondChange();
    // The skin step's return: the skin buttons go and the choices come back.
    Engine::Routine DisappearSkinCompleteButtons();

    // Skin i ("Skin0" followed by i + 1) put on and stored as i + 1; a skin the character does
    // not have changes nothing.
    void TrySetSkin(int i);
    // A skin by name; the save document is not touched.
    void TrySetSkinWithStringID(const std::string& skinName);
    // The skin worn before the last skin choice, put back and stored.
    void SetDefaultSkin();
    static std::string SkinName(int i);

    // Authoring rule (the game never calls it): appends one entry a step, taking for step k the
    // (k + 1)-th animation of each role by its name ("FAIL", "SUCCESS", "IDLE", "START", "REWARD").
    void GetAnimationIndexes();

    void Reflect(Engine::Visitor& v) override {
        LevelBehaviour::Reflect(v);
        v.Field("gameplayHolder", gameplayHolder);
        v.Field("canvas", canvas);
        v.Field("progressBar", progressBar);
        v.Field("promptHandler", promptHandler);
        v.Field("decisionButtons", decisionButtons);
        v.Field("skeleton", skeleton);
        v.Field("completeParticle", completeParticle);
        v.Field("skinCompleteButtonHandler", skinCompleteButtonHandler);
        v.Field("currentStepIndex", currentStepIndex);
        v.Field("stepDataList", stepDataList);
    }

protected:
    // Makes stepIndex the current step, dresses the character as the step asks and announces its
    // prompt.
    virtual void InitializeStep(int stepIndex);
    void StartSkeleton();
    void OnIdleStarted();
    Engine::Routine InitializeDecisionsButtons();
    void PerformDecisionResult(DecisionResultType resultType, DecisionButton* button);
    void ProcessResult(DecisionResultType resultType, DecisionButton* button);
    void PlayFailSkeleton();
    void PlaySuccessSkeleton();
    void OnSequenceSkeletonCompleted();
    void TryIncrementCurrentStep(DecisionResultType resultType);
    Engine::Routine CRContinueToNextStep();
    Engine::Routine AppearSkinCompleteButtons();
    void OnDestroy() override;

    std::shared_ptr<Scripts::DecisionLevelsContainerData> _containerData;
    const Scripts::DecisionLevelsData* _decisionLevelsData = nullptr;
    DecisionResultType _currentDecisionResultType = DecisionResultType::True;
    int _previousSkinIndex = 0;

private:
    // Switches the character to animation `index` with its completions, which come in real time
    // and only while this level is alive; an index the character does not have skips the switch
    // and runs the completions at once.
    void SwitchRole(int index, bool loop, std::function<void()> onComplete, std::function<void()> beforeEnd);
    void ToggleChoiceListeners(bool listen);
    bool ApplySkin(const std::string& skinName);
    std::vector<DecisionButton*> Buttons() const;

    Engine::Ref<DecisionButton> _currentSelectedDecisionButton;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
