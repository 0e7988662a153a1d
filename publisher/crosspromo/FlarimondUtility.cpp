/*
 * Converts the download index and the packaged cache between memory and JSON text, and reads and
 * writes the cache file. Both directions go through ToJson and ReadPathIndex, so the two stored
 * forms share one dictionary layout. File and parse failures of the cache are logged here, while
 * ModuleDataFromJson only returns false and leaves reporting to its caller.
 */
#include "publisher/crosspromo/FlarimondUtility.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/storage/Files.h"
#include "publisher/framework/LogManager.h"

namespace OrvendellGames::FlarimondModule {

namespace {
Utilities::ILog& Log() {
    // Created on the first call rather than at program start, so it does not depend on the order
    // in which static objects are built.
    static auto logger = Utilities::LogManager::GetLogger("Flarimond");
    return *logger;
}
}  // namespace

std::string FlarimondUtility::LocalCacheFile() { return Engine::Application::streamingAssetsPath + kLocalCacheName; }

LocalCache FlarimondUtility::LoadLocalCache() {
    const std::string path = LocalCacheFile();
    LocalCache cache;
    auto read = Engine::Files::ReadAllText(path);
    if (!read.Ok()) {
        Log().Error("Failed to load resource: " + path + "! " + read.Error);
        return cache;
    }
    Engine::Json json;
    std::string error;
    if (!Engine::JsonDocument::Parse(read.Value, json, &error) || !json.is_object()) {
        // The parser's text is empty when the JSON is valid but is, say, an array, hence the
        // second message.
        Log().Error("Failed to load resource: " + path + "! " + (error.empty() ? "not a JSON object" : error));
        return cache;
    }
    // A missing or non-object entry is no error here: the cache simply stays empty.
    if (auto it = json.find("streamingAssets"); it != json.end()) ReadPathIndex(*it, cache.streamingAssets);
    return cache;
}

bool FlarimondUtility::WriteLocalCache(const LocalCache& cache) {
    const std::filesystem::path path = LocalCacheFile();
    if (auto made = Engine::Files::CreateDirectories(path.parent_path()); !made) {
        Log().Error(made.Error);
        return false;
    }
    Engine::Json json = Engine::Json::object();
    json["streamingAssets"] = ToJson(cache.streamingAssets);
    if (auto written = Engine::Files::WriteAllText(path, Engine::JsonDocument::Dump(json) + "\n"); !written) {
        Log().Error(written.Error);
        return false;
    }
    return true;
}

Engine::Json FlarimondUtility::ToJson(const PathIndex& index) { return Engine::DictionaryToKeyValueJson(index); }

bool FlarimondUtility::ReadPathIndex(const Engine::Json& json, PathIndex& out) {
    if (!json.is_object()) return false;
    // Static because the lambda below returns a reference to it. A missing or non-array list is
    // read as this empty one, which gives zero pairs and still returns true.
    static const Engine::Json kNone = Engine::Json::array();
    auto list = [&json](const char* name) -> const Engine::Json& {
        auto it = json.find(name);
        return it != json.end() && it->is_array() ? *it : kNone;
    };
    const Engine::Json& keys = list("m_keys");
    const Engine::Json& values = list("m_values");
    PathIndex result;
    // With keys ["a", "b", "c"] and values ["x", 2], two positions are visited: "a" is paired with
    // "x", "b" is skipped because 2 is not text, and "c" is never reached.
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
        if (keys[i].is_string() && values[i].is_string())
            result.TryAdd(keys[i].get<std::string>(), values[i].get<std::string>());
    // Replaces whatever out held; the pairs are not merged into it.
    out = std::move(result);
    return true;
}

std::string FlarimondUtility::ModuleDataToJson(const ModuleData& data) {
    Engine::Json json = Engine::Json::object();
    json["images"] = ToJson(data.images);
    json["videos"] = ToJson(data.videos);
    return Engine::JsonDocument::Dump(json);
}

bool FlarimondUtility::ModuleDataFromJson(const std::string& text, ModuleData& out) {
    // Cleared before any check, so a false return also leaves no old entries behind.
    out = {};
    // An empty string passes too, since all_of is true for an empty range. The unsigned char
    // parameter matters: isspace is undefined for negative values, which bytes above 127 can be as
    // plain char.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) return true;
    Engine::Json json;
    if (!Engine::JsonDocument::Parse(text, json) || !json.is_object()) return false;
    if (auto it = json.find("images"); it != json.end()) ReadPathIndex(*it, out.images);
    if (auto it = json.find("videos"); it != json.end()) ReadPathIndex(*it, out.videos);
    return true;
}

}  // namespace OrvendellGames::FlarimondModule
