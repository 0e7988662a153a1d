/*
 * Keeps a process-wide, mutex-guarded map from type name to factory. Both live in function-local
 * statics, built on first use, so registrations that run during static initialization find them
 * ready.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <mutex>

namespace Engine {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Map() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> m;
    return m;
}
}  // namespace

bool ComponentRegistry::Register(std::string_view typeName, Factory factory) {
    std::lock_guard lock(Mutex());
    // emplace leaves an existing entry alone and the result is then false.
    return Map().emplace(std::string(typeName), std::move(factory)).second;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    Factory f;
    {
        std::lock_guard lock(Mutex());
        auto it = Map().find(typeName);
        if (it == Map().end()) return nullptr;
        // The factory is copied out and run after the lock is released, so a constructor that uses
        // the registry does not deadlock on this non-recursive mutex.
        f = it->second;
    }
    return f();
}

bool ComponentRegistry::Has(std::string_view typeName) {
    std::lock_guard lock(Mutex());
    return Map().find(typeName) != Map().end();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::lock_guard lock(Mutex());
    std::vector<std::string> out;
    for (auto& [k, v] : Map()) out.push_back(k);
    return out;
}

}  // namespace Engine
