#pragma once
// The four id sets the manager reads from a parsed IAB TCF version 2 consent string, and the
// seam through which a parser fills them. Until a parser is plugged in (SetParser), a TC string
// is reported as not parsed.
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/data/JsonObjectLinks.h"

namespace OrvendellGames::DataUsageConsent {

struct TcfIdSet {
    std::set<int> Ids;
    bool Contains(int id) const { return Ids.count(id) != 0; }
    // Each id followed by ";".
    std::string Joined() const;
};

struct TcfConsent {
    TcfIdSet VendorConsents;
    TcfIdSet VendorLegitimateInterests;
    TcfIdSet PurposeConsents;
    TcfIdSet PurposeLegitimateInterests;

    Engine::Json ToJson() const;

    // Parses text into out; false with the reason in error.
    using Parser = std::function<bool(std::string_view text, TcfConsent& out, std::string& error)>;
    static void SetParser(Parser parser);
    static const Parser& CurrentParser();
    static bool Parse(std::string_view text, TcfConsent& out, std::string& error);
};

}  // namespace OrvendellGames::DataUsageConsent
