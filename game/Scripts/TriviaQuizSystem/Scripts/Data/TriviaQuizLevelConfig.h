#pragma once
// The trivia configuration asset, "Config/TriviaQuizLevelConfig": every chapter's content, the
// level list as JSON text (remote "triviaLevelDataString") and the first main level from which
// the mode is offered (remote "levelIndexToUnlock"; -1 switches the mode off). Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/LevelData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizDataAsset.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizLevelConfig {
public:
    static constexpr std::string_view kConfigName = "TriviaQuizLevelConfig";
    static constexpr const char* kLevelDataKey = "triviaLevelDataString";
    static constexpr const char* kLevelIndexKey = "levelIndexToUnlock";
    static constexpr const char* kLoadHook = "TriviaQuizLevelConfig.RegisterRemote";

    std::vector<std::shared_ptr<TriviaQuizDataAsset>> triviaQuizDataAssets;
    std::vector<TriviaQuizSystem::LevelData> levelData;  // authoring copy; the game reads levelDataString
    std::string levelDataString;
    int levelIndexToUnlock = -1;

    // The level list parsed anew from levelDataString: a fresh list on every read. Text that is
    // empty or not a list of chapter entries reads as no chapters, with a warning (once per text).
    std::vector<TriviaQuizSystem::LevelData> LevelData() const;
    const std::string& LevelDataString() const { return levelDataString; }
    const std::vector<std::shared_ptr<TriviaQuizDataAsset>>& TriviaQuizDataAssets() const { return triviaQuizDataAssets; }
    // The first content asset whose title is the id; none when no asset has it.
    std::shared_ptr<TriviaQuizDataAsset> FindContent(const std::string& dataID) const;

    // The mode is on and the level has reached its first level.
    bool IsAvailable(int currentLevelIndex) const {
        return levelIndexToUnlock >= 0 && currentLevelIndex >= levelIndexToUnlock;
    }

    // Authoring: levelData from JSON text, and levelDataString from levelData.
    void ParseJsonToLevelData(const std::string& json);
    void ConvertLevelDataToJson();

    // The game's load hook: the shipped asset joins remote configuration before it starts.
    static void RegisterWithRemoteConfiguration();

    void Reflect(Engine::Visitor& v) {
        using Engine::RemoteSetting;
        v.Field("triviaQuizDataAssets", triviaQuizDataAssets);
        v.Field("levelData", levelData);
        v.Field("levelDataString", levelDataString, RemoteSetting{kLevelDataKey});
        v.Field("levelIndexToUnlock", levelIndexToUnlock, RemoteSetting{kLevelIndexKey});
    }

private:
    mutable std::optional<std::string> _lastRefusedText;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
