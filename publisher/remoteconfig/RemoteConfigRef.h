#pragma once
// A configuration asset as the module binds it, whatever its type: its constant name, its field
// list (Reflect) and its JSON document form. Held weakly: an asset that is gone is skipped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/data/JsonDocument.h"

namespace OrvendellGames::SolvaneModule {

class RemoteConfigRef {
public:
    RemoteConfigRef() = default;

    template <class T>
    static RemoteConfigRef Of(const std::shared_ptr<T>& asset) {
        RemoteConfigRef ref;
        if (!asset) return ref;
        ref._name = std::string(T::kConfigName);
        ref._target = asset;
        ref._identity = asset.get();
        std::weak_ptr<T> weak = asset;
        ref._reflect = [weak](Engine::Visitor& v) {
            if (auto p = weak.lock()) p->Reflect(v);
        };
        ref._toJson = [weak]() -> Engine::Json {
            auto p = weak.lock();
            return p ? Engine::JsonDocument::ToJsonValue(*p) : Engine::Json();
        };
        // Over a copy, so a member that does not read leaves the asset as it was.
        ref._overwrite = [weak](const Engine::Json& members, std::string* error) {
            auto p = weak.lock();
            if (!p) {
                if (error) *error = "the configuration is gone";
                return false;
            }
            T copy = *p;
            if (!Engine::JsonDocument::ReadInto(members, copy, error)) return false;
            *p = std::move(copy);
            return true;
        };
        return ref;
    }

    const std::string& Name() const { return _name; }
    bool Alive() const { return _identity != nullptr && !_target.expired(); }
    const void* Identity() const { return _identity; }
    void Reflect(Engine::Visitor& v) const {
        if (_reflect) _reflect(v);
    }
    Engine::Json ToJson() const { return _toJson ? _toJson() : Engine::Json(); }
    // Reads the members of a JSON object into the asset; false (asset unchanged) when one fails.
    bool Overwrite(const Engine::Json& members, std::string* error) const {
        return _overwrite && _overwrite(members, error);
    }

private:
    std::string _name;
    std::weak_ptr<void> _target;
    const void* _identity = nullptr;
    std::function<void(Engine::Visitor&)> _reflect;
    std::function<Engine::Json()> _toJson;
    std::function<bool(const Engine::Json&, std::string*)> _overwrite;
};

}  // namespace OrvendellGames::SolvaneModule
