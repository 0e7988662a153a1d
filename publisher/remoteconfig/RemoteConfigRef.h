#pragma once
// A configuration asset as the module binds it, whatever its type: its constant name and its
// field list (Reflect). Held weakly: an asset that is gone is skipped.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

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
        ref._size = sizeof(T);
        std::weak_ptr<T> weak = asset;
        ref._reflect = [weak](Engine::Visitor& v) {
            if (auto p = weak.lock()) p->Reflect(v);
        };
        return ref;
    }

    const std::string& Name() const { return _name; }
    bool Alive() const { return _identity != nullptr && !_target.expired(); }
    const void* Identity() const { return _identity; }
    // Whether an address lies inside the asset object (a field of it, not a temporary).
    bool Holds(const void* address) const {
        auto* begin = static_cast<const std::byte*>(_identity);
        auto* p = static_cast<const std::byte*>(address);
        return begin != nullptr && p >= begin && p < begin + _size;
    }
    void Reflect(Engine::Visitor& v) const {
        if (_reflect) _reflect(v);
    }

private:
    std::string _name;
    std::weak_ptr<void> _target;
    const void* _identity = nullptr;
    size_t _size = 0;
    std::function<void(Engine::Visitor&)> _reflect;
};

}  // namespace OrvendellGames::SolvaneModule
