#pragma once
// The decision levels' configuration asset, "Config/DecisionLevelsContainerData": the panel
// templates, the pictures of the buttons and the progress bar, the level sets (the game plays set
// 0), and the two remote values: "isAnimalLevelsActive" and "animalLevels", the main levels at
// which a level is offered as a comma list, parsed into DisplayLevelDataList. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionButtonsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionProgressBarAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DisplayLevelData.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsContainerData {
public:
    static constexpr std::string_view kConfigName = "DecisionLevelsContainerData";
    static constexpr const char* kActiveKey = "isAnimalLevelsActive";
    static constexpr const char* kLevelsKey = "animalLevels";
    static constexpr const char* kLoadHook = "DecisionLevelsContainerData.RegisterRemote";

    std::shared_ptr<Engine::Prefab> decisionLevelsFailPanel;
    std::shared_ptr<Engine::Prefab> decisionLevelsOfferPanel;
    std::shared_ptr<Engine::Prefab> decisionLevelsWinPanel;
    std::shared_ptr<Engine::Prefab> decisionLevelsGameOverPanel;
    std::shared_ptr<Engine::Prefab> transitionPanel;  // never instantiated
    std::shared_ptr<Scripts::DecisionButtonsAssetData> decisionButtonsAssetData;
    std::shared_ptr<Scripts::DecisionProgressBarAssetData> decisionProgressBarAssetData;
    std::vector<std::shared_ptr<Scripts::DecisionLevelsAssetData>> decisionLevelsAssetData;
    bool isAnimalLevelsActive = false;  // nothing depends on it
    std::string displayLevelDataString;
    // The offer levels parsed from displayLevelDataString (StringToJson).
    std::vector<DisplayLevelData> DisplayLevelDataList;
    std::vector<DisplayLevelData> displayLevelData;  // authoring copy, not read by the game

    const std::shared_ptr<Engine::Prefab>& DecisionLevelsFailPanel() const { return decisionLevelsFailPanel; }
    const std::shared_ptr<Engine::Prefab>& DecisionLevelsOfferPanel() const { return decisionLevelsOfferPanel; }
    const std::shared_ptr<Engine::Prefab>& DecisionLevelsWinPanel() const { return decisionLevelsWinPanel; }
    const std::shared_ptr<Engine::Prefab>& DecisionLevelsGameOverPanel() const { return decisionLevelsGameOverPanel; }
    const std::shared_ptr<Engine::Prefab>& TransitionPanel() const { return transitionPanel; }
    Scripts::DecisionButtonsAssetData* DecisionButtonsAssetData() const { return decisionButtonsAssetData.get(); }
    Scripts::DecisionProgressBarAssetData* DecisionProgressBarAssetData() const {
        return decisionProgressBarAssetData.get();
    }
    const std::vector<std::shared_ptr<Scripts::DecisionLevelsAssetData>>& DecisionLevelsAssetData() const {
        return decisionLevelsAssetData;
    }
    bool IsAnimalLevelsActive() const { return isAnimalLevelsActive; }
    const std::string& DisplayLevelDataString() const { return displayLevelDataString; }

    // Set i, none outside the list; level j of set i, none outside either list.
    Scripts::DecisionLevelsAssetData* Set(int i) const;
    const Scripts::DecisionLevelsData* Level(int set, int level) const;
    // The number of levels of set 0 (0 without it).
    int FirstSetLevelCount() const;

    // The offer list read from its comma text: every piece a decimal integer (blanks around it and
    // a leading sign allowed), none on any other piece.
    static std::optional<std::vector<DisplayLevelData>> ParseDisplayLevels(std::string_view text);

    // Authoring: displayLevelDataString as the JSON array of displayLevelData, and back.
    void ConvertDataToJson();
    void ParseJsonToDisplayLevelDataList(const std::string& json);

    // The game's load hook: the shipped asset joins remote configuration before it starts.
    static void RegisterWithRemoteConfiguration();

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteSetting;
        v.Field("decisionLevelsFailPanel", decisionLevelsFailPanel);
        v.Field("decisionLevelsOfferPanel", decisionLevelsOfferPanel);
        v.Field("decisionLevelsWinPanel", decisionLevelsWinPanel);
        v.Field("decisionLevelsGameOverPanel", decisionLevelsGameOverPanel);
        v.Field("transitionPanel", transitionPanel);
        v.Field("decisionButtonsAssetData", decisionButtonsAssetData);
        v.Field("decisionProgressBarAssetData", decisionProgressBarAssetData);
        v.Field("decisionLevelsAssetData", decisionLevelsAssetData);
        v.Field("isAnimalLevelsActive", isAnimalLevelsActive, RemoteSetting{kActiveKey});
        v.Field("displayLevelDataString", displayLevelDataString, RemoteSetting{kLevelsKey});
        v.Field("displayLevelData", displayLevelData);
    }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
