/*
 * Runs a decision level as a chain of animations in which each completion callback starts the next
 * stage. Init resolves the level data and enters a step; the start animation leads to the idle
 * stage, where the buttons are set up and the choice events are listened to. A choice plays its
 * result animation, whose completion marks the progress bar and then either advances the step or
 * starts the manager's fail routine. Most stages read currentStepIndex when they run instead of
 * being handed a step, so the moment it changes matters throughout.
 */
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"

#include <string>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/core/Log.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionButton.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsProgressBar.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsPromptHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/SkinCompleteButtonHandler.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Tools/SkeletonTools.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

namespace {

using Tools::SkeletonTools;

// Gives 0 without a character or a state, so every index then fails the callers' range checks.
int AnimationCount(const Engine::SkeletonAnimation* skeleton) {
    const Engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    return state ? static_cast<int>(state->Data().animations.size()) : 0;
}

const char* ResultName(DecisionResultType type) {
    switch (type) {
        case DecisionResultType::True: return "True";
        case DecisionResultType::False: return "False";
        case DecisionResultType::Rewarded: return "Rewarded";
    }
    // Reached only by a value outside the enumerators.
    return "True";
}

}  // namespace

const DecisionLevelStepsData* DecisionsLevelBase::CurrentDecisionLevelsStepData() const {
    return _decisionLevelsData ? _decisionLevelsData->Step(currentStepIndex) : nullptr;
}

StepData DecisionsLevelBase::StepAnimations(int stepIndex) const {
    if (stepIndex < 0 || static_cast<size_t>(stepIndex) >= stepDataList.size()) return {};
    return stepDataList[static_cast<size_t>(stepIndex)];
}

Scripts::DecisionLevelsManager* DecisionsLevelBase::DecisionLevelsManager() const {
    PelliquinStudio::Scripts::GameManager* hub = PelliquinStudio::Scripts::GameManager::Instance();
    return hub ? hub->DecisionLevelsManager.Get() : nullptr;
}

// Empty references are dropped, so a position here need not be the choice number: a list of A,
// empty, C comes back as A, C. Code that pairs buttons with choices has to index decisionButtons
// itself.
std::vector<DecisionButton*> DecisionsLevelBase::Buttons() const {
    std::vector<DecisionButton*> out;
    for (const auto& button : decisionButtons)
        if (DecisionButton* b = button.Get()) out.push_back(b);
    return out;
}

void DecisionsLevelBase::Init(std::shared_ptr<Scripts::DecisionLevelsContainerData> containerData, int containerIndex,
                              int levelIndex) {
    // The level pointer taken next is a raw one obtained from this container, so the container is
    // kept as a member alongside it.
    _containerData = std::move(containerData);
    _decisionLevelsData = _containerData ? _containerData->Level(containerIndex, levelIndex) : nullptr;
    if (!_decisionLevelsData) {
        Engine::Log::Error("DecisionsLevelBase: there is no decision level " + std::to_string(levelIndex) + " in set " +
                               std::to_string(containerIndex),
                           this);
        return;
    }
    // Has to precede the fallback below, which relies on step 0 existing.
    if (TotalStepsCount() == 0) {
        Engine::Log::Error("DecisionsLevelBase: decision level " + std::to_string(levelIndex) + " has no steps", this);
        return;
    }
    // A start index of 5 in a three-step level ends up here and becomes 0.
    if (!CurrentDecisionLevelsStepData()) {
        Engine::Log::Warning("DecisionsLevelBase: there is no step " + std::to_string(currentStepIndex) +
                                 "; the level starts at step 0",
                             this);
        currentStepIndex = 0;
    }
    // The prompt subscribes before InitializeStep raises onStepChanged; the other way round the
    // first step's prompt would be missed.
    if (DecisionLevelsPromptHandler* prompt = promptHandler.Get()) prompt->Init(this);
    InitializeStep(currentStepIndex);
    if (DecisionLevelsProgressBar* bar = progressBar.Get()) bar->Init(this, TotalStepsCount() - 1);
    if (Engine::Canvas* own = canvas.Get()) {
        own->worldCamera = Engine::Camera::main();
        own->sortingLayerName = kSortingLayer;
    }
    for (DecisionButton* b : Buttons())
        if (b->gameObject()) b->gameObject()->SetActive(false);
    StartSkeleton();
}

