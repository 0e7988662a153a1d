#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "publisher/ads-applovin/BusinessBannerAd.h"
#include "publisher/ads-applovin/BusinessInterstitialAd.h"
#include "publisher/ads-applovin/BusinessRewardedVideoAd.h"
#include "publisher/ads-applovin/MultipleBannerAd.h"
#include "publisher/framework/RoutineManager.h"
#include "tests/publisher/ads-applovin/ApplovinFixture.h"

using namespace ApplovinTesting;
using OrvendellGames::ZelvarModule::AdDTO;
using OrvendellGames::ZelvarModule::IAdPartialScreen;
using OrvendellGames::ZelvarModule::Services::Applovin::BusinessBannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::MultipleBannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::UnitBannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::BusinessInterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::BusinessRewardedVideoAd;
using Platform::Sdk::MaxViewFormat;

namespace {

class BannerStrategyTest : public ApplovinFixture {
protected:
    void SetUp() override {
        ApplovinFixture::SetUp();
        Max().SetAnswer("InitializeSdk", AnswerPlan::Inline());
        Max().InitializeSdk();
        auto& s = Service().Settings();
        s.AmazonAdapterEnabled = false;
        s._androidBannerAdUnitID = "default";
        s.androidFastBannerAdUnitId = " fast ";
        s._androidInterstitialAdUnitID = "inter";
    }
    // Time since the test began, in seconds of the simulated clock.
    void At(double seconds) {
        world->Advance(seconds - now);
        now = seconds;
    }
    static bool Visible(const std::string& unit) {
        auto view = Max().View(MaxViewFormat::Banner, unit);
        return view && view->Visible;
    }
    static void Revenue(const std::string& unit, double revenue) {
        Max().SetAnswer({"LoadBanner", unit}, AnswerPlan::Immediate().With({{"revenue", revenue}}));
    }
    static size_t Count(const std::string& line) {
        size_t n = 0;
        for (const auto& said : Said())
            if (said == line) ++n;
        return n;
    }
    // What the ads module's banner facade does: show the banner whenever it has loaded.
    static void ShowOnLoad(const std::shared_ptr<IAdPartialScreen>& ad, std::optional<std::string> tag = {}) {
        std::weak_ptr<IAdPartialScreen> weak = ad;
        ad->Loaded.Add([weak, tag] {
            auto self = weak.lock();
            if (self && !self->IsShowing()) self->Show(tag);
        });
    }

    double now = 0;
};

// Two loaded units, the default one earning more, the fast one shown at the start.
TEST_F(BannerStrategyTest, TheRotationSwitchesByRevenueAndGivesTheLongestUnshownATurn) {
    Revenue("fast", 0.004);
    Revenue("default", 0.006);
    auto fast = UnitBannerAd::New("fast");
    auto def = UnitBannerAd::New("default");
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"fast", " default", "fast"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{fast, def});
    ASSERT_EQ(multi->Banners().size(), 2u);
    EXPECT_EQ(multi->SelectedBanner(), fast);
    multi->Initialize();
    multi->Load();
    At(0.1);
    multi->Show(std::string("bottom"));
    EXPECT_TRUE(Visible("fast"));
    struct Step {
        double at;
        std::string shown;
    };
    for (const Step& step : {Step{4.9, "fast"}, Step{5.1, "default"}, Step{15.1, "default"}, Step{25.1, "fast"},
                             Step{35.1, "default"}}) {
        At(step.at);
        EXPECT_TRUE(Visible(step.shown)) << "at " << step.at << " s";
        EXPECT_FALSE(Visible(step.shown == "fast" ? "default" : "fast")) << "at " << step.at << " s";
        EXPECT_EQ(multi->SelectedBanner()->BannerUnitId, step.shown) << "at " << step.at << " s";
    }
    EXPECT_EQ(Max().View(MaxViewFormat::Banner, "default")->Placement, "bottom") << "the rotation shows with the tag";
    EXPECT_TRUE(Said("[MULTIBANNERAD] Start select banner routine with initial delay of 5 and poll interval of 10"));
}

