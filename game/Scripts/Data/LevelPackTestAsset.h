#pragma once
// Level packs of the address-keyed store, for the developer loaders: a pack of level templates,
// and the hard levels' templates.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefab.h"

namespace PelliquinStudio::Scripts::Data {

class LevelPackTestAsset : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "LevelPackTestAsset";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::vector<std::shared_ptr<Engine::Prefab>> Obj;  // not read
    std::vector<std::shared_ptr<Engine::Prefab>> Levels;

    void Reflect(Engine::Visitor& v) {
        v.Field("Obj", Obj);
        v.Field("Levels", Levels);
    }
};

class BossLevelAsset : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "BossLevelAsset";
    std::string_view AssetTypeName() const override { return kAssetType; }

    std::vector<std::shared_ptr<Engine::Prefab>> BossLevelList;

    void Reflect(Engine::Visitor& v) { v.Field("BossLevelList", BossLevelList); }
};

}  // namespace PelliquinStudio::Scripts::Data
