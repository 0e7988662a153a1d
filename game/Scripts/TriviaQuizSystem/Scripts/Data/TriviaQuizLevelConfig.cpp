/*
 * Turns the level list from JSON text into records and back, looks up chapter content by id, and
 * hands the shipped configuration to remote configuration. The game's read and the authoring read
 * share one parser but treat refused text differently: the first yields no chapters, the second
 * keeps the list it had.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "publisher/remoteconfig/Solvane.h"

namespace PelliquinStudio::TriviaQuizSystem {

namespace {

// The list, or the reason the text is not one.
bool ParseLevelList(const std::string& text, std::vector<TriviaQuizSystem::LevelData>& out, std::string& error) {
    if (text.empty()) {
        error = "it is empty";
        return false;
    }
    Engine::Json json;
    if (!Engine::JsonDocument::Parse(text, json, &error)) return false;
    // A JSON null passes along with arrays and is left to the conversion; an object or a bare
    // number stops here.
    if (!json.is_array() && !json.is_null()) {
        error = "it is not a list";
        return false;
    }
    return Engine::JsonDocument::FromJsonValue(json, out, &error);
}

}  // namespace

std::vector<TriviaQuizSystem::LevelData> TriviaQuizLevelConfig::LevelData() const {
    std::vector<TriviaQuizSystem::LevelData> list;
    std::string error;
    if (ParseLevelList(levelDataString, list, error)) return list;
    // The optional tells "nothing refused yet" from a refused empty text, so an empty string warns
    // too. Only the latest refused text is remembered.
    if (!_lastRefusedText || *_lastRefusedText != levelDataString) {
        Engine::Log::Warning("TriviaQuizLevelConfig: the trivia level list is read as no chapters: " + error);
        _lastRefusedText = levelDataString;
    }
    return {};
}

std::shared_ptr<TriviaQuizDataAsset> TriviaQuizLevelConfig::FindContent(const std::string& dataID) const {
    for (const auto& asset : triviaQuizDataAssets)
        if (asset && asset->title == dataID) return asset;
    return nullptr;
}

void TriviaQuizLevelConfig::ParseJsonToLevelData(const std::string& json) {
    // Parsed into a local list first, so levelData is replaced whole or not at all.
    std::vector<TriviaQuizSystem::LevelData> list;
    std::string error;
    if (!ParseLevelList(json, list, error)) {
        Engine::Log::Error("TriviaQuizLevelConfig: the level list was not changed: " + error);
        return;
    }
    levelData = std::move(list);
}

// Edits to levelData reach LevelData() only after this call, which overwrites levelDataString.
void TriviaQuizLevelConfig::ConvertLevelDataToJson() { levelDataString = Engine::JsonDocument::ToJson(levelData); }

void TriviaQuizLevelConfig::RegisterWithRemoteConfiguration() {
    auto config = Engine::Resources::LoadConfig<TriviaQuizLevelConfig>();
    if (!config) {
        Engine::Log::Error("TriviaQuizLevelConfig: there is no shipped trivia configuration to bind to remote values");
        return;
    }
    OrvendellGames::SolvaneModule::Solvane::RegisterConfig(config);
}

}  // namespace PelliquinStudio::TriviaQuizSystem