void DecisionsLevelBase::InitializeStep(int stepIndex) {
    const DecisionLevelStepsData* found = _decisionLevelsData ? _decisionLevelsData->Step(stepIndex) : nullptr;
    // An unknown step leaves currentStepIndex and the skin untouched and announces nothing.
    if (!found) {
        Engine::Log::Error("DecisionsLevelBase: there is no step " + std::to_string(stepIndex), this);
        return;
    }
    currentStepIndex = stepIndex;
    const DecisionLevelStepsData& step = *found;
    switch (step.skinManipulationType) {
        case SkinManipulationType::None:
            Engine::Log::Warning("none", this);
            break;
        case SkinManipulationType::Current: {
            const Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
            // The save counts skins from 1 and TrySetSkin from 0: a saved 3 becomes index 2, which
            // puts on "Skin03" and stores 3 again.
            const int saved = manager ? manager->DecisionLevelsSaveData.skinSaveIndex : 0;
            TrySetSkin(saved - 1);
            Engine::Log::Warning("current", this);
            break;
        }
        case SkinManipulationType::Customize:
            TrySetSkinWithStringID(step.skinNameToUse);
            break;
    }
    // Raised last, so subscribers that look at the level already find the new step index.
    if (onStepChanged.HasSubscribers()) onStepChanged.Raise(step.promptString);
}

void DecisionsLevelBase::SwitchRole(int index, bool loop, std::function<void()> onComplete,
                                    std::function<void()> beforeEnd) {
    Engine::SkeletonAnimation* character = skeleton.Get();
    // Also catches the -1 of a role that has no animation. The completions still run, in the order
    // beforeEnd then onComplete, because they carry the level forward; without them it would stay
    // in this stage.
    if (!character || index < 0 || index >= AnimationCount(character)) {
        Engine::Log::Warning("DecisionsLevelBase: step " + std::to_string(currentStepIndex) + " has no animation " +
                                 std::to_string(index) + "; its switch is skipped",
                             this);
        if (beforeEnd) beforeEnd();
        if (onComplete) onComplete();
        return;
    }
    // The tools call back in real time, which no object owns: each call checks the level first.
    Engine::Ref<DecisionsLevelBase> self(this);
    // An empty callback stays empty instead of turning into a wrapper, which would throw when it
    // called the empty function inside. A level whose destruction is pending is treated like one
    // already gone.
    auto guarded = [self](std::function<void()> call) -> std::function<void()> {
        if (!call) return {};
        return [self, call = std::move(call)] {
            if (self.Get() && !self.Get()->gameObject()->IsDestroyPending()) call();
        };
    };
    SkeletonTools::SwitchWithComplete(character, index, loop, false, guarded(std::move(onComplete)),
                                      guarded(std::move(beforeEnd)));
}

void DecisionsLevelBase::StartSkeleton() {
    // A step without a start animation goes straight to its idle stage, inside this call.
    SwitchRole(StepAnimations(currentStepIndex).startIndex, false, [this] { OnIdleStarted(); }, nullptr);
}

void DecisionsLevelBase::ToggleChoiceListeners(bool listen) {
    if (listen) {
        OnDecisionButtonClicked.Add(this, &DecisionsLevelBase::PerformDecisionResult);
        OnSkinCompleteButtonClicked.Add(this, &DecisionsLevelBase::PlaySuccessSkeleton);
        OnSkinReturnButtonClicked.Add(this, &DecisionsLevelBase::SetDefaultSkin);
    } else {
        OnDecisionButtonClicked.Remove(this, &DecisionsLevelBase::PerformDecisionResult);
        OnSkinCompleteButtonClicked.Remove(this, &DecisionsLevelBase::PlaySuccessSkeleton);
        OnSkinReturnButtonClicked.Remove(this, &DecisionsLevelBase::SetDefaultSkin);
    }
}

void DecisionsLevelBase::OnIdleStarted() {
    // This stage is reached again for each step and each second chance. Removing the listeners
    // before adding them keeps one subscription apiece; otherwise a single click would be handled
    // several times.
    ToggleChoiceListeners(false);
    Engine::StartRoutine(this, InitializeDecisionsButtons());
    ToggleChoiceListeners(true);
    const int idle = StepAnimations(currentStepIndex).idleIndex;
    // The range is checked here because this switch has no completion and so does not go through
    // SwitchRole; a missing idle animation leaves the buttons working.
    if (idle >= 0 && idle < AnimationCount(skeleton.Get()))
        SkeletonTools::Switch(skeleton.Get(), false, idle, true);
}

