/*
 * Checks where RemoteConfigManager gets its values and how the game's asset is tied to the remote
 * configuration module. Most values are copied from the RemoteConfigAdmost asset during
 * Initialize, while level orders and cross-promotion lists are read straight from the remote
 * client under keys that end in an index from the asset. Because the copy happens once, remote
 * values have to be in place before the manager is initialized. The last two tests use the shipped
 * assets to check registration and key providers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LoadHooks.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/Scripts/Data/RemoteConfigAdmost.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"
#include "publisher/remoteconfig/RemoteFields.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/remoteconfig/SolvaneConfig.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;

class RemoteValuesTest : public GameTesting::GameFixture {
protected:
    // A manager over an asset of its own, copying at once.
    RemoteConfigManager* Copy(const Data::RemoteConfigAdmost& asset) {
        auto* manager = Engine::GameObject::Create("Remote")->AddComponent<RemoteConfigManager>();
        // The asset must be in place before Initialize, which copies from it. The manager gets its
        // own duplicate, so a test that wants to change the asset later has to go through this
        // pointer.
        manager->_remoteConfigAdmost = std::make_shared<Data::RemoteConfigAdmost>(asset);
        manager->Initialize(nullptr);
        return manager;
    }
    // The client's values, as the start-up chain leaves them (the client answers on the next frame).
    void Remote(Platform::Sdk::RemoteValueMap values) {
        // Puts the values in as client defaults, so no fetch is involved.
        Platform::Sdk::FirebaseRemoteConfig::Instance().SetDefaults(std::move(values), nullptr, nullptr);
        Step(kFrame);
    }
};

// The directly read level-order key: by the index the asset gives, present or absent.
struct DirectKeyCase {
    std::string name;
    // A floating-point number that becomes the end of the key: 2 gives LevelOrder_2 and 1.5 gives
    // LevelOrder_1.5.
    double index;
    Platform::Sdk::RemoteValueMap remote;
    std::string levelOrder;
    // Names the chosen key, whether or not the client has a value for it. The text and the key are
    // joined without a space.
    std::string logLine;
};
void PrintTo(const DirectKeyCase& c, std::ostream* os) { *os << c.name; }

class DirectKeyTest : public RemoteValuesTest, public ::testing::WithParamInterface<DirectKeyCase> {};

// With index 2 and a client that holds only LevelOrder_1, the lookup of LevelOrder_2 finds nothing
// and the asset's text is used. An empty remote value leads to the same fallback.
TEST_P(DirectKeyTest, TheIndexedKeysTextWinsOverTheAssetsWhenItHasOne) {
    const DirectKeyCase& c = GetParam();
    Remote(c.remote);
    Data::RemoteConfigAdmost asset;
    asset.LevelOrderJsonIndex = c.index;
    asset.LevelOrderJson = "asset order";
    RemoteConfigManager* manager = Copy(asset);
    EXPECT_EQ(manager->LevelOrderJson, c.levelOrder);
    EXPECT_TRUE(Engine::Log::Contains(c.logLine)) << c.logLine;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DirectKeyTest,
    ::testing::Values(DirectKeyCase{"PresentKeyOfIndexTwo", 2, {{"LevelOrder_2", "remote order"}}, "remote order",
                                    "Selected Level OrderLevelOrder_2"},
                      DirectKeyCase{"AbsentKeyTakesTheAssetsText", 2, {{"LevelOrder_1", "other"}}, "asset order",
                                    "Selected Level OrderLevelOrder_2"},
                      DirectKeyCase{"AnEmptyValueCountsAsAbsent", 0, {{"LevelOrder_0", ""}}, "asset order",
                                    "Selected Level OrderLevelOrder_0"},
                      DirectKeyCase{"AFractionalIndexIsWrittenAsItIs", 1.5, {{"LevelOrder_1.5", "half"}}, "half",
                                    "Selected Level OrderLevelOrder_1.5"}),
    [](const auto& info) { return info.param.name; });

// The hard order's index is left at its default, which selects HardLevelOrder_0, and the result
// lands in BossLevelOrderJson ahead of the asset's text. Index 3 finds the video list; index 4 has
// no key, so that list stays unset.
TEST_F(RemoteValuesTest, TheHardOrderAndTheCrossPromotionListsReadTheirOwnKeys) {
    Remote({{"HardLevelOrder_0", "hard"}, {"crossPromoVideoLevels_3", "video"}});
    Data::RemoteConfigAdmost asset;
    asset.BossLevelOrderJson = "asset hard";
    asset.CrossPromoVideoLevelsIndex = 3;
    asset.CrossPromoHalfPageLevelsIndex = 4;
    RemoteConfigManager* manager = Copy(asset);
    EXPECT_EQ(manager->BossLevelOrderJson, "hard");
    // An unset list would compare as "unset" here and fail the check without an empty optional
    // being dereferenced.
    EXPECT_EQ(manager->CrossPromoRequestedLevels.value_or("unset"), "video");
    EXPECT_FALSE(manager->LevelsToRequestHalfPageCrossPromo) << "no asset text stands in for these lists";
}

TEST_F(RemoteValuesTest, TheCopiesTakeTheAssetsValuesAndStayAsTheyWere) {
    Data::RemoteConfigAdmost asset;
    asset.IsMaskEnabled = true;
    asset.HardLevelWithRewarded = true;
    asset.RateUsRequestedLevel = 7;
    asset.CapAfter50 = 4;
    RemoteConfigManager* manager = Copy(asset);
    // Changes the manager's own asset after the copy; the level request must still be 7 below.
    manager->_remoteConfigAdmost->RateUsRequestedLevel = 9;  // fetched later
    EXPECT_TRUE(manager->IsMaskEnabled);
    EXPECT_TRUE(manager->HardLevelWithRewarded);
    EXPECT_EQ(manager->RateUsPanelRequestedLevel, 7);
    EXPECT_EQ(manager->CapAfter50, 4);
}

TEST_F(RemoteValuesTest, TheDebugOptionsHaveTheValuesLoggedAsWarnings) {
    Remote({{"crossPromoVideoLevels_0", "[5,9]"}});
    Data::RemoteConfigAdmost asset;
    asset.RateUsRequestedLevel = 5;
    // The returned manager is not passed on: DebugOptions finds the values without being given a
    // manager.
    Copy(asset);
    DebugOptions options;
    options.LogRemoteValues();
    // The half-page list has no value, so its line is checked only up to the label. Matching looks
    // for contained text, so this would not notice a value after it.
    for (const char* line : {"CrossPromoRequestedLevelJson : [5,9]", "LevelsToRequestedPageCrossPromoJson : ",
                             "HardLevelWithRewarded: False", "RateUsRequestedLevel: 5"})
        EXPECT_TRUE(Engine::Log::Contains(line, Engine::LogType::Warning)) << line;
}

TEST_F(RemoteValuesTest, TheGamesLoadHookRegistersTheShippedAssetSoTheModuleAndTheGameHoldOne) {
    const auto hooks = Engine::LoadHooks::Registered();
    EXPECT_NE(std::find_if(hooks.begin(), hooks.end(),
                           [](const auto& h) { return h.Name == Data::RemoteConfigAdmost::kRegisterHook; }),
              hooks.end());
    // The check above only proves that the hook is registered; here its function is called
    // directly, so the effect can be checked without a full start.
    Data::RemoteConfigAdmost::RegisterRemote();
    auto shipped = Engine::Resources::LoadConfig<Data::RemoteConfigAdmost>();
    ASSERT_TRUE(shipped);
    auto config = OrvendellGames::SolvaneModule::Solvane::Config();
    ASSERT_TRUE(config);
    EXPECT_NE(std::find(config->ConfigLists.begin(), config->ConfigLists.end(), "RemoteConfigAdmost"),
              config->ConfigLists.end());
    auto* manager = Engine::GameObject::Create("Remote")->AddComponent<RemoteConfigManager>();
    // No asset is assigned this time, so the manager has to find the shipped one itself.
    manager->Initialize(nullptr);
    // Compares pointers, not contents. With a separate copy, values written by remote
    // configuration would never reach the manager.
    EXPECT_EQ(manager->_remoteConfigAdmost, shipped) << "the very instance remote configuration writes";
}

TEST_F(RemoteValuesTest, EveryRemoteKeyOfTheGamesValuesHasAProviderInTheShippedConfiguration) {
    auto solvane = Engine::Resources::LoadConfig<OrvendellGames::SolvaneModule::SolvaneConfig>();
    ASSERT_TRUE(solvane);
    // A default asset is enough, because only the names of its fields' settings are looked up.
    auto asset = std::make_shared<Data::RemoteConfigAdmost>();
    const auto fields = OrvendellGames::SolvaneModule::RemoteFields::List(OrvendellGames::SolvaneModule::RemoteConfigRef::Of(asset));
    // Adding or removing a remote field changes this number, and a new field also needs a provider
    // entry in the shipped configuration.
    EXPECT_EQ(fields.size(), 18u);
    for (const auto& field : fields) {
        const std::string* provider = solvane->settingProviderMap.Find(field.Setting.Key);
        // Stops at the first key without a provider, as the next line dereferences the pointer.
        ASSERT_TRUE(provider) << field.Setting.Key;
        EXPECT_TRUE(*provider == "AdmostRemoteConfigService" || *provider == "FirebaseRemoteConfigService") << *provider;
    }
}

}  // namespace
