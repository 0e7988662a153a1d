/*
 * Checks the ad settings three ways: the values of a freshly made config, the ad unit id lists it
 * builds from a default and a fast id, and the shipped asset, whose remote keys must each be
 * mapped in the remote configuration's own asset.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "publisher/ads-applovin/ApplovinMediationServiceConfig.h"
#include "publisher/remoteconfig/RemoteFields.h"
#include "tests/publisher/ModuleFixture.h"
#include "tests/support/SourceTree.h"

using OrvendellGames::SolvaneModule::RemoteConfigRef;
using OrvendellGames::SolvaneModule::RemoteFields;
using OrvendellGames::ZelvarModule::Services::Applovin::ApplovinMediationServiceConfig;
using OrvendellGames::ZelvarModule::Services::Applovin::BannerPosition;

namespace {

// The base fixture's default root is the assets folder, so LoadConfig in the last test reads the
// shipped file.
class ApplovinConfigTest : public ModuleTesting::ModuleFixture {};

TEST_F(ApplovinConfigTest, NewAssetHasTheDefaults) {
    ApplovinMediationServiceConfig c;
    EXPECT_TRUE(c._maxSdkKey.empty());
    EXPECT_TRUE(c._enableAndroidExtraRewardedVideoFeatures);
    EXPECT_FLOAT_EQ(c.FastBannerTimeout(), 5);
    EXPECT_EQ(c.BannerPlacement(), BannerPosition::BottomCenter);
    EXPECT_FLOAT_EQ(c.InterstitialForceSwitchInterval(), 60);
    EXPECT_FLOAT_EQ(c.RewardedVideoForceSwitchInterval(), 120);
    EXPECT_FLOAT_EQ(c.BannerForceSwitchInterval(), 20);
    EXPECT_TRUE(c.MuteAudio);
    EXPECT_FALSE(c.VerboseLogging);
    EXPECT_EQ(c.AmazonVideoSize.x, 320);
    EXPECT_EQ(c.AmazonVideoSize.y, 480);
    EXPECT_EQ(c.AmazonBannerSize.y, 50);
    EXPECT_EQ(c.AmazonMraidPolicy, Platform::Sdk::AmazonMraidPolicy::CUSTOM);
    EXPECT_EQ(c.AmazonMraidSupportedVersions, (std::vector<std::string>{"1.0", "2.0", "3.0"}));
    EXPECT_FALSE(c.UseFastBanner()) << "a blank fast id";
    EXPECT_FALSE(c.UseRewardedVideoRevenueOptimization());
    c._maxSdkKey = "k";
    EXPECT_FALSE(c.IsChildApp());
}

// One default id, fast id and feature switch, applied to all three ad formats, with the lists
// expected from them.
struct UnitIdsCase {
    std::string name;
    std::string defaultId;
    std::string fastId;
    bool features;
    std::vector<std::string> banner;
    std::vector<std::string> fullScreen;  // interstitial and rewarded alike
};

// Adds WithParamInterface rather than TestWithParam, which would bring in testing::Test a second
// time beside the fixture's.
class ApplovinUnitIds : public ApplovinConfigTest, public testing::WithParamInterface<UnitIdsCase> {};

TEST_P(ApplovinUnitIds, PutTheTrimmedFastIdFirst) {
    const UnitIdsCase& c = GetParam();
    ApplovinMediationServiceConfig config;
    // Only the Android fields are set, so the getters have to pick them here.
    config._androidBannerAdUnitID = config._androidInterstitialAdUnitID = config._androidRewardedVideoAdUnitID =
        c.defaultId;
    config.androidFastBannerAdUnitId = config._androidFastInterstitialAdUnitId =
        config._androidFastRewardedVideoAdUnitId = c.fastId;
    config._enableAndroidExtraBannerFeatures = config._enableAndroidExtraInterstitialFeatures =
        config._enableAndroidExtraRewardedVideoFeatures = c.features;
    EXPECT_EQ(config.BannerAdUnitIds(), c.banner);
    EXPECT_EQ(config.InterstitialAdUnitIds(), c.fullScreen);
    EXPECT_EQ(config.RewardedVideoAdUnitIds(), c.fullScreen);
}

// A blank fast id counts as none. With " def" and " fast " the fast id is trimmed in both lists,
// but the default is trimmed only for banners: full-screen formats keep its leading space. Equal
// ids collapse to one entry for banners and stay as two for full-screen formats, and with the
// features off the fast id is left out.
const UnitIdsCase kUnitIdsCases[] = {
    {"NoFastId", "def", "", true, {"def"}, {"def"}},
    {"BlankFastId", "def", "  \t", true, {"def"}, {"def"}},
    {"FastIdTrimmedInFront", " def", " fast ", true, {"fast", "def"}, {"fast", " def"}},
    {"FeaturesOff", "def", "fast", false, {"def"}, {"def"}},
    {"EqualIdsBannerOnceFullScreenTwice", "same", "same", true, {"same"}, {"same", "same"}},
};
INSTANTIATE_TEST_SUITE_P(Applovin, ApplovinUnitIds, testing::ValuesIn(kUnitIdsCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(ApplovinConfigTest, ShippedAssetBindsItsRemoteKeysAndRemoteConfigurationMapsEach) {
    auto shipped = Engine::Resources::LoadConfig<ApplovinMediationServiceConfig>();
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(shipped->ApplicationID().empty());
    // A set, so the count below is of distinct keys: two fields bound to one key would make it
    // fall short. A new remote field with its own key needs the number raised and an entry in
    // settingProviderMap.
    std::set<std::string> keys;
    for (const auto& field : RemoteFields::List(RemoteConfigRef::Of(shipped))) {
        EXPECT_FALSE(field.Setting.UseAsDefault) << field.Name;
        EXPECT_EQ(field.Setting.Parser, Engine::RemoteParser::None) << field.Name;
        keys.insert(field.Setting.Key);
    }
    EXPECT_EQ(keys.size(), 28u);
    EXPECT_TRUE(keys.count("applovinAmazonAdapterEnabled"));
    EXPECT_TRUE(keys.count("adaptiveBannerEnabled"));
    EXPECT_TRUE(keys.count("iosRewardedVideoForceSwitchInterval"));
    std::ifstream in(TestSupport::SourcePath("assets/Resources/Config/SolvaneConfig.json"));
    const auto solvane = nlohmann::json::parse(in);
    for (const auto& key : keys) EXPECT_TRUE(solvane["settingProviderMap"].contains(key)) << key;
}

}  // namespace
