/*
 * Passes TC strings to whichever parser is plugged in and writes parsed id sets out as text or
 * JSON.
 */
#include "publisher/consent/TcfConsent.h"

#include "publisher/framework/ResetRegistry.h"

namespace OrvendellGames::DataUsageConsent {
namespace {

// A reset clears the parser, after which Parse fails until SetParser is called again.
TcfConsent::Parser& Slot() {
    static TcfConsent::Parser parser;
    static const bool registered = (Tinkwell::ResetRegistry::Add([] { parser = nullptr; }), true);
    (void)registered;
    return parser;
}

// The set is ordered, so the array is ascending and without duplicates.
Engine::Json IdsJson(const TcfIdSet& set) {
    Engine::Json array = Engine::Json::array();
    for (int id : set.Ids) array.push_back(id);
    return array;
}

}  // namespace

// Ids 7 and 2 give "2;7;", with the trailing separator; an empty set gives an empty string.
std::string TcfIdSet::Joined() const {
    std::string out;
    for (int id : Ids) out += std::to_string(id) + ";";
    return out;
}

Engine::Json TcfConsent::ToJson() const {
    Engine::Json json = Engine::Json::object();
    json["VendorConsents"] = IdsJson(VendorConsents);
    json["VendorLegitimateInterests"] = IdsJson(VendorLegitimateInterests);
    json["PurposeConsents"] = IdsJson(PurposeConsents);
    json["PurposeLegitimateInterests"] = IdsJson(PurposeLegitimateInterests);
    return json;
}

void TcfConsent::SetParser(Parser parser) { Slot() = std::move(parser); }
const TcfConsent::Parser& TcfConsent::CurrentParser() { return Slot(); }

// With no parser, out is left untouched; otherwise the result and the error text are the parser's
// own.
bool TcfConsent::Parse(std::string_view text, TcfConsent& out, std::string& error) {
    const Parser& parser = Slot();
    if (!parser) {
        error = "no TCF parser is plugged in";
        return false;
    }
    return parser(text, out, error);
}

}  // namespace OrvendellGames::DataUsageConsent
