#pragma once
// The short name of a type (no namespace): its kTypeName constant when it has one, otherwise the
// compiler's name with the namespaces taken off.
#include <string>
#include <string_view>
#include <typeinfo>

namespace OrvendellGames::Utilities {

class TypeName {
public:
    template <class T>
    static std::string Of() {
        if constexpr (requires { T::kTypeName; })
            return std::string(T::kTypeName);
        else
            return Short(Demangled(typeid(T)));
    }
    static std::string Of(const std::type_info& type) { return Short(Demangled(type)); }
    // "A::B::C<D::E>" -> "C<D::E>".
    static std::string Short(std::string_view qualified);
    static std::string Demangled(const std::type_info& type);
};

}  // namespace OrvendellGames::Utilities
