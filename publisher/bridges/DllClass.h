#pragma once
// A debug logger: every argument's text form followed by ", ", written to the engine's log in one
// line. An absent argument (a null pointer, an empty optional) adds only the separator.
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "publisher/framework/CompositeFormat.h"

namespace Iso {

class DllClass {
public:
    template <class... A>
    static void Log(const A&... args) {
        std::string line;
        (Append(line, args), ...);
        Engine::Log::Info(line);
    }

private:
    template <class T>
    static void Append(std::string& line, const T& value) {
        using U = std::decay_t<T>;
        if constexpr (std::is_null_pointer_v<U>) {
        } else if constexpr (requires {
                                 value.has_value();
                                 *value;
                             }) {
            if (value.has_value()) line += OrvendellGames::Utilities::CompositeFormat::ToText(*value);
        } else if constexpr (std::is_pointer_v<U> && !std::is_same_v<U, const char*> &&
                             !std::is_same_v<U, char*>) {
            if (value) line += OrvendellGames::Utilities::CompositeFormat::ToText(*value);
        } else {
            line += OrvendellGames::Utilities::CompositeFormat::ToText(value);
        }
        line += ", ";
    }
};

}  // namespace Iso
