#pragma once
// A set of decision levels, a content asset ("<path>.decisionlevelsassetdata.json"): its levels in
// play order, each with its template and its steps. The level played next is the one whose
// position is the number of levels completed so far.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelStepsData.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

// One decision level.
struct DecisionLevelsData {
    std::string id;  // not read by the game
    // The level object; its root carries the level's run time.
    std::shared_ptr<Engine::Prefab> levelTemplate;
    std::vector<DecisionLevelStepsData> decisionLevelStepsData;

    int StepCount() const { return static_cast<int>(decisionLevelStepsData.size()); }
    // Step i, none outside the list.
    const DecisionLevelStepsData* Step(int i) const {
        return i >= 0 && i < StepCount() ? &decisionLevelStepsData[static_cast<size_t>(i)] : nullptr;
    }
    DecisionLevelStepsData* Step(int i) {
        return i >= 0 && i < StepCount() ? &decisionLevelStepsData[static_cast<size_t>(i)] : nullptr;
    }

    void Reflect(Engine::Visitor& v) {
        v.Field("id", id);
        v.Field("levelTemplate", levelTemplate);
        v.Field("decisionLevelStepsData", decisionLevelStepsData);
    }
};

class DecisionLevelsAssetData : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "DecisionLevelsAssetData";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::string id;  // not read by the game
    std::vector<Scripts::DecisionLevelsData> decisionLevelsData;

    const std::string& Id() const { return id; }
    const std::vector<Scripts::DecisionLevelsData>& DecisionLevelsData() const { return decisionLevelsData; }
    int LevelCount() const { return static_cast<int>(decisionLevelsData.size()); }
    // Level i, none outside the set.
    const Scripts::DecisionLevelsData* Level(int i) const {
        return i >= 0 && i < LevelCount() ? &decisionLevelsData[static_cast<size_t>(i)] : nullptr;
    }

    void Reflect(Engine::Visitor& v) {
        v.Field("id", id);
        v.Field("decisionLevelsData", decisionLevelsData);
    }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
