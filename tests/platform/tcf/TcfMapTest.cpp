/*
 * Checks the log form of a map: its JSON text is parsed back so that values are compared by key,
 * and text that is not valid UTF-8 must not make it throw.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tcf/TcfMap.h"

namespace Platform::Tcf {
namespace {

TEST(TcfMap, LogsAsIndentedJson) {
    TcfMap map;
    // Times count tenths of a second since 1970, so the last digit, 5, becomes the .5 in the text.
    map.Created = 16'000'000'005;  // 2020-09-13 12:26:40.5 UTC
    map.LastUpdated = 0;
    map.CmpId = 12;
    map.PurposeConsents.Add(3);
    map.VendorConsents = IdSet(800);
    map.VendorConsents.AddRange(754, 755);
    const std::string text = map.ToJson();
    EXPECT_NE(text.find("\n  \"Version\": 2,\n"), std::string::npos) << text;
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["Created"], "2020-09-13T12:26:40.5Z");
    EXPECT_EQ(json["LastUpdated"], "1970-01-01T00:00:00.0Z");
    EXPECT_EQ(json["CmpId"], 12);
    EXPECT_EQ(json["ConsentLanguage"], "EN");
    EXPECT_EQ(json["PurposeConsents"], nlohmann::json::array({3}));
    // The set's own max, not its highest id, which is 755.
    EXPECT_EQ(json["MaxVendorConsentId"], 800);
    EXPECT_EQ(json["VendorConsents"], nlohmann::json::array({754, 755}));
    EXPECT_EQ(json["VendorLegitimateInterests"], nlohmann::json::array());
}

TEST(TcfMap, LogsHandMadeNonUtf8TextWithoutThrowing) {
    TcfMap map;
    map.ConsentLanguage = "\xff\xfe";
    EXPECT_NE(map.ToJson().find("ConsentLanguage"), std::string::npos);
}

}  // namespace
}  // namespace Platform::Tcf
