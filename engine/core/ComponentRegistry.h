#pragma once
// Type name to factory, so content can name component types.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    // A second registration of the same name keeps the first.
    static bool Register(std::string_view typeName, Factory factory);
    template <class T>
    static bool Register() {
        return Register(T::kTypeName, [] { return MakeComponent<T>(); });
    }
    static std::shared_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
    static std::vector<std::string> Names();
};

}  // namespace Engine
