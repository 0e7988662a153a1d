#pragma once
// Upper-casing by Unicode's full case mapping (ICU): "ß" becomes "SS", "ŉ" "ʼN", Greek final
// sigma and accents follow Greek rules where Greek is named. Culture-invariant unless a culture
// is named; then its language decides ("tr" and "az" map "i" to "İ", "lt" keeps its dots), and a
// name ICU does not know maps as the invariant culture. Scripts without case (Arabic, Hebrew,
// CJK) come back unchanged. Bytes that are not well-formed UTF-8 become U+FFFD.
#include <string>
#include <string_view>

namespace Engine {

class CaseMapping {
public:
    CaseMapping() = delete;

    // culture: "" for the invariant culture, else a name such as "tr", "tr-TR" or "el_GR".
    static std::string ToUpper(std::string_view text, std::string_view culture = {});
};

}  // namespace Engine