Engine::Routine DecisionsLevelBase::InitializeDecisionsButtons() {
    const std::vector<DecisionButton*> buttons = Buttons();
    // Clears away the previous step's buttons, which may be more than this step needs.
    for (DecisionButton* b : buttons)
        if (b->gameObject()) b->gameObject()->SetActive(false);
    const DecisionLevelStepsData* step = CurrentDecisionLevelsStepData();
    const int choices = step ? static_cast<int>(step->decisionData.size()) : 0;
    if (choices > static_cast<int>(decisionButtons.size()))
        Engine::Log::Warning("DecisionsLevelBase: step " + std::to_string(currentStepIndex) + " has " +
                                 std::to_string(choices) + " choices for " + std::to_string(decisionButtons.size()) +
                                 " buttons; the rest are left out",
                             this);
    int shown = 0;
    // Button i is read from decisionButtons directly, so an empty entry loses only its own choice.
    // Four choices on three buttons set up 0, 1 and 2, and only those whose Init succeeds are
    // counted for onIdleStarted.
    for (int i = 0; i < choices && i < static_cast<int>(decisionButtons.size()); ++i)
        if (DecisionButton* b = decisionButtons[static_cast<size_t>(i)].Get(); b && b->Init(this, i)) ++shown;
    co_await Engine::WaitForSeconds(kIdleDelay);
    onIdleStarted.Raise(shown);
}

void DecisionsLevelBase::PerformDecisionResult(DecisionResultType resultType, DecisionButton* button) {
    const DecisionLevelStepsData* step = CurrentDecisionLevelsStepData();
    if (!button || !step) return;
    // A skin choice has no right or wrong and ends no step: button 1 puts on "Skin02" and stores
    // 2. The step goes on only when OnSkinCompleteButtonClicked leads to PlaySuccessSkeleton.
    if (step->stepType == DecisionStepType::Skin) {
        TrySetSkin(button->ButtonIndex());
        Engine::StartRoutine(this, AppearSkinCompleteButtons());
    } else {
        // All the buttons are updated before ProcessResult, which can run its completions at once
        // when the animation is missing and would then already be scaling them down.
        for (DecisionButton* b : Buttons()) {
            b->ControlCanvasGroup(false);
            b->SetIsClicked(true);
            b->TryUpdateVisual(b == button);
        }
        ProcessResult(resultType, button);
    }
    onPerformDecisionResult.Raise();
}

void DecisionsLevelBase::ProcessResult(DecisionResultType resultType, DecisionButton* button) {
    // Both fields are set before any animation starts, because the completions read them to mark
    // the button and to choose between advancing and failing.
    _currentSelectedDecisionButton = button;
    _currentDecisionResultType = resultType;
    // Rewarded shares the success path; PlaySuccessSkeleton picks its animation.
    if (resultType == DecisionResultType::False)
        PlayFailSkeleton();
    else
        PlaySuccessSkeleton();
    if (Scripts::DecisionLevelsManager* manager = DecisionLevelsManager())
        manager->OnSendDecisionResultEvent.Raise(Scripts::DecisionLevelsManager::kDecisionResultEvent, ResultName(resultType));
}

void DecisionsLevelBase::PlayFailSkeleton() {
    SwitchRole(StepAnimations(currentStepIndex).failIndex, false,
               [this] {
                   if (DecisionButton* selected = _currentSelectedDecisionButton.Get())
                       selected->SetCheckMark(DecisionLevelsContainerData());
                   if (DecisionLevelsProgressBar* bar = progressBar.Get()) bar->SetMarkSprite(false);
                   OnSequenceSkeletonCompleted();
               },
               nullptr);
}

