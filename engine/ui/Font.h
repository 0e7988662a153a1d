#pragma once
// A font asset; the headless build only keeps its name.
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"

namespace Engine {

class Font : public Asset {
public:
    static constexpr std::string_view kAssetType = "Font";
    std::string_view AssetTypeName() const override { return kAssetType; }
    void Reflect(Visitor& v) { v.Field("name", name); }
};

}  // namespace Engine
