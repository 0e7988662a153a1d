/*
 * Converts UTF-8 to ICU's UTF-16 string, upper-cases it there, where the text may grow, and
 * converts it back.
 */
#include "engine/text/CaseMapping.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Engine {

std::string CaseMapping::ToUpper(std::string_view text, std::string_view culture) {
    // The root locale carries the language-independent mappings.
    const icu::Locale locale = culture.empty() ? icu::Locale::getRoot() : icu::Locale(std::string(culture).c_str());
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // A name ICU cannot parse yields a bogus locale, which the root locale replaces.
    s.toUpper(locale.isBogus() ? icu::Locale::getRoot() : locale);
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace Engine