void DecisionsLevelBase::PlaySuccessSkeleton() {
    const StepData animations = StepAnimations(currentStepIndex);
    // With rewardIndex 4, a Rewarded choice plays animation 4 and a True choice plays
    // successIndex. With rewardIndex -1 both play successIndex.
    const bool reward = _currentDecisionResultType != DecisionResultType::True && animations.rewardIndex != -1;
    SwitchRole(
        reward ? animations.rewardIndex : animations.successIndex, false,
        [this] {
            // The bar marks the level's current step, so this has to come before the step can
            // advance below.
            if (DecisionLevelsProgressBar* bar = progressBar.Get()) bar->SetMarkSprite(true);
            // Taken before the call that may advance the step. In a three-step level, finishing
            // step 1 gives 1 < 2 and starts the next step's animation; finishing step 2 does not,
            // and the win routine takes over.
            const int s = currentStepIndex;
            const int n = TotalStepsCount();
            OnSequenceSkeletonCompleted();
            if (s < n - 1) StartSkeleton();
        },
        [this] {
            // On success the button gets its check mark in the earlier callback, before the step
            // can advance; on failure it gets it on completion.
            if (DecisionButton* selected = _currentSelectedDecisionButton.Get())
                selected->SetCheckMark(DecisionLevelsContainerData());
        });
}

void DecisionsLevelBase::OnSequenceSkeletonCompleted() {
    for (DecisionButton* b : Buttons()) b->ScaleDown(kButtonsScaleDuration);
    TryIncrementCurrentStep(_currentDecisionResultType);
}

void DecisionsLevelBase::TryIncrementCurrentStep(DecisionResultType resultType) {
    // A failure leaves currentStepIndex alone, so GiveSecondChange can replay the same step. Any
    // other result counts as passed.
    if (resultType == DecisionResultType::False) {
        if (Scripts::DecisionLevelsManager* manager = DecisionLevelsManager())
            Engine::StartRoutine(this, manager->CRCreateFailPanel());
        return;
    }
    Engine::StartRoutine(this, CRContinueToNextStep());
}

Engine::Routine DecisionsLevelBase::CRContinueToNextStep() {
    const int next = currentStepIndex + 1;
    // No wait may be put ahead of InitializeStep: PlaySuccessSkeleton calls StartSkeleton right
    // after starting this routine, and that call reads currentStepIndex to find the new step's
    // animation.
    if (next < TotalStepsCount()) {
        InitializeStep(next);
        co_return;
    }
    Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
    if (manager) {
        manager->SaveLevelData();
        // Reset only after SaveLevelData, which therefore still runs with the old value.
        manager->latestStepIndex = 0;
    }
    if (Engine::ParticleSystem* particle = completeParticle.Get()) particle->Play();
    co_await Engine::WaitForSeconds(0);
    // Fetched again because the pointer from before the wait may no longer be valid.
    if (manager = DecisionLevelsManager(); manager) manager->OnSuccessPanelAppeared.Raise();
}

void DecisionsLevelBase::GiveSecondChange() {
    for (DecisionButton* b : Buttons()) b->ScaleDown(0);
    // The stored False is cleared; left in place, it would let a later success on a skin step pick
    // the reward animation and then be counted as a failure.
    _currentDecisionResultType = DecisionResultType::True;
    StartSkeleton();
    if (DecisionLevelsProgressBar* bar = progressBar.Get()) bar->ResetMarkSprite();
}

Engine::Routine DecisionsLevelBase::AppearSkinCompleteButtons() {
    // Scaling down takes 0.25 seconds and the wait is 0.4, so the skin buttons start to appear
    // about 0.15 seconds after the choices have gone.
    for (DecisionButton* b : Buttons()) b->ScaleDown(kButtonsScaleDuration);
    co_await Engine::WaitForSeconds(kSkinButtonsDelay);
    if (SkinCompleteButtonHandler* handler = skinCompleteButtonHandler.Get()) handler->ScaleUp();
}

Engine::Routine DecisionsLevelBase::DisappearSkinCompleteButtons() {
    if (SkinCompleteButtonHandler* handler = skinCompleteButtonHandler.Get()) handler->ScaleDown();
    co_await Engine::WaitForSeconds(kChoicesBackDelay);
    // The buttons are collected after the wait, so one destroyed meanwhile is left out.
    for (DecisionButton* b : Buttons()) {
        b->ScaleUp();
        b->SetIsClicked(false);
    }
}

// Index 0 gives "Skin01". The zero is fixed text, not padding, so index 9 gives "Skin010".
std::string DecisionsLevelBase::SkinName(int i) { return "Skin0" + std::to_string(i + 1); }

