/*
 * Exercises the ads module's start, its saved values and its reaction to the network and to closed
 * ads. A start waits for the remote configuration, then for the inventory, then for the registered
 * mediation service, and ends as initialized or failed with a reason. The facades for the ad
 * formats refuse work until the service is ready. The module is a singleton with static accessors,
 * so the tests drive it through the fixture's start helpers and the fake service's answers.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "platform/os/AdvertisingId.h"
#include "publisher/framework/DateTimeUtility.h"
#include "publisher/framework/GlobalEventsManager.h"
#include "publisher/framework/Hollin.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace AdsTesting {
namespace {

using OrvendellGames::HollinModule::Hollin;
using OrvendellGames::Tinkwell::Managers::GlobalEventsManager;
using OrvendellGames::Tinkwell::Utilities::DateTimeUtility;

class ZelvarTest : public AdsFixture {};

TEST_F(ZelvarTest, WithoutAServiceTheStartFailsAndThenSaysSo) {
    std::vector<std::string> order;
    // Passes over calls with the init flag set, so order records real changes only. The exact
    // comparison at the end would also catch a failure that is reported twice.
    Zelvar::Instance().State().Subscribe([&](bool init, InitializationResult r) {
        if (!init && r == InitializationResult::FailedToInitialize) order.push_back("failed");
    });
    StartZelvar();
    EXPECT_EQ(Zelvar::Instance().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Zelvar::Instance().FailureReason(), FailureReason::NoService);
    EXPECT_TRUE(Logged("There isn't any zelvar service registered. Please import a zelvar service"));
    // After a failed start a load request is declined with a log line and does not throw or queue
    // anything visible here.
    Rewarded().Load();
    EXPECT_TRUE(Logged("Rewarded Video is disabled"));
    EXPECT_EQ(order, (std::vector<std::string>{"failed"}));
}

TEST_F(ZelvarTest, LoadHookRegistersTheConfigurationAndLeavesTheStartToTheSequencer) {
    UseFake();
    Zelvar::Inject();
    const auto& lists = Solvane::Config()->ConfigLists;
    EXPECT_NE(std::find(lists.begin(), lists.end(), "ZelvarConfig"), lists.end());
    EXPECT_FALSE(Logged("Auto Initializing"));  // the shipped configuration leaves the start to the sequencer
    // The load hook alone leaves the state untouched; it moves to Initializing only with the
    // explicit call below.
    EXPECT_EQ(Zelvar::Instance().State().Value(), InitializationResult::NotInitialized);
    Zelvar::Instance().Initialize();
    EXPECT_EQ(Zelvar::Instance().State().Value(), InitializationResult::Initializing);
}

TEST_F(ZelvarTest, TheFirstRegisteredServiceStays) {
    auto first = UseFake();
    DummyMediationService::Inject();
    // Neither a second service nor a null one may replace the first.
    Zelvar::RegisterService(nullptr);
    EXPECT_EQ(Zelvar::Service(), first);
    // Both messages name the fake, so the log gives the service that is kept and not the one that
    // was offered.
    EXPECT_EQ(Said("Zelvar"), (std::vector<std::string>{"Registering Service: FakeMediationService",
                                                        "Registering Service: FakeMediationService"}));
}

TEST_F(ZelvarTest, ReadyOnlyAfterRemoteConfigurationTheInventoryAndTheService) {
    auto fake = UseFake();
    Zelvar::Instance().Initialize();
    EXPECT_TRUE(Logged("Solvane is required for Zelvar. Will continue after Solvane initialization"));
    StartRemoteConfiguration();  // fails (no provider), which lets the start go on
    EXPECT_TRUE(Logged("Drumlet is required for Zelvar. Will continue after Drumlet initialization"));
    // The service must not be started while the inventory is still awaited; the count becomes 1
    // only after StartInventory.
    EXPECT_EQ(fake->initializeCalls, 0);
    StartInventory();
    ASSERT_TRUE(Drumlet::Instance().Ready());
    EXPECT_EQ(fake->initializeCalls, 1);
    // Having called the service is not enough: the state stays Initializing until the service
    // answers.
    EXPECT_EQ(Zelvar::Instance().State().Value(), InitializationResult::Initializing);
    fake->Answer(InitializationResult::Initialized);
    EXPECT_TRUE(Zelvar::Instance().Ready());
    EXPECT_TRUE(Logged("NoAds Status: True"));
    EXPECT_TRUE(Zelvar::NoAds());
    // No-ads on: the banner is disabled, the rewarded video is not and loads itself.
    EXPECT_FALSE(Zelvar::Banner().Enabled());
    EXPECT_TRUE(Rewarded().Enabled());
    EXPECT_EQ(fake->rewarded->loads, 1);
    EXPECT_EQ(fake->banner->loads, 0);
}

TEST_F(ZelvarTest, ServiceAnswerFromItsOwnThreadIsHandledOnTheMainThread) {
    auto fake = UseFake();
    StartZelvar();
    bool readyOnMain = false;
    Zelvar::Instance().State().Subscribe([&](bool init, InitializationResult r) {
        // Notes the thread inside the notification itself, since checking after the wait would
        // only tell which thread the test runs on.
        if (!init && r == InitializationResult::Initialized) readyOnMain = Engine::MainThreadQueue::IsMainThread();
    });
    fake->AnswerFromWorker(InitializationResult::Initialized);
    EXPECT_FALSE(Zelvar::Instance().Ready());  // queued, not run on the worker
    // The queued answer is handled when frames run, so the test has to pump them until the module
    // is ready.
    ASSERT_TRUE(FramesUntil([] { return Zelvar::Instance().Ready(); }));
    EXPECT_TRUE(readyOnMain);
    EXPECT_EQ(fake->rewarded->loads, 1);
}

TEST_F(ZelvarTest, OfflineStartRunsAgainWhenTheNetworkReturns) {
    auto fake = UseFake();
    Reach(Engine::NetworkReachability::NotReachable);
    StartZelvar();
    EXPECT_EQ(Zelvar::Instance().FailureReason(), FailureReason::NoInternet);
    // Without a network the start fails before it reaches the service, so the call counted after
    // reconnecting is the first one.
    EXPECT_EQ(fake->initializeCalls, 0);
    Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(FramesUntil([&] { return fake->initializeCalls == 1; }));
    fake->Answer(InitializationResult::Initialized);
    EXPECT_TRUE(Zelvar::Instance().Ready());
    // Marks a start that succeeded only after an earlier failure; the rewarded video still loads
    // itself as in a normal start.
    EXPECT_TRUE(Zelvar::Instance().LateInitialized());
    EXPECT_EQ(fake->rewarded->loads, 1);
}

TEST_F(ZelvarTest, FailedServiceLeavesTheFacadesDisabled) {
    UseDummy().InitializeSuccessfully = false;
    StartZelvar();
    EXPECT_EQ(Zelvar::Instance().State().Value(), InitializationResult::FailedToInitialize);
    // ThirdParty sets a service that answered with failure apart from NoService and NoInternet,
    // where no service was asked.
    EXPECT_EQ(Zelvar::Instance().FailureReason(), FailureReason::ThirdParty);
    EXPECT_TRUE(Logged("DummyMediationService Service initialization failed."));
    EXPECT_FALSE(Rewarded().Enabled());
    Rewarded().Load();
    EXPECT_TRUE(Logged("Rewarded Video is disabled"));
}

TEST_F(ZelvarTest, TesterDeviceMatchesExactly) {
    Config().TestDeviceIds = {"ABC-123"};
    // Differs from the listed ID only in case, which is enough not to match.
    Platform::Os::AdvertisingId::Instance().SetId("abc-123");
    UseFake();
    StartZelvar();
    Advance(0.5);
    EXPECT_FALSE(Zelvar::IsTesterDevice());
    EXPECT_TRUE(Logged("Ad ID isn't in the testers list."));
}

TEST_F(ZelvarTest, ListedAdvertisingIdMakesATesterReadableFromAnyThread) {
    Config().TestDeviceIds = {"ABC-123"};
    Platform::Os::AdvertisingId::Instance().SetId("ABC-123");
    UseFake();
    StartZelvar();
    Advance(0.5);
    bool fromWorker = false;
    // The join completes before fromWorker is read, so the plain bool needs no lock.
    std::thread([&] { fromWorker = Zelvar::IsTesterDevice(); }).join();
    EXPECT_TRUE(fromWorker);
    EXPECT_TRUE(Logged("Ad ID is in the testers list."));
}

TEST_F(ZelvarTest, MissingAdvertisingIdIsInvalid) {
    // No advertising ID is set here, which has a message of its own and is not reported as missing
    // from the testers list.
    UseFake();
    StartZelvar();
    Advance(0.5);
    EXPECT_FALSE(Zelvar::IsTesterDevice());
    EXPECT_TRUE(Logged("Ad ID is invalid."));
}

// The store reaches the settings store only at the global save signal.
TEST_F(ZelvarTest, StoreIsSavedOnlyAtTheSaveSignal) {
    auto fake = UseFake();
    StartZelvar();
    fake->Answer(InitializationResult::Initialized);
    EXPECT_TRUE(Zelvar::FirstSession());
    Zelvar::RewardedImpressionCount(3);
    Zelvar::CumulativeRevenue(0.25);
    // Fetches the stored preferences anew at each check, so the test sees what was written and not
    // the module's values in memory.
    auto persisted = [] { return Hollin::Prefs(Zelvar::kStoreId); };
    EXPECT_FALSE(persisted()->Has(Zelvar::kRewardedImpressionCountKey));
    GlobalEventsManager::Save.Raise();
    auto saved = persisted();
    // The fallbacks 0, 0.0 and true all differ from the expected 3, 0.25 and false, so a key that
    // was never written fails the check.
    EXPECT_EQ(saved->Get<int32_t>(Zelvar::kRewardedImpressionCountKey, 0), 3);
    EXPECT_DOUBLE_EQ(saved->Get<double>(Zelvar::kCumulativeRevenueKey, 0.0), 0.25);
    // The stored flag is already false while this session still counts as the first, so the next
    // start will not.
    EXPECT_FALSE(saved->Get<bool>(Zelvar::kFirstSessionKey, true));
    Zelvar::RewardedImpressionCount(4);
    // The new value 4 stays in memory until another save signal; the store still holds 3.
    EXPECT_EQ(persisted()->Get<int32_t>(Zelvar::kRewardedImpressionCountKey, 0), 3);
}

TEST_F(ZelvarTest, SaveSignalBeforeTheServiceIsReadyWritesNothing) {
    auto fake = UseFake();
    StartZelvar();
    // The service has not answered yet, so this value exists in memory only and the signal must
    // not write it.
    Zelvar::RewardedImpressionCount(2);
    GlobalEventsManager::Save.Raise();
    EXPECT_FALSE(Hollin::Prefs(Zelvar::kStoreId)->Has(Zelvar::kRewardedImpressionCountKey));
}

// One reconnect: the state before the network drops and the loads expected once it is back. The
// last field has a default, so only the case that needs it names it.
struct ReconnectCase {
    const char* name;
    bool noAds;
    bool serviceReady;
    bool rewardedLoaded;
    int bannerLoads;    // after reconnecting, beyond the start's
    int rewardedLoads;  // the same
    bool rewardedShowing = false;
};
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.name; }

class ZelvarReconnectTest : public AdsFixture, public ::testing::WithParamInterface<ReconnectCase> {};

TEST_P(ZelvarReconnectTest, ReloadsWhatTheSwitchAllows) {
    const ReconnectCase& c = GetParam();
    Zelvar::NoAdsOnReady(c.noAds);
    // With automatic loading off the start adds no loads, so every load counted below comes from
    // reconnecting.
    Config().AutoLoadBannerAfterInit = false;
    Config().AutoLoadRewardedVideoAfterInit = false;
    auto fake = UseFake();
    StartZelvar();
    // Without the answer the module stays unready, and reconnecting must then load nothing.
    if (c.serviceReady) fake->Answer(InitializationResult::Initialized);
    fake->rewarded->loaded = c.rewardedLoaded;
    fake->rewarded->showing = c.rewardedShowing;
    // Goes offline first, because the reload is tied to the change from unreachable to reachable.
    Reach(Engine::NetworkReachability::NotReachable);
    Reach(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(fake->banner->loads, c.bannerLoads);
    EXPECT_EQ(fake->rewarded->loads, c.rewardedLoads);
    EXPECT_TRUE(Logged("Game is OFFLINE"));
    EXPECT_TRUE(Logged("Game is ONLINE"));
}

// With no-ads on only the rewarded video reloads, and only if it is neither loaded nor showing.
// With the switch off the banner loads as well, giving 1 and 1.
INSTANTIATE_TEST_SUITE_P(Cases, ZelvarReconnectTest,
                         ::testing::Values(ReconnectCase{"NoAdsReloadsOnlyRewarded", true, true, false, 0, 1},
                                           ReconnectCase{"NoAdsLoadedRewardedStays", true, true, true, 0, 0},
                                           ReconnectCase{"NoAdsShowingRewardedStays", true, true, false, 0, 0, true},
                                           ReconnectCase{"AdsOffReloadsBannerToo", false, true, false, 1, 1},
                                           ReconnectCase{"BeforeServiceReadyNothing", false, false, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZelvarTest, RewardedCloseKeepsInterstitialsAwayWithoutShorteningALongerWait) {
    // Set before the start, since the module goes by the cap it finds when it becomes ready.
    Config().RewardedVideoInterstitialCap = 30;
    auto fake = UseFake();
    StartZelvar();
    fake->Answer(InitializationResult::Initialized);
    const auto later = DateTimeUtility::UtcNow().AddSeconds(60);
    Zelvar::InterstitialAdNextShowTime(later);
    // The close would allow interstitials in 30 seconds, but the time already set is 60 seconds
    // away and the later one wins.
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(Zelvar::InterstitialAdNextShowTime(), later);

    Zelvar::InterstitialAdNextShowTime(DateTimeUtility::UtcNow().AddSeconds(-10));
    fake->rewarded->Closed.Raise(false);
    // The old time lies 10 seconds in the past, so the close moves it to 30 seconds from now, even
    // though this close carries false. The tolerance of one second absorbs time passing between
    // the two clock reads.
    const double ahead = (Zelvar::InterstitialAdNextShowTime() - DateTimeUtility::UtcNow()).TotalSeconds();
    EXPECT_NEAR(ahead, 30, 1);
}

TEST_F(ZelvarTest, CapOfZeroAtReadyNeverPushesInterstitials) {
    auto fake = UseFake();
    StartZelvar();
    fake->Answer(InitializationResult::Initialized);
    // Changed only after the module is ready, so the close below must leave the next show time
    // exactly as it was.
    Config().RewardedVideoInterstitialCap = 30;
    const auto before = DateTimeUtility::UtcNow().AddSeconds(-5);
    Zelvar::InterstitialAdNextShowTime(before);
    fake->rewarded->Closed.Raise(true);
    EXPECT_EQ(Zelvar::InterstitialAdNextShowTime(), before);
}

TEST_F(ZelvarTest, SetNoAdsActiveIsIgnored) {
    auto fake = UseFake();
    StartZelvar();
    fake->Answer(InitializationResult::Initialized);
    // The switch is already on after this start, and the call must leave it on.
    Zelvar::SetNoAdsActive();
    EXPECT_TRUE(Zelvar::NoAds());
}

}  // namespace
}  // namespace AdsTesting
