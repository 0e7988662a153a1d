#pragma once
// A decision-level chapter's record, authored in the scene. Its completion count lives in the
// settings key "<chapterPrompt>CompletedLevelNumber"; the level flow writes it and the decision
// levels read it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

namespace PelliquinStudio::Scripts {

struct SpecialLevelChapter {
    int32_t index = 0;
    // Also the prefix of the record's settings keys.
    std::string chapterPrompt;
    std::string levelPrompt;
    std::vector<std::string> specialLevelids;
    std::shared_ptr<Engine::Sprite> thumbnailSprite;
    int32_t difficultyLevel = 0;

    int CompletedLevelNumber() const;
    // Stores the count and logs it with what the store gives back.
    void CompletedLevelNumber(int value) const;
    // Every level of the chapter is completed.
    bool IsCompleted() const;
    // Nothing in the game reads or writes it.
    bool IsUnlocked() const;
    void IsUnlocked(bool value) const;

    void Reflect(Engine::Visitor& v) {
        v.Field("index", index);
        v.Field("chapterPrompt", chapterPrompt);
        v.Field("levelPrompt", levelPrompt);
        v.Field("specialLevelids", specialLevelids);
        v.Field("thumbnailSprite", thumbnailSprite);
        v.Field("difficultyLevel", difficultyLevel);
    }
};

}  // namespace PelliquinStudio::Scripts
