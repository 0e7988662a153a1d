#pragma once
// The two indexes' JSON forms and the packaged cache file. Both indexes keep their dictionaries as
// {"m_keys": [...], "m_values": [...]}; the reader here pairs the two lists only as far as the
// shorter one reaches and skips entries that are not text, so a damaged index loses those entries
// rather than all of them.
#include <string>

#include "engine/data/JsonDocument.h"
#include "publisher/crosspromo/CrossPromo.h"

namespace OrvendellGames::FlarimondModule {

class FlarimondUtility {
public:
    FlarimondUtility() = delete;

    static constexpr const char* kLocalCacheName = "/flarimond-cache.json";

    // The packaged streaming-files folder followed by "/flarimond-cache.json".
    static std::string LocalCacheFile();
    // The packaged cache; empty (with the error logged) when it cannot be read or parsed.
    static LocalCache LoadLocalCache();
    // Authoring: the cache's JSON and a line end, creating the folder when missing; false with
    // the reason logged.
    static bool WriteLocalCache(const LocalCache& cache);

    static Engine::Json ToJson(const PathIndex& index);
    // False (out untouched) when json is not an object; otherwise the pairs both lists hold.
    static bool ReadPathIndex(const Engine::Json& json, PathIndex& out);

    static std::string ModuleDataToJson(const ModuleData& data);
    // Blank or unreadable text gives an empty index (an unreadable one with false).
    static bool ModuleDataFromJson(const std::string& text, ModuleData& out);
};

}  // namespace OrvendellGames::FlarimondModule
