#pragma once
// The special-level chapters shipped with the game, one container per chapter in chapter order
// ("<path>.speciallevelsasset.json" under Resources, assigned to the special-level manager in the
// game scene). A container's position in the list is its chapter's entry id; its initial record
// seeds the chapter's entry of the progress document.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "game/Scripts/Data/SpecialLevelLoadData.h"

namespace PelliquinStudio::Scripts::Data {

// One level of a chapter. The game loads levels by address, so this only names it.
struct SpecialLevelData {
    std::string SpecialLevels;  // the level's address, e.g. "SP1_LV2"

    void Reflect(Engine::Visitor& v) { v.Field("SpecialLevels", SpecialLevels); }
};

// One chapter's assets (the type keeps its shipped spelling).
struct SpeciaLevelDataContainer {
    std::vector<SpecialLevelData> SpecialLevelDatas;
    SpecialLevelLoadData specialLevelLoadDatas;
    // Card picture while the chapter is to be played, and once it is completed.
    std::shared_ptr<Engine::Sprite> ActiveButtonImage;
    std::shared_ptr<Engine::Sprite> InactiveButtonImage;
    // Character on the chapter list's card, to be played and completed.
    std::shared_ptr<Engine::Sprite> CharacterSprite;
    std::shared_ptr<Engine::Sprite> InactiveCharacterSprite;
    // Character on the chapter-finished screen's card, to be played and completed.
    std::shared_ptr<Engine::Sprite> OfferCharacterSprite;
    std::shared_ptr<Engine::Sprite> OfferInactiveCharacterSprite;
    // The chapter's title as authored (not a localization key).
    std::string HeaderText;
    // What the HUD's special-level button shows for this chapter.
    std::shared_ptr<Engine::Sprite> IconSprite;

    void Reflect(Engine::Visitor& v) {
        v.Field("SpecialLevelDatas", SpecialLevelDatas);
        v.Field("specialLevelLoadDatas", specialLevelLoadDatas);
        v.Field("ActiveButtonImage", ActiveButtonImage);
        v.Field("InactiveButtonImage", InactiveButtonImage);
        v.Field("CharacterSprite", CharacterSprite);
        v.Field("InactiveCharacterSprite", InactiveCharacterSprite);
        v.Field("OfferCharacterSprite", OfferCharacterSprite);
        v.Field("OfferInactiveCharacterSprite", OfferInactiveCharacterSprite);
        v.Field("HeaderText", HeaderText);
        v.Field("IconSprite", IconSprite);
    }
};

class SpecialLevelsAsset : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "SpecialLevelsAsset";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::vector<SpeciaLevelDataContainer> SpeciaLevelDataContainers;

    // The chapter at that position; none outside the list.
    const SpeciaLevelDataContainer* Container(int id) const {
        if (id < 0 || id >= static_cast<int>(SpeciaLevelDataContainers.size())) return nullptr;
        return &SpeciaLevelDataContainers[static_cast<size_t>(id)];
    }

    void Reflect(Engine::Visitor& v) { v.Field("SpeciaLevelDataContainers", SpeciaLevelDataContainers); }
};

}  // namespace PelliquinStudio::Scripts::Data
