/*
 * Finds content files under the assets root, turns them into assets and caches the results.
 * LoadFrom checks the path, tries the cache, picks a loader by the asset type's name and stores
 * what it returns; plain data types use the same path check and file reading but a second map. One
 * mutex guards the root and both maps. It is not held while files are read or assets built, since
 * loaders call Root(), which locks it, and may load further assets.
 */
#include "engine/data/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "engine/data/Prefab.h"
#include "engine/data/TextAsset.h"
#include "engine/storage/Files.h"

namespace Engine {
namespace {

struct Cache {
    std::mutex Mutex;
    std::filesystem::path Root;  // set by SetRoot; empty = environment or executable
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> Assets;
    // The values have lost their type, so the key pairs the path with a per-type tag address; the
    // same file read as two types gives two entries, and each is cast back to its own type.
    std::map<std::pair<std::string, const void*>, std::shared_ptr<void>> Data;
};
Cache& State() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Cache c;
    return c;
}

std::filesystem::path ExecutableFolder() {
    // The link names the running program on Linux. If it cannot be read, the working directory is
    // used, and the error code overloads keep a failure from throwing.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

std::string NameOf(std::string_view path) { return std::filesystem::path(std::string(path)).filename().string(); }

// A loaded prefab whose world has gone has lost its template and must be built again.
bool StillValid(const std::shared_ptr<Asset>& asset) {
    auto* prefab = dynamic_cast<Prefab*>(asset.get());
    return !prefab || prefab->Root() != nullptr;
}

std::shared_ptr<Asset> LoadText(std::string_view folder, std::string_view path) {
    // Order decides: with both notes.txt and notes.json present, the path "notes" gives the .txt
    // file. Only a missing file moves the search on; any other read failure is logged and ends it.
    for (const char* ext : {".txt", ".json", ".md", ".csv", ".bytes"}) {
        std::filesystem::path file = Resources::FileFor(folder, path, ext);
        std::string error;
        auto content = Resources::ReadFile(file, &error);
        if (!content) {
            if (!error.empty()) {
                Log::Error("Resources: '" + file.string() + "': " + error);
                return nullptr;
            }
            continue;
        }
        return std::make_shared<TextAsset>(std::move(*content));
    }
    return nullptr;
}

std::shared_ptr<Asset> LoadPrefab(std::string_view folder, std::string_view path) {
    std::filesystem::path file = Resources::FileFor(folder, path, ".prefab.json");
    Json json;
    if (!Resources::ReadJsonFile(file, json)) return nullptr;
    std::string error;
    auto prefab = Prefab::FromJson(json, NameOf(path), &error);
    if (!prefab) Log::Error("Resources: '" + file.string() + "': " + error);
    return prefab;
}

std::shared_ptr<Asset> LoadDescribed(const AssetTypeRegistry::Entry& entry, std::string_view folder,
                                     std::string_view path) {
    std::filesystem::path file = Resources::FileFor(folder, path, entry.FileSuffix);
    Json json;
    if (!Resources::ReadJsonFile(file, json)) return nullptr;
    auto asset = entry.Create();
    std::string error;
    if (!asset || !entry.Read(*asset, json, &error)) {
        Log::Error("Resources: '" + file.string() + "': " + error);
        return nullptr;
    }
    return asset;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    Cache& c = State();
    std::lock_guard lock(c.Mutex);
    c.Root = root;
    // Cache keys do not include the root, so entries kept from the old folder would be returned
    // for the same paths under the new one.
    c.Assets.clear();
    c.Data.clear();
}

std::filesystem::path Resources::Root() {
    {
        Cache& c = State();
        std::lock_guard lock(c.Mutex);
        if (!c.Root.empty()) return c.Root;
    }
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PQ_ASSETS_DIR"); env && *env) return env;
    static const std::filesystem::path exeFolder = ExecutableFolder();
    return exeFolder / "assets";
}

void Resources::ClearCache() {
    Cache& c = State();
    std::lock_guard lock(c.Mutex);
    c.Assets.clear();
    c.Data.clear();
}

// Compares whole segments between slashes: "a/../b" splits into "a", ".." and "b" and is refused,
// while "a..b" is a single segment and passes.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The last segment ends at path.size(), which moves start one past it and stops the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Resources::CheckPath(std::string_view path) {
    if (IsSafePath(path)) return true;
    Log::Error("Resources: refusing the path '" + std::string(path) + "' (empty, absolute or leaving the assets folder)");
    return false;
}

std::filesystem::path Resources::FileFor(std::string_view folder, std::string_view path, std::string_view suffix) {
    // The suffix is appended as text instead of replacing an extension, so a dot in the name
    // survives: "v1.2" with ".json" gives "v1.2.json".
    return Root() / std::string(folder) / (std::string(path) + std::string(suffix));
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& file, std::string* error) {
    auto read = Files::ReadAllBytes(file, kMaxFileBytes);
    // Leaves error untouched, which is how callers tell a missing file from a failed read; they
    // must pass in an empty string.
    if (read.Code == Files::Status::NotFound) return std::nullopt;
    if (!read) {
        if (error) *error = read.Error;
        return std::nullopt;
    }
    return std::string(read.Value.begin(), read.Value.end());
}

bool Resources::ReadJsonFile(const std::filesystem::path& file, Json& out) {
    std::string error;
    auto text = ReadFile(file, &error);
    if (!text) {
        if (!error.empty()) Log::Error("Resources: '" + file.string() + "': " + error);
        return false;
    }
    if (!JsonDocument::Parse(*text, out, &error)) {
        Log::Error("Resources: '" + file.string() + "' is not valid JSON: " + error);
        return false;
    }
    return true;
}

std::shared_ptr<void> Resources::CachedData(const std::string& key, const void* tag) {
    Cache& c = State();
    std::lock_guard lock(c.Mutex);
    auto it = c.Data.find({key, tag});
    return it == c.Data.end() ? nullptr : it->second;
}

void Resources::CacheData(const std::string& key, const void* tag, std::shared_ptr<void> value) {
    Cache& c = State();
    std::lock_guard lock(c.Mutex);
    c.Data[{key, tag}] = std::move(value);
}

std::shared_ptr<Asset> Resources::LoadFrom(std::string_view folder, std::string_view path, std::string_view assetType) {
    if (!CheckPath(path)) return nullptr;
    // The type comes first, as in "Prefab:Resources/ui/Board", so one path loaded as two asset
    // types has two entries.
    std::string key = std::string(assetType) + ":" + std::string(folder) + "/" + std::string(path);
    Cache& c = State();
    {
        std::lock_guard lock(c.Mutex);
        auto it = c.Assets.find(key);
        if (it != c.Assets.end()) {
            if (StillValid(it->second)) return it->second;
            // A prefab whose template has gone is dropped here and built afresh below.
            c.Assets.erase(it);
        }
    }
    // Loading runs unlocked: a prefab's fields may load further assets. An asset that reaches
    // itself through its references would recurse without end, so a key already being loaded
    // on this thread is refused.
    static thread_local std::set<std::string, std::less<>> loading;
    // If A's fields load B and B's load A again, the second insert of A's key fails: the inner
    // load returns null and the outer one goes on.
    if (!loading.insert(key).second) {
        Log::Error("Resources: '" + std::string(path) + "' (" + std::string(assetType) +
                   ") refers back to itself through its asset references");
        return nullptr;
    }
    // Clears the mark on every way out, early returns and exceptions included; a mark left behind
    // would make later loads of this key on the thread fail as circular. It is declared after key,
    // so it is destroyed while key still exists.
    struct Unmark {
        const std::string& Key;
        ~Unmark() { loading.erase(Key); }
    } unmark{key};
    std::shared_ptr<Asset> asset;
    if (assetType == TextAsset::kAssetType) {
        asset = LoadText(folder, path);
    } else if (assetType == Prefab::kAssetType) {
        asset = LoadPrefab(folder, path);
    } else if (auto entry = AssetTypeRegistry::Find(assetType)) {
        asset = LoadDescribed(*entry, folder, path);
    } else {
        Log::Error("Resources: asset type '" + std::string(assetType) + "' is not registered (loading '" +
                   std::string(path) + "')");
        return nullptr;
    }
    // Failures are not cached, so the next call tries the file again.
    if (!asset) return nullptr;
    asset->name = NameOf(path);
    asset->path = std::string(path);
    std::lock_guard lock(c.Mutex);
    c.Assets[key] = asset;
    return asset;
}

}  // namespace Engine
