/*
 * Keeps a process-wide table from type name to the functions that create and read an asset of that
 * type. Register fills it and Find hands entries out, with one mutex guarding each access to the
 * map.
 */
#include "engine/data/AssetTypeRegistry.h"

#include <cctype>
#include <map>
#include <mutex>

namespace Engine {
namespace {
// A function-local static is built on first use, so registering from another file's static
// initializer works too.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, AssetTypeRegistry::Entry, std::less<>>& Map() {
    static std::map<std::string, AssetTypeRegistry::Entry, std::less<>> m;
    return m;
}
}  // namespace

bool AssetTypeRegistry::Register(Entry entry) {
    if (entry.TypeName.empty() || !entry.Create || !entry.Read) return false;
    std::lock_guard lock(Mutex());
    // Copied out first because the entry itself is moved into the map beside its key.
    std::string name = entry.TypeName;
    return Map().emplace(std::move(name), std::move(entry)).second;
}

bool AssetTypeRegistry::Has(std::string_view typeName) {
    std::lock_guard lock(Mutex());
    return Map().find(typeName) != Map().end();
}

std::optional<AssetTypeRegistry::Entry> AssetTypeRegistry::Find(std::string_view typeName) {
    std::lock_guard lock(Mutex());
    auto it = Map().find(typeName);
    if (it == Map().end()) return std::nullopt;
    // Returned as a copy, so the caller can run Create and Read after the lock is gone.
    return it->second;
}

std::vector<std::string> AssetTypeRegistry::Names() {
    std::lock_guard lock(Mutex());
    std::vector<std::string> out;
    for (auto& [name, entry] : Map()) out.push_back(name);
    return out;
}

std::string AssetTypeRegistry::SuffixFor(std::string_view typeName) {
    std::string s = ".";
    // The cast matters because tolower is undefined for negative char values. "AudioClip" gives
    // ".audioclip.json".
    for (char c : typeName) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s + ".json";
}

void AssetTypeRegistry::Clear() {
    std::lock_guard lock(Mutex());
    Map().clear();
}

}  // namespace Engine
