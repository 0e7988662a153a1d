/*
 * Passes formatting and number text to the engine with the invariant culture, so log lines read
 * the same under every locale.
 */
#include "publisher/framework/CompositeFormat.h"

#include <typeinfo>

#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"
#include "publisher/framework/TypeName.h"

namespace OrvendellGames::Utilities {

std::string CompositeFormat::Format(std::string_view format, const FormatArgs& args) {
    std::vector<Engine::FormatArg> list(args.begin(), args.end());
    return Engine::FormatLenientWith(Engine::Culture::Invariant(), format, list);
}

std::string CompositeFormat::Number(double value) {
    return Engine::NumberFormat::ToInvariantString(value);
}

std::string CompositeFormat::Number(float value) {
    return Engine::NumberFormat::ToInvariantString(value);
}

// A null pointer gives empty text. An exception_ptr can't be inspected directly, so it is rethrown
// and caught here; typeid on the reference then names the thrown type, not std::exception.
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