TEST_F(BannerStrategyTest, TheRotationStartsOnceWaitsAFrameAtLeastAndEndsWithItsHost) {
    Service().Settings().bannerInitialPollDelay = -1;
    Service().Settings().bannerRevenuePollInterval = 0;
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"fast", "default"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{});
    multi->Initialize();
    multi->Initialize();
    EXPECT_EQ(Count("[MULTIBANNERAD] Start select banner routine with initial delay of -1 and poll interval of 0"), 1u);
    world->Advance(1.0 / 60.0 * 10.5);  // ten frames
    const size_t polls = Count("[MULTIBANNERAD] POLL!");
    EXPECT_GE(polls, 8u);
    EXPECT_LE(polls, 11u) << "one poll a frame, however small the interval";
    EXPECT_TRUE(multi->Rotating());
    // The shared host ends: so does the rotation.
    auto host = OrvendellGames::Tinkwell::Managers::RoutineManager::Instance();
    ASSERT_TRUE(host);
    Engine::Destroy(host->gameObject());
    world->Advance(0.1);
    EXPECT_FALSE(multi->Rotating());
}

TEST_F(BannerStrategyTest, TheRotationEndsWithItsObject) {
    Service().Settings().bannerInitialPollDelay = 0;
    Service().Settings().bannerRevenuePollInterval = 0.5;
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"default"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{});
    multi->Initialize();
    world->Advance(1.1);
    multi.reset();
    const size_t polls = Count("[MULTIBANNERAD] POLL!");
    EXPECT_GE(polls, 1u);
    world->Advance(2);
    EXPECT_EQ(Count("[MULTIBANNERAD] POLL!"), polls);
}

// The strategy with the service's other formats in place, so the hold can be seen.
class FastBannerTest : public BannerStrategyTest {
protected:
    void SetUp() override {
        BannerStrategyTest::SetUp();
        interstitial = BusinessInterstitialAd::Create();
        Service().Interstitial(interstitial);
        interstitial->Initialize();
        Max().SetAnswer("LoadInterstitial", AnswerPlan::Never());
    }
    void TearDown() override {
        Service().Interstitial(nullptr);
        BannerStrategyTest::TearDown();
    }
    std::shared_ptr<BusinessBannerAd> Strategy(std::optional<std::string> tag = {}) {
        auto strategy = BusinessBannerAd::Create();
        strategy->Initialize();
        ShowOnLoad(strategy, tag);
        return strategy;
    }
    // When the interstitial, asked for at the start, reached the client; negative: not by `until`.
    double InterstitialLoadedAt(double until) {
        interstitial->Load();
        while (Max().Calls().Count("LoadInterstitial") == 0 && now < until) At(now + 0.05);
        return Max().Calls().Count("LoadInterstitial") ? now : -1;
    }

    std::shared_ptr<BusinessInterstitialAd> interstitial;
};

struct FastCase {
    std::string name;
    AnswerPlan fastLoad;
    double releasedAt;
    bool timedOut;
};
void PrintTo(const FastCase& c, std::ostream* os) { *os << c.name; }

class FastBannerTimeline : public FastBannerTest, public testing::WithParamInterface<FastCase> {};

TEST_P(FastBannerTimeline, HoldsTheOtherFormatsUntilTheFastBannerShowsOrTimesOut) {
    const FastCase& c = GetParam();
    Max().SetAnswer({"LoadBanner", "fast"}, c.fastLoad);
    Revenue("default", 0.001);
    auto strategy = Strategy(std::string("bottom"));
    EXPECT_EQ(strategy->Current(), strategy->FastBanner());
    strategy->Load();
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 1u) << "the fast unit alone";
    EXPECT_NEAR(InterstitialLoadedAt(8), c.releasedAt, 0.1);
    EXPECT_EQ(Said("[BANNERBUSINESS] Fast banner timeout! Continue normally"), c.timedOut);
    // Then the rotation serves, over both units.
    EXPECT_EQ(strategy->Current(), strategy->MultiBanner());
    EXPECT_TRUE(strategy->MultiBanner()->Rotating());
    At(now + 0.2);
    EXPECT_TRUE(strategy->FastBanner()->IsLoading() || strategy->FastBanner()->IsLoaded());
    EXPECT_TRUE(strategy->DefaultBanner()->IsLoaded());
    At(12);
    EXPECT_EQ(Count("[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types"), 1u);
}

