#pragma once
// Loads shipped content from "<assets root>/Resources/" and caches it by path and type.
//
// The assets root is, first found: the folder given to SetRoot, the environment variable
// PQ_ASSETS_DIR, or "<folder of the executable>/assets".
//
// Kinds, by the type asked for (paths have no extension and use '/'):
//  - TextAsset: "<path>.txt", ".json", ".md", ".csv" or ".bytes", first found.
//  - Prefab: "<path>.prefab.json" (see Prefab.h); needs a current world.
//  - a type registered in AssetTypeRegistry: "<path>.<kAssetType lower case>.json".
//  - any other type with Reflect (data and configuration assets): "<path>.json", filled
//    through T::Reflect. Configuration types name themselves with
//    `static constexpr std::string_view kConfigName` and live at "Config/<kConfigName>".
// A missing file gives null quietly; malformed JSON or a field of the wrong type gives null and an
// error log naming the file; a path that is empty, absolute or holds ".." (or a backslash) is
// refused with an error log. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/JsonDocument.h"

namespace Engine {

class Prefab;
class TextAsset;

// What LoadAsync hands back: done on a later frame, with the asset (null when it failed).
template <class T>
class ResourceRequest final : public AsyncOperation {
public:
    std::shared_ptr<T> asset;
};

class Resources {
public:
    Resources() = delete;

    static constexpr std::string_view kResourcesFolder = "Resources";
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // An empty path goes back to PQ_ASSETS_DIR or the folder next to the executable. Clears the cache.
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();
    static void ClearCache();

    // Relative, non-empty, no "..", no backslash, no NUL.
    static bool IsSafePath(std::string_view path);

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return LoadFrom<T>(kResourcesFolder, path);
    }
    // By asset type name (TextAsset, Prefab or a registered type); what asset reference fields use.
    static std::shared_ptr<Asset> Load(std::string_view path, std::string_view assetType) {
        return LoadFrom(kResourcesFolder, path, assetType);
    }
    template <class T>
    static std::shared_ptr<T> LoadConfig() {
        return Load<T>("Config/" + std::string(T::kConfigName));
    }
    // Loads on the next frame of the current world (at once when there is none).
    template <class T>
    static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path) {
        auto request = std::make_shared<ResourceRequest<T>>();
        std::string p(path);
        World* world = World::Current();
        if (!world) {
            request->asset = Load<T>(p);
            request->Complete();
            return request;
        }
        world->AddTimer(0, DelayClock::Unscaled, {}, [request, p](bool) {
            request->asset = Load<T>(p);
            request->Complete();
        });
        return request;
    }

    // The same kinds from another folder of the assets root (the addressable store's folder).
    template <class T>
    static std::shared_ptr<T> LoadFrom(std::string_view folder, std::string_view path) {
        if constexpr (std::is_base_of_v<Asset, T> && !detail::HasReflect<T>) {
            // TextAsset, Prefab and other kinds loaded by name.
            return std::dynamic_pointer_cast<T>(LoadFrom(folder, path, T::kAssetType));
        } else {
            if constexpr (std::is_base_of_v<Asset, T>)
                if (AssetTypeRegistry::Has(T::kAssetType))
                    return std::dynamic_pointer_cast<T>(LoadFrom(folder, path, T::kAssetType));
            return LoadData<T>(folder, path);
        }
    }
    static std::shared_ptr<Asset> LoadFrom(std::string_view folder, std::string_view path, std::string_view assetType);

    // A whole regular file, at most kMaxFileBytes; nullopt when it is missing, cannot be read,
    // is not a regular file (a folder, a device, a FIFO) or is too large (error set but for missing).
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error);
    // A JSON file; false when missing (quietly) or malformed (logged with the file's name).
    static bool ReadJsonFile(const std::filesystem::path& file, Json& out);
    static std::filesystem::path FileFor(std::string_view folder, std::string_view path, std::string_view suffix);

private:
    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
    static std::shared_ptr<void> CachedData(const std::string& key, const void* tag);
    static void CacheData(const std::string& key, const void* tag, std::shared_ptr<void> value);
    static bool CheckPath(std::string_view path);

    template <class T>
    static std::shared_ptr<T> LoadData(std::string_view folder, std::string_view path) {
        static_assert(detail::HasReflect<T>, "Resources::Load needs an asset kind or a type with Reflect");
        if (!CheckPath(path)) return nullptr;
        std::string key = std::string(folder) + "/" + std::string(path);
        if (auto hit = CachedData(key, TypeTag<T>())) return std::static_pointer_cast<T>(hit);
        std::filesystem::path file = FileFor(folder, path, ".json");
        Json json;
        if (!ReadJsonFile(file, json)) return nullptr;
        auto value = std::make_shared<T>();
        std::string error;
        if (!JsonDocument::ReadInto(json, *value, &error)) {
            Log::Error("Resources: '" + file.string() + "': " + error);
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            value->name = std::filesystem::path(std::string(path)).filename().string();
            value->path = std::string(path);
        }
        CacheData(key, TypeTag<T>(), value);
        return value;
    }
};

}  // namespace Engine
