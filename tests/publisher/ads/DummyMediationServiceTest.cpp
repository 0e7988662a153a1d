/*
 * Exercises the simulated mediation service directly, without the module's facades, so the ads'
 * own timing and event order are visible. Each ad is taken from the single service instance,
 * watched, and driven by Load, Show, Hide or Destroy. A load waits in a routine for its configured
 * delay, which Advance lets pass in frames of 0.1 seconds, while a show, hide or destroy raises
 * its events before the call returns. The switches in the settings decide which way an operation
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "publisher/framework/RoutineManager.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace AdsTesting {
namespace {

using OrvendellGames::Tinkwell::Managers::RoutineManager;

class DummyServiceTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Points at the registered service's own settings, so a test can change them through it
        // before the operation concerned.
        settings = &UseDummy();
    }
    static DummyMediationService& Service() { return DummyMediationService::Instance(); }
    // Records the ad's events in one list, so that their order can be compared. Full-screen ads
    // end in Closed or FailedToShow and banners in Hidden or Destroyed; the branch is chosen at
    // compile time because neither kind need have the other's events.
    template <class Ad>
    void Watch(Ad& ad) {
        ad.Loaded.Add([this] { seen.push_back("Loaded"); });
        ad.FailedToLoad.Add([this] { seen.push_back("FailedToLoad"); });
        ad.LoadedStatusChanged.Add([this] { seen.push_back("LoadedStatusChanged"); });
        ad.Shown.Add([this](Z::AdDTO::Ptr record) { seen.push_back(record ? "Shown(record)" : "Shown"); });
        if constexpr (std::is_base_of_v<Z::IAdFullScreen, Ad>) {
            ad.FailedToShow.Add([this] { seen.push_back("FailedToShow"); });
            ad.Closed.Add([this](bool watched) { seen.push_back(watched ? "Closed(true)" : "Closed(false)"); });
        } else {
            ad.Hidden.Add([this] { seen.push_back("Hidden"); });
            ad.Destroyed.Add([this] { seen.push_back("Destroyed"); });
        }
    }

    Z::DummyMediationServiceConfig* settings = nullptr;
    std::vector<std::string> seen;
};

// Looks at the ad on both sides of the 3 seconds: not loaded after 2.8, loaded after 3.2. A show
// uses the ad up, so by the time the call returns it has been shown and closed and needs a new
// load, which the last LoadedStatusChanged announces.
TEST_F(DummyServiceTest, DefaultsLoadAfterThreeSecondsAndShowAtOnce) {
    auto ad = Service().Interstitial();
    Watch(*ad);
    ad->Load();
    EXPECT_TRUE(ad->IsLoading());
    Advance(2.8);
    EXPECT_FALSE(ad->IsLoaded());
    Advance(0.4);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_FALSE(ad->IsLoading());
    ad->Show("tag");
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_EQ(seen, (std::vector<std::string>{"Loaded", "LoadedStatusChanged", "Shown", "Closed(true)",
                                              "LoadedStatusChanged"}));
    EXPECT_EQ(Said("Zelvar-Dummy"), (std::vector<std::string>{"Dummy Interstitial Loaded", "Dummy Interstitial Shown",
                                                              "Dummy Interstitial Closed"}));
}

TEST_F(DummyServiceTest, NegativeDelayCountsAsNone) {
    settings->LoadRewardedVideoDelay = -5;
    auto ad = Service().RewardedVideo();
    ad->Load();
    // Even without a delay the load is not finished inside Load itself in this test; it is given
    // one frame.
    Step();
    EXPECT_TRUE(ad->IsLoaded());
}

// The second call comes at 1 second, during the wait, and the third at 3.2, when the ad is loaded.
// The last 3.2 seconds give an unwanted load time to answer, yet Loaded is seen once.
TEST_F(DummyServiceTest, SecondLoadOfAFullScreenAdDoesNothing) {
    auto ad = Service().AppOpen();
    Watch(*ad);
    ad->Load();
    Advance(1);
    ad->Load();
    Advance(2.2);
    ad->Load();
    Advance(3.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Loaded", "LoadedStatusChanged"}));
    EXPECT_EQ(Said("Zelvar-Dummy"), (std::vector<std::string>{"Dummy App Open Loaded"}));
}

// A restarted banner load counts from the restart, and the first wait no longer answers.
TEST_F(DummyServiceTest, BannerLoadRestartsAndOnlyTheLatestWaitAnswers) {
    auto ad = Service().Banner();
    Watch(*ad);
    ad->Load();
    // The first wait would end at 3 seconds and the restarted one at 2 + 3 = 5. At 3.5 nothing may
    // have loaded; at 5.2 the ad is there. The status event comes once for each Load call and once
    // more after Loaded.
    Advance(2);
    ad->Load();
    Advance(1.5);
    EXPECT_FALSE(ad->IsLoaded());
    Advance(1.7);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(seen, (std::vector<std::string>{"LoadedStatusChanged", "LoadedStatusChanged", "Loaded",
                                              "LoadedStatusChanged"}));
}

TEST_F(DummyServiceTest, PendingLoadEndsWithTheRoutineHost) {
    auto ad = Service().RewardedVideo();
    Watch(*ad);
    ad->Load();
    // The wait lives on this object, so destroying it drops the load silently, with neither Loaded
    // nor FailedToLoad.
    Engine::Destroy(RoutineManager::Instance()->gameObject());
    Advance(5);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(DummyServiceTest, OfflineLoadFailsAtOnce) {
    Reach(Engine::NetworkReachability::NotReachable);
    auto rewarded = Service().RewardedVideo();
    auto banner = Service().Banner();
    Watch(*rewarded);
    rewarded->Load();
    EXPECT_EQ(seen, (std::vector<std::string>{"FailedToLoad"}));
    seen.clear();
    Watch(*banner);
    // A banner reports its status change at the start and again at the end of the load, even
    // though both fall within this one call.
    banner->Load();
    EXPECT_EQ(seen, (std::vector<std::string>{"LoadedStatusChanged", "LoadedStatusChanged", "FailedToLoad"}));
    EXPECT_FALSE(rewarded->IsLoading() || banner->IsLoading());
}

// A load that is set to fail still takes its 3 seconds. The withheld reward is not an error: the
// video closes with false, and the error log holds the interstitial's two lines alone.
TEST_F(DummyServiceTest, SwitchesOffFailWithTheirErrorLines) {
    settings->LoadInterstitialSuccessfully = false;
    settings->ShowInterstitialSuccessfully = false;
    settings->GiveRewardAfterRewardedVideo = false;
    auto inter = Service().Interstitial();
    Watch(*inter);
    inter->Load();
    Advance(3.2);
    inter->Show(std::nullopt);
    Service().RewardedVideo()->Closed.Add([this](bool watched) { seen.push_back(watched ? "rewarded" : "not rewarded"); });
    Service().RewardedVideo()->Show(std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"FailedToLoad", "FailedToShow", "LoadedStatusChanged", "not rewarded"}));
    std::vector<std::string> errors;
    for (const auto& e : Entries("Zelvar-Dummy"))
        if (e.Type == Engine::LogType::Error) errors.push_back(e.Message.substr(0, e.Message.find('\n')));
    EXPECT_EQ(errors, (std::vector<std::string>{"Dummy Interstitial Load Failed",
                                                "Dummy Interstitial is failed to be shown"}));
}

TEST_F(DummyServiceTest, ShowWithoutALoadStillShowsAndCloses) {
    auto ad = Service().Interstitial();
    Watch(*ad);
    ad->Show(std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Closed(true)", "LoadedStatusChanged"}));
}

TEST_F(DummyServiceTest, BannerShowsHidesAndIsDestroyed) {
    auto ad = Service().Mrec();
    Watch(*ad);
    // Nothing is showing yet, so this raises no event and logs no line.
    ad->Hide();
    EXPECT_TRUE(seen.empty());
    ad->Show(std::nullopt);
    EXPECT_TRUE(ad->IsShowing());
    ad->Hide();
    ad->Destroy();
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Hidden", "Destroyed"}));
    EXPECT_EQ(Said("Zelvar-Dummy"),
              (std::vector<std::string>{"Dummy Mrec is shown", "Dummy Mrec is hidden", "Dummy Mrec is destroyed"}));
}

TEST_F(DummyServiceTest, ServiceReportsItsSwitchAndVersion) {
    EXPECT_EQ(Service().SDKVersion(), "1.0.0");
    EXPECT_EQ(Service().ServiceConfig().RewardedVideoID(), "dummy-rewarded-video");
    Service().OpenDebugMenu();
    settings->InitializeSuccessfully = false;
    // A failed start is reported through State with an unknown reason, and the ads remain enabled
    // all the same.
    Service().Initialize();
    EXPECT_EQ(Service().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Service().FailureReason(), FailureReason::Unknown);
    EXPECT_TRUE(Service().RewardedVideo()->Enabled());
    EXPECT_EQ(Service().RewardedVideo()->Data(), nullptr);
}

// Optional formats are found by casting the service to the handler interface. The cast gives null
// for a service that does not implement it, as with the plain fake.
TEST_F(DummyServiceTest, OffersAppOpenAndMediumRectangle) {
    std::shared_ptr<Z::IMediationService<>> service = Zelvar::Service();
    ASSERT_TRUE(service);
    EXPECT_NE(std::dynamic_pointer_cast<Z::IAppOpenAdHandler>(service), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Z::IMrecAdHandler>(service), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Z::IAppOpenAdHandler>(std::shared_ptr<Z::IMediationService<>>(
                  std::make_shared<FakeMediationService>())),
              nullptr);
}

}  // namespace
}  // namespace AdsTesting
