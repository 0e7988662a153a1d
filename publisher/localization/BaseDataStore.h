#pragma once
// A data asset of localized texts: key -> (language code -> text). Content refers to it by
// path; the concrete kind is RawDataStore.
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"

namespace OrvendellGames::Localization {

using LocalizationTable = Engine::Dictionary<std::string, Engine::Dictionary<std::string, std::string>>;

class BaseDataStore : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "BaseDataStore";

    LocalizationTable Data;

    void Reflect(Engine::Visitor& v) { v.Field("Data", Data); }
};

}  // namespace OrvendellGames::Localization