bool DecisionsLevelBase::ApplySkin(const std::string& skinName) {
    Engine::SkeletonAnimation* character = skeleton.Get();
    if (!character || !character->skeletonDataAsset) {
        Engine::Log::Error("Skeleton data asset is not assigned.", this);
        return false;
    }
    // Checked before anything is changed, so an unknown name leaves the character as it was.
    if (!character->skeletonDataAsset->FindSkin(skinName)) {
        Engine::Log::Warning("DecisionsLevelBase: the character has no skin " + skinName, this);
        return false;
    }
    character->initialSkinName = skinName;
    if (Engine::Skeleton* pose = character->skeleton()) {
        pose->SetSkin(skinName);
        // Follows SetSkin so that the reset is made with the new skin in place. The zero-time
        // update afterwards does not move the running animation forward.
        pose->SetToSetupPose();
    }
    if (Engine::AnimationState* state = character->state()) state->Update(0);
    return true;
}

void DecisionsLevelBase::TrySetSkin(int i) {
    Scripts::DecisionLevelsManager* manager = DecisionLevelsManager();
    // Read before the save is overwritten, so SetDefaultSkin can go back. With 2 saved, choosing
    // index 3 keeps 2 here, puts on "Skin04" and stores 4. Without a manager the skin is still put
    // on but not stored.
    _previousSkinIndex = manager ? manager->DecisionLevelsSaveData.skinSaveIndex : 0;
    if (!ApplySkin(SkinName(i)) || !manager) return;
    manager->DecisionLevelsSaveData.skinSaveIndex = i + 1;
    manager->SetDecisionsLevelSaveData();
}

void DecisionsLevelBase::TrySetSkinWithStringID(const std::string& skinName) { ApplySkin(skinName); }

void DecisionsLevelBase::SetDefaultSkin() {
    // Copied because TrySetSkin overwrites the field with the saved number. Writing the old number
    // to the save first makes it read that same value back: a previous 2 is stored, then index 1
    // puts on "Skin02", and _previousSkinIndex stays 2.
    const int previous = _previousSkinIndex;
    if (Scripts::DecisionLevelsManager* manager = DecisionLevelsManager()) {
        manager->DecisionLevelsSaveData.skinSaveIndex = previous;
        manager->SetDecisionsLevelSaveData();
    }
    TrySetSkin(previous - 1);
}

void DecisionsLevelBase::GetAnimationIndexes() {
    const Engine::SkeletonAnimation* character = skeleton.Get();
    const Engine::SkeletonData* data = character ? character->skeletonDataAsset.get() : nullptr;
    if (!data) {
        Engine::Log::Error("Skeleton data asset is not assigned.", this);
        return;
    }
    // The count comes from the level data, so without a loaded level nothing is appended.
    const int steps = TotalStepsCount();
    for (int step = 0; step < steps; ++step) {
        StepData entry{-1, -1, -1, -1, -1};
        for (int j = 0; j < static_cast<int>(data->animations.size()); ++j) {
            const std::string& name = data->animations[static_cast<size_t>(j)].name;
            int StepData::*role = nullptr;
            // The first mark found decides, in this order and with case respected: a name holding
            // both "IDLE" and "START" counts as idle.
            for (auto [mark, member] : {std::pair{"FAIL", &StepData::failIndex}, std::pair{"SUCCESS", &StepData::successIndex},
                                        std::pair{"IDLE", &StepData::idleIndex}, std::pair{"START", &StepData::startIndex},
                                        std::pair{"REWARD", &StepData::rewardIndex}})
                if (name.find(mark) != std::string::npos) {
                    role = member;
                    break;
                }
            if (!role || entry.*role != -1) continue;
            bool used = false;
            // An animation taken by an earlier entry is passed over. With START_A, IDLE_A,
            // START_B, step 0 gets start 0 and idle 1, while step 1 gets start 2 and keeps idle at
            // -1. Entries already in the list count too, so a second run does not reuse their
            // animations.
            for (const StepData& earlier : stepDataList) used = used || earlier.*role == j;
            if (!used) entry.*role = j;
        }
        stepDataList.push_back(entry);
    }
}

void DecisionsLevelBase::OnDestroy() { ToggleChoiceListeners(false); }

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
