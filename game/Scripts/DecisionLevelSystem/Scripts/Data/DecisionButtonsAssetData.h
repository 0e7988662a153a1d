/*
 * Groups four sprites, a mark and a background for each outcome, as one asset. Reflect fills the
 * public fields by name, and the const accessors hand them out for reading.
 */
#pragma once
// The check-mark pictures of the choice buttons, a content asset
// ("<path>.decisionbuttonsassetdata.json"): a right choice shows the two correct pictures, a wrong
// one the two wrong pictures.
#include <memory>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionButtonsAssetData : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "DecisionButtonsAssetData";
    std::string_view AssetTypeName() const override { return kAssetType; }

    // Each pointer starts null and stays so until a sprite is assigned.
    std::shared_ptr<Engine::Sprite> correctMarkVisual;
    std::shared_ptr<Engine::Sprite> wrongMarkVisual;
    std::shared_ptr<Engine::Sprite> correctMarkBackgroundVisual;
    std::shared_ptr<Engine::Sprite> wrongMarkBackgroundVisual;

    // The accessors return references to the asset's own pointers, so a caller that may outlive
    // the asset must copy the shared_ptr.
    const std::shared_ptr<Engine::Sprite>& CorrectMarkVisual() const { return correctMarkVisual; }
    const std::shared_ptr<Engine::Sprite>& WrongMarkVisual() const { return wrongMarkVisual; }
    const std::shared_ptr<Engine::Sprite>& CorrectMarkBackgroundVisual() const { return correctMarkBackgroundVisual; }
    const std::shared_ptr<Engine::Sprite>& WrongMarkBackgroundVisual() const { return wrongMarkBackgroundVisual; }

    // The strings are the names the asset's data is matched by, so renaming one means changing the
    // authored files as well.
    void Reflect(Engine::Visitor& v) {
        v.Field("correctMarkVisual", correctMarkVisual);
        v.Field("wrongMarkVisual", wrongMarkVisual);
        v.Field("correctMarkBackgroundVisual", correctMarkBackgroundVisual);
        v.Field("wrongMarkBackgroundVisual", wrongMarkBackgroundVisual);
    }
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
