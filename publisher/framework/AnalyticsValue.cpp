/*
 * Turns the held alternative into log text by visiting the variant.
 */
#include "publisher/framework/AnalyticsValue.h"

#include "publisher/framework/CompositeFormat.h"

namespace OrvendellGames::Utilities {

std::string AnalyticsValue::ToString() const {
    return std::visit(
        [](const auto& v) -> std::string {
            // Null is handled first because std::monostate has no ToString for ToText to call.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                return "null";
            else
                return CompositeFormat::ToText(v);
        },
        _value);
}

}  // namespace OrvendellGames::Utilities
