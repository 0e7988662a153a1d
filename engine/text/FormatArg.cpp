/*
 * Turns one stored argument into text by switching on its type tag and reading the matching field.
 */
#include "engine/text/FormatArg.h"

#include "engine/text/DateFormat.h"
#include "engine/text/NumberFormat.h"

namespace Engine {

std::string FormatArg::ToString(std::string_view spec, const Culture& culture) const {
    switch (_type) {
        case Type::Signed:
            // The width matters for X and B: an 8-bit -1 prints as FF, not as sixteen F digits.
            return NumberFormat::FormatInteger(_signed, spec, culture, _bits);
        case Type::Unsigned:
            return NumberFormat::FormatUnsigned(_unsigned, spec, culture);
        case Type::Double:
            return NumberFormat::FormatDouble(_double, spec, culture);
        case Type::Float:
            return NumberFormat::FormatFloat(_float, spec, culture);
        case Type::Bool:
            return _bool ? "True" : "False";
        case Type::DateTime:
            return DateFormat::Format(_dateTime, spec, culture);
        case Type::String:
            break;
    }
    // A char is stored by value and becomes a one-byte string here.
    return _isChar ? std::string(1, _char) : std::string(_string);
}

}  // namespace Engine
