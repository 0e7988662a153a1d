#pragma once
// One chapter's content, a content asset ("<path>.triviaquizdataasset.json"): the chapter's data
// id (its title, which a level-list entry names), its title key, its two card pictures (playable,
// not yet reachable), its question line key and its questions in play order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuestionData.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizDataAsset : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "TriviaQuizDataAsset";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::string title;
    std::string localizedTitle;
    std::vector<std::shared_ptr<Engine::Sprite>> thumbnails;
    std::string question;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;  // not read by the game
    std::vector<TriviaQuizSystem::TriviaQuestionData> triviaQuestionData;
    int correctIndex = 1;  // not read by the game

    const std::string& Title() const { return title; }
    const std::string& LocalizedTitle() const { return localizedTitle; }
    const std::vector<std::shared_ptr<Engine::Sprite>>& Thumbnails() const { return thumbnails; }
    const std::string& Question() const { return question; }
    const std::vector<TriviaQuizSystem::TriviaQuestionData>& TriviaQuestionData() const { return triviaQuestionData; }
    int CorrectIndex() const { return correctIndex; }

    // The thumbnail at index, none when the asset has fewer.
    std::shared_ptr<Engine::Sprite> Thumbnail(size_t index) const {
        return index < thumbnails.size() ? thumbnails[index] : nullptr;
    }

    void Reflect(Engine::Visitor& v) {
        v.Field("title", title);
        v.Field("localizedTitle", localizedTitle);
        v.Field("thumbnails", thumbnails);
        v.Field("question", question);
        v.Field("sprites", sprites);
        v.Field("triviaQuestionData", triviaQuestionData);
        v.Field("correctIndex", correctIndex);
    }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
