#include "publisher/framework/CompositeFormat.h"

#include <cmath>
#include <typeinfo>

#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Utilities {
namespace {

// Parses "{index[,align][:spec]}" starting at format[open]; on success sets index and the position
// of the closing brace.
bool ParsePlaceholder(std::string_view format, size_t open, size_t& index, size_t& close) {
    size_t i = open + 1;
    size_t digits = 0;
    size_t value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        if (digits == 9) return false;  // larger than any argument list
        value = value * 10 + static_cast<size_t>(format[i] - '0');
        ++digits;
        ++i;
    }
    if (digits == 0) return false;
    while (i < format.size() && format[i] == ' ') ++i;
    if (i < format.size() && format[i] == ',') {
        ++i;
        while (i < format.size() && format[i] == ' ') ++i;
        if (i < format.size() && format[i] == '-') ++i;
        size_t alignDigits = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i, ++alignDigits;
        if (alignDigits == 0) return false;
        while (i < format.size() && format[i] == ' ') ++i;
    }
    if (i < format.size() && format[i] == ':') {
        ++i;
        while (i < format.size() && format[i] != '}' && format[i] != '{') ++i;
    }
    if (i >= format.size() || format[i] != '}') return false;
    index = value;
    close = i;
    return true;
}

}  // namespace

std::string CompositeFormat::Format(std::string_view format, const FormatArgs& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            size_t index = 0, close = 0;
            if (ParsePlaceholder(format, i, index, close) && index < args.size()) {
                out += args[index];
                i = close;
                continue;
            }
            out += c;
        } else if (c == '}') {
            out += c;
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string CompositeFormat::Number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return std::to_string(value);
    return std::string(buffer, result.ptr);
}

std::string CompositeFormat::ExceptionText(std::exception_ptr exception) {
    if (!exception) return {};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return TypeName::Demangled(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

}  // namespace OrvendellGames::Utilities
