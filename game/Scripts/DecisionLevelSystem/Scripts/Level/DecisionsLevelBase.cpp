#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelBase.h"

#include "engine/core/Log.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/Managers/GameManager.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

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

void DecisionsLevelBase::Init(std::shared_ptr<Scripts::DecisionLevelsContainerData> containerData, int containerIndex,
                              int levelIndex) {
    _containerData = std::move(containerData);
    _decisionLevelsData = _containerData ? _containerData->Level(containerIndex, levelIndex) : nullptr;
    if (!_decisionLevelsData) {
        Engine::Log::Error("DecisionsLevelBase: there is no decision level " + std::to_string(levelIndex) + " in set " +
                               std::to_string(containerIndex),
                           this);
        return;
    }
    InitializeStep(currentStepIndex);
}

void DecisionsLevelBase::InitializeStep(int stepIndex) {
    currentStepIndex = stepIndex;
    if (const DecisionLevelStepsData* step = CurrentDecisionLevelsStepData())
        if (onStepChanged.HasSubscribers()) onStepChanged.Raise(step->promptString);
}

void DecisionsLevelBase::GiveSecondChange() { _currentDecisionResultType = DecisionResultType::True; }

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
