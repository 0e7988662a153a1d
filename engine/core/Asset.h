#pragma once
// Base of loaded assets (sprites, clips, skeleton data, prefabs, text and data assets).
#include <string>
#include <string_view>

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;
    virtual std::string_view AssetTypeName() const = 0;
    std::string name;
    std::string path;  // the resource path it was loaded from, empty when made in code
};

}  // namespace Engine