const FastCase kFastCases[] = {
    {"ShownWithinTheTimeOut", AnswerPlan::AfterDelay(1).With({{"revenue", 0.002}}), 1, false},
    {"NoFillTimesOut", AnswerPlan::Never(), 5, true},
};
INSTANTIATE_TEST_SUITE_P(Applovin, FastBannerTimeline, testing::ValuesIn(kFastCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FastBannerTest, TheShownFastBannerIsShownAgainThroughTheRotationWithTheStoredTag) {
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::AfterDelay(1).With({{"revenue", 0.002}}));
    auto strategy = Strategy(std::string("bottom"));
    std::vector<AdDTO::Ptr> shown;
    strategy->Shown.Add([&](AdDTO::Ptr record) { shown.push_back(record); });
    strategy->Load();
    At(1.5);
    EXPECT_EQ(strategy->Current(), strategy->MultiBanner());
    EXPECT_TRUE(Visible("fast"));
    ASSERT_EQ(shown.size(), 2u) << "the fast unit, then the rotation's show of it";
    EXPECT_EQ(shown[1], strategy->FastBanner()->Data());
    EXPECT_EQ(Max().Calls().Count("SetBannerPlacement"), 2u);
    EXPECT_EQ(Max().Calls().Last("SetBannerPlacement")->Arg("placement"), "bottom");
}

// A failed fast load retried by the ads module only loads again: the continuation runs once and
// the rotation starts once.
TEST_F(FastBannerTest, ARetriedFastLoadOnlyLoadsAgain) {
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::Failure("204"));
    auto strategy = Strategy();
    strategy->Load();
    At(0.5);
    ASSERT_FALSE(strategy->IsLoading());
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::AfterDelay(1).With({{"revenue", 0.002}}));
    strategy->Load();
    At(0.6);
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 2u);
    At(2);
    EXPECT_EQ(strategy->Current(), strategy->MultiBanner());
    EXPECT_EQ(Count("[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking loading of other "
                    "ad types"),
              1u);
    EXPECT_EQ(Count("[BANNERBUSINESS] Initialize multi banner"), 1u);
    EXPECT_EQ(Count("[MULTIBANNERAD] Start select banner routine with initial delay of 5 and poll interval of 10"), 1u);
    int shown = 0;
    strategy->Shown.Add([&](AdDTO::Ptr) { ++shown; });
    strategy->Hide();
    strategy->Show(std::nullopt);
    EXPECT_EQ(shown, 1) << "the forwarding is subscribed once";
}

TEST_F(FastBannerTest, WithoutRevenueOptimizationAtTheContinuationTheDefaultUnitTakesOver) {
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::AfterDelay(1));
    Max().SetAnswer({"LoadBanner", "default"}, AnswerPlan::AfterDelay(2));
    auto strategy = Strategy(std::string("bottom"));
    // A remote value switches the banner features off after the strategy was made.
    Service().Settings()._enableAndroidExtraBannerFeatures = false;
    std::vector<std::string> shown;
    strategy->Shown.Add([&](AdDTO::Ptr record) { shown.push_back(record ? record->Id : ""); });
    strategy->Load();
    At(1.5);
    EXPECT_EQ(strategy->Current(), strategy->FastBanner()) << "until the default unit has loaded";
    EXPECT_TRUE(Visible("fast"));
    At(3.6);
    EXPECT_EQ(strategy->Current(), strategy->DefaultBanner());
    EXPECT_FALSE(Max().View(MaxViewFormat::Banner, "fast")->Created) << "the fast unit is disposed";
    EXPECT_TRUE(Visible("default"));
    EXPECT_EQ(shown, (std::vector<std::string>{"fast", "default"}));
    EXPECT_FALSE(Max().View(MaxViewFormat::Banner, "default")->Placement) << "the default unit is shown with no tag";
}

