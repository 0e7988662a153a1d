#pragma once
// A text file from Resources (.txt, .json, .md, .csv or .bytes): its text and its bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

class TextAsset final : public Asset {
public:
    static constexpr std::string_view kAssetType = "TextAsset";
    std::string_view AssetTypeName() const override { return kAssetType; }

    TextAsset() = default;
    explicit TextAsset(std::string content) : text(std::move(content)) {}

    std::string text;
    std::vector<uint8_t> bytes() const { return {text.begin(), text.end()}; }
};

}  // namespace Engine
