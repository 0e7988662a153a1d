#pragma once
// The decision levels' save document ("DecisionLevelsSaveData"): under key 0 the number of
// decision levels completed (also the position in set 0 of the next one to play), and the skin
// the character last wore, counted from 1 (0: none yet).
#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

struct DecisionLevelsSaveData {
    Engine::Dictionary<int, int> levelSaveDataAsIndex;
    int skinSaveIndex = 0;

    void Reflect(Engine::Visitor& v) {
        v.Field("levelSaveDataAsIndex", levelSaveDataAsIndex);
        v.Field("skinSaveIndex", skinSaveIndex);
    }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
