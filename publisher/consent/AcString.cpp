/*
 * Splits an additional consent string into its version, its consented ids and its disclosed ids.
 * Parse cuts the text at "~" and each id list at ".", then builds the numeric provider list from
 * the consented ids. DisclosedNotConsented works later on the two text lists that Parse filled.
 */
#include "publisher/consent/AcString.h"

#include <charconv>
#include <unordered_set>

namespace OrvendellGames::DataUsageConsent {
namespace {

// Every piece, empty ones included when keepEmpty.
std::vector<std::string> Split(std::string_view text, char separator, bool keepEmpty) {
    // With keepEmpty, a text with n separators gives n + 1 pieces. Without it, "1..3" split at "."
    // gives just "1" and "3".
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (keepEmpty || !piece.empty()) parts.emplace_back(piece);
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}
std::vector<std::string> Ids(std::string_view text) { return Split(text, '.', false); }

bool ReadUnsigned(const std::string& text, uint64_t& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits that fit: "12a" stops early and a number above 64 bits sets an
    // error, so both are refused.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool AcString::Parse(std::string_view text, AcString& out) {
    if (text.empty()) return false;
    // Empty pieces count here, so "2~~dv.9" still has three parts, with no consented ids.
    std::vector<std::string> parts = Split(text, '~', true);
    if (parts.size() != 2 && parts.size() != 3) return false;
    AcString read;
    read.Version = parts[0];
    constexpr std::string_view kDisclosedPrefix = "dv.";
    if (parts.size() == 3) {
        read.ConsentedIds = Ids(parts[1]);
        // Shorter than its prefix: nothing disclosed, the consented ids still count.
        if (parts[2].size() > kDisclosedPrefix.size())
            read.DisclosedIds = Ids(std::string_view(parts[2]).substr(kDisclosedPrefix.size()));
    } else if (parts[1].starts_with(kDisclosedPrefix)) {
        read.DisclosedIds = Ids(std::string_view(parts[1]).substr(kDisclosedPrefix.size()));
    }
    // Sets, not list searches: a string may hold tens of thousands of ids.
    std::unordered_set<uint64_t> seen;
    seen.reserve(read.ConsentedIds.size());
    for (const std::string& id : read.ConsentedIds) {
        uint64_t value = 0;
        // Duplicates are found by value: "7" and "07" both read as 7, which is listed once.
        if (ReadUnsigned(id, value) && seen.insert(value).second) read.ConsentedProviders.push_back(value);
    }
    // The caller's object changes only on success.
    out = std::move(read);
    return true;
}

std::vector<std::string> AcString::DisclosedNotConsented() const {
    const std::unordered_set<std::string_view> consented(ConsentedIds.begin(), ConsentedIds.end());
    std::vector<std::string> out;
    for (const std::string& id : DisclosedIds)
        if (!consented.contains(id)) out.push_back(id);
    return out;
}

}  // namespace OrvendellGames::DataUsageConsent