TEST_F(FastBannerTest, WithoutAFastUnitTheDefaultServesAndNothingIsHeld) {
    Service().Settings().androidFastBannerAdUnitId = "  ";
    auto strategy = Strategy();
    EXPECT_EQ(strategy->Current(), strategy->DefaultBanner());
    strategy->Load();
    EXPECT_TRUE(Said("[BANNERBUSINESS] Load request made! Current banner is not fast banner"));
    EXPECT_NEAR(InterstitialLoadedAt(1), 0, 0.01);
    At(0.5);
    EXPECT_TRUE(Visible("default"));
}

TEST_F(FastBannerTest, DestroyReachesEveryUnitAndEndsTheForwarding) {
    Revenue("fast", 0.002);
    Revenue("default", 0.001);
    auto strategy = Strategy();
    int destroyed = 0;
    strategy->Destroyed.Add([&] { ++destroyed; });
    strategy->Load();
    At(0.5);
    ASSERT_EQ(strategy->Current(), strategy->MultiBanner());
    strategy->Destroy();
    EXPECT_EQ(destroyed, 4) << "the fast and default units, then each unit of the rotation again";
    EXPECT_TRUE(strategy->IsDestroyed());
    strategy->Load();
    At(1);
    EXPECT_EQ(destroyed, 4);
}

TEST_F(BannerStrategyTest, TheRotationJudgesItsSelectedUnitButHidesEveryUnit) {
    Revenue("fast", 0.004);
    Revenue("default", 0.006);
    auto fast = UnitBannerAd::New("fast");
    auto def = UnitBannerAd::New("default");
    Max().SetAnswer({"LoadBanner", "fast"}, AnswerPlan::Never());
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"fast", "default"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{fast, def});
    multi->Initialize();
    multi->Load();
    At(0.2);
    EXPECT_TRUE(def->IsLoaded());
    EXPECT_FALSE(multi->IsLoaded()) << "only the selected unit counts";
    def->Show(std::nullopt);
    EXPECT_FALSE(multi->IsShowing());
    multi->Hide();
    EXPECT_FALSE(def->IsShowing()) << "every showing unit is hidden";
}

// The hold of the strategy and of the rotation: three loads while held make one load of each unit.
TEST_F(BannerStrategyTest, ThreeLoadsDuringAHoldMakeOne) {
    Service().Settings().androidFastBannerAdUnitId = "";
    Max().SetAnswer("LoadBanner", AnswerPlan::Never());
    auto strategy = BusinessBannerAd::Create();
    strategy->Initialize();
    auto multi = std::make_shared<MultipleBannerAd>(std::vector<std::string>{"one", "two"},
                                                    std::vector<std::shared_ptr<UnitBannerAd>>{});
    multi->Initialize();
    for (std::shared_ptr<IAdPartialScreen> ad : {std::shared_ptr<IAdPartialScreen>(strategy),
                                                 std::shared_ptr<IAdPartialScreen>(multi)}) {
        Max().Calls().Clear();
        auto& hold = dynamic_cast<OrvendellGames::ZelvarModule::Services::Applovin::IApplovinAd&>(*ad);
        hold.BlockLoad();
        for (int i = 0; i < 3; ++i) ad->Load();
        EXPECT_EQ(Max().Calls().Count("CreateBanner"), 0u);
        hold.UnblockLoad();
        hold.UnblockLoad();
        EXPECT_EQ(Max().Calls().Count("CreateBanner"), ad == strategy ? 1u : 2u);
    }
}

TEST_F(FastBannerTest, EqualFastAndDefaultIdsMakeOneUnitThatStaysWithoutTheRotation) {
    Service().Settings().androidFastBannerAdUnitId = "default";
    Max().SetAnswer({"LoadBanner", "default"}, AnswerPlan::AfterDelay(1));
    auto strategy = Strategy();
    EXPECT_EQ(strategy->FastBanner(), strategy->DefaultBanner());
    EXPECT_EQ(strategy->MultiBanner()->Banners().size(), 1u);
    Service().Settings()._enableAndroidExtraBannerFeatures = false;
    strategy->Load();
    EXPECT_NEAR(InterstitialLoadedAt(3), 1, 0.1);
    At(4);
    EXPECT_EQ(strategy->Current(), strategy->FastBanner());
    EXPECT_TRUE(Visible("default"));
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 1u);
}

}  // namespace

