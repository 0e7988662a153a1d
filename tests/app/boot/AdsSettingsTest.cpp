/*
 * Boots with different contents of Ads.json and checks which mediation service and which no-ads
 * switch the ads module ends up with. A case writes its file before Boot::Start, which has to
 * succeed even when the file is bad; the fault then shows up in the result's list of problems.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "publisher/ads-applovin/ApplovinMediationService.h"
#include "publisher/ads/DummyMediationService.h"
#include "publisher/ads/Zelvar.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using OrvendellGames::ZelvarModule::DummyMediationService;
using OrvendellGames::ZelvarModule::Zelvar;
using OrvendellGames::ZelvarModule::Services::Applovin::ApplovinMediationService;

enum class Served { Simulated, Applovin };

struct AdsCase {
    std::string name;
    const char* file;  // Ads.json, or none
    Served served;
    bool noAds;
    bool problem;
};
void PrintTo(const AdsCase& c, std::ostream* os) { *os << c.name; }

class AdsBoot : public BootTesting::BootFixture, public ::testing::WithParamInterface<AdsCase> {};

// The file picks the one service the boot registers, and the switch the module takes; a bad file
// is reported and changes nothing.
TEST_P(AdsBoot, TheFilePicksTheServiceAndTheSwitch) {
    const AdsCase& c = GetParam();
    if (c.file) Write("Ads.json", c.file);
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(!result.Problems.empty(), c.problem);
    // The expectation above does not stop the test, so an empty list has to be ruled out again
    // before its first entry is read.
    if (c.problem && !result.Problems.empty()) {
        EXPECT_NE(result.Problems[0].find("Ads.json"), std::string::npos) << result.Problems[0];
    }
    EXPECT_EQ(Zelvar::NoAdsOnReady(), c.noAds);
    const auto service = Zelvar::Service();
    ASSERT_NE(service, nullptr);
    // Both types are tested in every case, so a pass means that the service is the expected one
    // and also not the other.
    EXPECT_EQ(std::dynamic_pointer_cast<ApplovinMediationService>(service) != nullptr, c.served == Served::Applovin);
    EXPECT_EQ(std::dynamic_pointer_cast<DummyMediationService>(service) != nullptr, c.served == Served::Simulated);
}

// Without a file the outcome is the simulated service with noAds true, and both bad files end at
// the same pair. UnknownMediation shows that a file is refused as a whole: its noAds value of
// false is well formed, yet true is expected.
INSTANTIATE_TEST_SUITE_P(
    Boot, AdsBoot,
    ::testing::Values(AdsCase{"NoFile", nullptr, Served::Simulated, true, false},
                      AdsCase{"SwitchOff", R"({"noAds": false})", Served::Simulated, false, false},
                      AdsCase{"Applovin", R"({"mediation": "applovin"})", Served::Applovin, true, false},
                      AdsCase{"Simulated", R"({"mediation": "simulated", "noAds": false})", Served::Simulated, false,
                              false},
                      AdsCase{"BadSwitch", R"({"noAds": "no"})", Served::Simulated, true, true},
                      AdsCase{"UnknownMediation", R"({"mediation": "other", "noAds": false})", Served::Simulated,
                              true, true}),
    [](const ::testing::TestParamInfo<AdsCase>& info) { return info.param.name; });

}  // namespace
