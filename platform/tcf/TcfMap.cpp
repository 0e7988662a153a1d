/*
 * Renders a decoded consent string as readable JSON. ToJson copies the header fields as they are,
 * passes both timestamps through IsoTime and expands each id set into an array.
 */
#include "platform/tcf/TcfMap.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace Platform::Tcf {

namespace {

std::string IsoTime(int64_t deciseconds) {
    using namespace std::chrono;
    // A decisecond is 100 milliseconds, so 15 becomes 1500 ms and prints as
    // 1970-01-01T00:00:01.5Z.
    const sys_time<milliseconds> time{milliseconds{deciseconds * 100}};
    // floor rounds towards the past, so a time before 1970 still leaves a non-negative time of
    // day.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()),
                  static_cast<int>(clock.subseconds().count() / 100));
    return text;
}

}  // namespace

std::string TcfMap::ToJson() const {
    // The ordered variant keeps members in insertion order; the default json type would sort them
    // by name.
    nlohmann::ordered_json json;
    json["Version"] = Version;
    json["Created"] = IsoTime(Created);
    json["LastUpdated"] = IsoTime(LastUpdated);
    json["CmpId"] = CmpId;
    json["CmpVersion"] = CmpVersion;
    json["ConsentScreen"] = ConsentScreen;
    json["ConsentLanguage"] = ConsentLanguage;
    json["VendorListVersion"] = VendorListVersion;
    json["PolicyVersion"] = PolicyVersion;
    json["IsServiceSpecific"] = IsServiceSpecific;
    json["UseNonStandardTexts"] = UseNonStandardTexts;
    json["SpecialFeatureOptIns"] = SpecialFeatureOptIns.Ids();
    json["PurposeConsents"] = PurposeConsents.Ids();
    json["PurposeLegitimateInterests"] = PurposeLegitimateInterests.Ids();
    json["PurposeOneTreatment"] = PurposeOneTreatment;
    json["PublisherCountryCode"] = PublisherCountryCode;
    // The highest id is written separately because the array shows only members: a section up to
    // 500 may hold just id 7.
    json["MaxVendorConsentId"] = VendorConsents.MaxId();
    json["VendorConsents"] = VendorConsents.Ids();
    json["MaxVendorLegitimateInterestId"] = VendorLegitimateInterests.MaxId();
    json["VendorLegitimateInterests"] = VendorLegitimateInterests.Ids();
    // The parser lets only letters through, but a map built by hand may hold anything.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Platform::Tcf
