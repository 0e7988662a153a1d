/*
 * Shortens type names by cutting at the last "::" that lies outside angle brackets and
 * parentheses.
 */
#include "publisher/framework/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace OrvendellGames::Utilities {

std::string TypeName::Short(std::string_view qualified) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        char c = qualified[i];
        // In "A::B::C<D::E>" start moves to 3, then 6; the inner "::" is met at depth 1 and
        // ignored.
        if (c == '<' || c == '(') ++depth;
        else if ((c == '>' || c == ')') && depth > 0) --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(qualified.substr(start));
}

std::string TypeName::Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(type.name());
}

}  // namespace OrvendellGames::Utilities
