#pragma once
// A data asset of localized texts: key -> (language code -> text). Content refers to it by
// path; the concrete kind is RawDataStore.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Reflect.h"
#include "engine/storage/Files.h"

namespace OrvendellGames::Localization {

class LanguageConfig;

using LocalizationTable = Engine::Dictionary<std::string, Engine::Dictionary<std::string, std::string>>;

class BaseDataStore : public Engine::Asset {
public:
    static constexpr std::string_view kAssetType = "BaseDataStore";

    LocalizationTable Data;

    void Reflect(Engine::Visitor& v) { v.Field("Data", Data); }

    // The table as a tab-separated sheet that RawDataStore imports back.
    Engine::Files::Result ExportAsSheet(const std::filesystem::path& path, const LanguageConfig& config,
                                        bool isOnlyActiveLanguages) const;
    Engine::Files::Result ExportAllLanguagesAsSheet(const std::filesystem::path& path, const LanguageConfig& config) const {
        return ExportAsSheet(path, config, false);
    }
    Engine::Files::Result ExportActiveLanguagesAsSheet(const std::filesystem::path& path,
                                                       const LanguageConfig& config) const {
        return ExportAsSheet(path, config, true);
    }
};

}  // namespace OrvendellGames::Localization
