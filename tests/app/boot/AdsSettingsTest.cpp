#include <gtest/gtest.h>

#include "publisher/ads/Zelvar.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using OrvendellGames::ZelvarModule::Zelvar;
using AdsBoot = BootTesting::BootFixture;

TEST_F(AdsBoot, WithoutAFileTheSimulatedServiceServesWithTheSwitchOn) {
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(Zelvar::NoAdsOnReady());
    ASSERT_NE(Zelvar::Service(), nullptr);  // the simulated service, registered from its hook
}

TEST_F(AdsBoot, TheFileTurnsTheSwitchOff) {
    Write("Ads.json", R"({"noAds": false})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_FALSE(Zelvar::NoAdsOnReady());
}

TEST_F(AdsBoot, ABadFileIsReportedAndTheSwitchStaysOn) {
    Write("Ads.json", R"({"noAds": "no"})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_NE(result.Problems[0].find("Ads.json"), std::string::npos) << result.Problems[0];
    EXPECT_TRUE(Zelvar::NoAdsOnReady());
}

}  // namespace
