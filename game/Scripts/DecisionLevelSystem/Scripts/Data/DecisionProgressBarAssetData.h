#pragma once
// The progress bar's mark pictures, a content asset ("<path>.decisionprogressbarassetdata.json"):
// entry n of barVisualData belongs to levels of n + 1 steps, and in it entry i holds step i's
// correct and wrong pictures.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

struct BarCorrectionVisualData {
    std::shared_ptr<Engine::Sprite> correctSprite;
    std::shared_ptr<Engine::Sprite> wrongSprite;

    void Reflect(Engine::Visitor& v) {
        v.Field("correctSprite", correctSprite);
        v.Field("wrongSprite", wrongSprite);
    }
};

struct BarVisualData {
    std::vector<BarCorrectionVisualData> progressSprites;

    void Reflect(Engine::Visitor& v) { v.Field("progressSprites", progressSprites); }
};

class DecisionProgressBarAssetData : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "DecisionProgressBarAssetData";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::vector<Scripts::BarVisualData> barVisualData;

    const std::vector<Scripts::BarVisualData>& BarVisualData() const { return barVisualData; }
    // The pictures of step `step` in a level of `stepCount` steps; none outside the lists.
    const BarCorrectionVisualData* Marks(int stepCount, int step) const {
        if (stepCount < 1 || static_cast<size_t>(stepCount) > barVisualData.size() || step < 0) return nullptr;
        const auto& sprites = barVisualData[static_cast<size_t>(stepCount - 1)].progressSprites;
        return static_cast<size_t>(step) < sprites.size() ? &sprites[static_cast<size_t>(step)] : nullptr;
    }

    void Reflect(Engine::Visitor& v) { v.Field("barVisualData", barVisualData); }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
