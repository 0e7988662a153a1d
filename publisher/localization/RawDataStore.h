#pragma once
// A text table filled from tab-separated sheets (see DataUtility::Parse). Its description file
// is "<path>.rawdatastore.json", which also serves fields that want any BaseDataStore.
#include <string>
#include <string_view>

#include "publisher/localization/BaseDataStore.h"

namespace OrvendellGames::Localization {

class LanguageConfig;

class RawDataStore : public BaseDataStore {
public:
    static constexpr std::string_view kAssetType = "RawDataStore";
    std::string_view AssetTypeName() const override { return kAssetType; }

    // Comma-separated sheet file paths.
    std::string importPaths;

    void Reflect(Engine::Visitor& v) {
        BaseDataStore::Reflect(v);
        v.Field("importPaths", importPaths);
    }

    // Reads every sheet of importPaths, in order, into a fresh table (nothing happens when the
    // list names no file); a key repeated in a later sheet keeps its first text.
    void Import(const LanguageConfig& config);
    void Import();  // with the module's configuration
    void Delete() { Data = {}; }
};

}  // namespace OrvendellGames::Localization
