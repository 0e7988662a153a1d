#pragma once
// A Google Additional Consent string: "<version>~<consented ids>~dv.<disclosed ids>", or the
// two-part forms "<version>~dv.<disclosed ids>" and "<version>~<ids>" (the last yields nothing).
// Ids are separated by ".".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace OrvendellGames::DataUsageConsent {

struct AcString {
    std::string Version;
    // As written, in order; may hold parts that are not numbers.
    std::vector<std::string> ConsentedIds;
    std::vector<std::string> DisclosedIds;
    // Every distinct consented id that reads as an unsigned 64-bit number, in first-seen order.
    std::vector<uint64_t> ConsentedProviders;

    // False for an empty string or one with other than 2 or 3 parts.
    static bool Parse(std::string_view text, AcString& out);
    // The disclosed ids that are not consented.
    std::vector<std::string> DisclosedNotConsented() const;
};

}  // namespace OrvendellGames::DataUsageConsent
