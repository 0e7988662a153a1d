/*
 * Drives banner and medium rectangle ads against a scripted ad client and checks layout, event
 * order, revenue records and bidding. A test scripts the answers of Max() or Amazon() first, then
 * calls Initialize and Load on an ad, lets simulated time pass, and reads the resulting view or
 * the recorded calls. Tables that cover several ad classes hold the ad as an IAdPartialScreen, so
 * one test body serves them all. The unit ids come from service settings shared by all ads, and
 * the screen area is static state that has to be reset between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "publisher/ads-applovin/BannerAd.h"
#include "publisher/ads-applovin/MrecAd.h"
#include "publisher/ads-applovin/UnitBannerAd.h"
#include "tests/publisher/ads-applovin/ApplovinFixture.h"

using namespace ApplovinTesting;
using OrvendellGames::ZelvarModule::AdDTO;
using OrvendellGames::ZelvarModule::AdRevenueDTO;
using OrvendellGames::ZelvarModule::IAdPartialScreen;
using OrvendellGames::ZelvarModule::Services::Applovin::BannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::BannerPosition;
using OrvendellGames::ZelvarModule::Services::Applovin::IApplovinAd;
using OrvendellGames::ZelvarModule::Services::Applovin::MrecAd;
using OrvendellGames::ZelvarModule::Services::Applovin::UnitBannerAd;
using Platform::Sdk::MaxViewFormat;

namespace {

// Prepares an initialized client and two known unit ids. Bidding is off here, so a load goes
// straight to the client unless a test turns the Amazon adapter on.
class BannerTest : public ApplovinFixture {
protected:
    void SetUp() override {
        ApplovinFixture::SetUp();
        Max().SetAnswer("InitializeSdk", AnswerPlan::Inline());
        Max().InitializeSdk();
        Settings().AmazonAdapterEnabled = false;
        Settings()._androidBannerAdUnitID = "banner";
        Settings()._androidMrecAdUnitID = "mrec";
    }
    void TearDown() override {
        // Tests write the static safe area directly. Without this reset a width from one test
        // would shift the layout in the next.
        Engine::Screen::Reset();
        ApplovinFixture::TearDown();
    }
    static ApplovinMediationServiceConfig& Settings() { return Service().Settings(); }
    // Returns the view by value, so a kept result doesn't follow later changes. Tests call this
    // again after each step they want to check.
    static std::optional<Platform::Sdk::MaxView> View(const std::string& unit,
                                                      MaxViewFormat format = MaxViewFormat::Banner) {
        return Max().View(format, unit);
    }
    // Lets a short stretch of world time pass so that answers already given reach the ad and its
    // listeners.
    void Frames() { world->Advance(0.1); }
};

// The trimmed id is the key: "  b1 " yields the very same object as "b1", not an equal copy. Two
// callers naming one unit therefore share its state and listeners.
TEST_F(BannerTest, NewKeepsOneUnitPerTrimmedId) {
    auto bare = UnitBannerAd::New("b1");
    EXPECT_EQ(UnitBannerAd::New("  b1 "), bare);
    EXPECT_EQ(bare->BannerUnitId, "b1");
    EXPECT_NE(UnitBannerAd::New("b2"), bare);
}

// One row of the layout table. A row expects either a position or a point with a width; when
// position is set, y isn't compared.
struct LayoutCase {
    std::string name;
    int offset;
    BannerPosition placement;
    float density;
    std::optional<int32_t> position;  // created at a position, else at the point
    float y;
    std::optional<float> width;  // set at creation
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class BannerLayoutTable : public BannerTest, public testing::WithParamInterface<LayoutCase> {};

// Checks only the layout chosen at creation. The expected point is in density-independent units,
// while the safe area and the offset are in pixels.
TEST_P(BannerLayoutTable, CreatesTheViewAgainstTheSafeArea) {
    const LayoutCase& c = GetParam();
    Engine::Screen::safeArea = {0, 0, 1080, 2200};
    Max().SetScreenDensity(c.density);
    Settings().androidBannerVerticalOffset = c.offset;
    Settings().androidBannerPlacement = c.placement;
    // With no answer to the load, no loaded callback can lay the view out again before it is
    // checked.
    Max().SetAnswer({"LoadBanner", "banner"}, AnswerPlan::Never());
    auto unit = UnitBannerAd::New("banner");
    unit->Initialize();
    unit->Load();
    auto view = View("banner");
    ASSERT_TRUE(view && view->Created);
    EXPECT_EQ(view->Position, c.position);
    if (!c.position) {
        EXPECT_FLOAT_EQ(view->X, 0);
        EXPECT_NEAR(view->Y, c.y, 0.01);
    }
    // Width is asserted as present or absent first, because reading an empty optional below would
    // be undefined.
    ASSERT_EQ(view->Width.has_value(), c.width.has_value());
    if (c.width) {
        EXPECT_NEAR(*view->Width, *c.width, 0.01);
    }
    EXPECT_NEAR(unit->DpScreenWidth(), 1080 / (c.density > 0 ? c.density : 1), 0.01);
    EXPECT_EQ(view->Background->r, 1);
    EXPECT_EQ(view->Extras.count("adaptive_banner"), 0u);
    EXPECT_EQ(Max().Calls().Last("CreateBanner")->Arg("mainThread"), "true");
}

// Bottom rows take the offset from the safe height, divide by the density and subtract the banner
// height: (2200 - 100) / 2.625 = 800, less 50 gives 750. At density one the same sum is 2100, less
// 90 for the wider screen. From the top, 100 / 2.625 = 38.095, and a centred banner ignores the
// offset. The full width is 1080 / 2.625 = 411.43.
const LayoutCase kLayoutCases[] = {
    {"NoOffsetAtThePositionAlone", 0, BannerPosition::BottomCenter, 2.625f, 7, 0, std::nullopt},
    {"OffsetFromTheBottom", 100, BannerPosition::BottomCenter, 2.625f, std::nullopt, 800 - 50, 411.43f},
    {"OffsetFromTheTop", 100, BannerPosition::TopCenter, 2.625f, std::nullopt, 38.095f, 411.43f},
    {"OffsetCentred", 100, BannerPosition::Centered, 2.625f, std::nullopt, 0, 411.43f},
    {"DensityZeroCountsAsOne", 100, BannerPosition::TopCenter, 0, std::nullopt, 100, 1080},
    {"NegativeDensityCountsAsOne", 100, BannerPosition::BottomLeft, -2, std::nullopt, 2100 - 90, 1080},
};
INSTANTIATE_TEST_SUITE_P(Applovin, BannerLayoutTable, testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return info.param.name; });

// Destroying and loading again creates a second view, and the parameter must be sent for that one
// too, hence two calls rather than one.
TEST_F(BannerTest, AnAdaptiveBannerSwitchedOffIsSaidAtEveryCreation) {
    Settings().AdaptiveBanner = false;
    auto unit = UnitBannerAd::New("banner");
    unit->Initialize();
    unit->Load();
    unit->Destroy();
    unit->Load();
    EXPECT_EQ(Max().Calls().Count("SetBannerExtraParameter"), 2u);
    EXPECT_EQ(View("banner")->Extras.at("adaptive_banner"), "false");
}

// One row of the width table; singleClass picks BannerAd instead of UnitBannerAd. The two follow
// different width rules for the same network.
struct WidthCase {
    std::string name;
    std::string network;
    float screenWidth;  // points
    bool singleClass;
    float width;
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class BannerWidthTable : public BannerTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(BannerWidthTable, ShowSizesTheViewForItsNetwork) {
    const WidthCase& c = GetParam();
    // At density one a pixel equals a point, so the row's screenWidth can serve directly as the
    // safe area width.
    Max().SetScreenDensity(1);
    Engine::Screen::safeArea = {0, 0, c.screenWidth, 1920};
    Max().SetAnswer({"LoadBanner", "banner"}, AnswerPlan::Immediate().With({{"network", c.network}}));
    std::shared_ptr<IAdPartialScreen> ad;
    if (c.singleClass)
        ad = std::make_shared<BannerAd>();
    else
        ad = UnitBannerAd::New("banner");
    ad->Initialize();
    ad->Load();
    Frames();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show(std::nullopt);
    EXPECT_NEAR(*View("banner")->Width, c.width, 0.01);
}

// For UnitBannerAd on AdMob the rows fit 95 percent of the screen with a lower bound. 411.43 gives
// 390.86, and 300 would give 285 but is raised to 320. 800 would give 760 but is raised to 780,
// while 1000 gives 950. BannerAd uses the bounds themselves, 320 or 780. The network name is
// matched without regard to case, and other networks get the whole screen width.
const WidthCase kWidthCases[] = {
    {"AdmobOnAPhone", "google admob", 411.43f, false, 390.86f},
    {"AdmobAnyCaseNarrow", "Google AdMob", 300, false, 320},
    {"AdmobAt800", "GOOGLE ADMOB", 800, false, 780},
    {"AdmobAt1000", "google admob", 1000, false, 950},
    {"OtherNetworkTheScreen", "AppLovin", 411.43f, false, 411.43f},
    {"SingleClassAdmobOnAPhone", "google admob", 411, true, 320},
    {"SingleClassAdmobAt1000", "google admob", 1000, true, 780},
    {"SingleClassOtherNetwork", "Mintegral", 411, true, 411},
};
INSTANTIATE_TEST_SUITE_P(Applovin, BannerWidthTable, testing::ValuesIn(kWidthCases),
                         [](const auto& info) { return info.param.name; });

// The network can change when a visible view refreshes, so the width has to follow. Listeners of
// Loaded must already see the new width.
TEST_F(BannerTest, ALoadedCallbackWhileShowingRelaysTheViewOutBeforeItsEvents) {
    Max().SetAnswer({"LoadBanner", "banner"}, AnswerPlan::Immediate().With({{"network", "AppLovin"}}));
    auto unit = UnitBannerAd::New("banner");
    unit->Initialize();
    unit->Load();
    Frames();
    unit->Show(std::string("home"));
    EXPECT_EQ(View("banner")->Placement, "home");
    Max().SetAnswer({"LoadBanner", "banner"}, AnswerPlan::Immediate().With({{"network", "google admob"}}));
    std::vector<float> widthAtLoaded;
    // Added after the first load, so only the refresh is counted. The width is read inside the
    // listener because a check afterwards couldn't tell which came first.
    unit->Loaded.Add([&] { widthAtLoaded.push_back(*View("banner")->Width); });
    Max().RefreshView(MaxViewFormat::Banner, "banner");
    Frames();
    ASSERT_EQ(widthAtLoaded.size(), 1u);
    EXPECT_NEAR(widthAtLoaded[0], 0.95f * unit->DpScreenWidth(), 0.01);
    EXPECT_TRUE(View("banner")->Visible);
    unit->Show(std::nullopt);
    EXPECT_EQ(View("banner")->Placement, "home") << "no tag keeps the placement";
}

struct ImpressionCase {
    std::string name;
    MaxViewFormat format;
    bool newRecordEach;
};
void PrintTo(const ImpressionCase& c, std::ostream* os) { *os << c.name; }

class ViewImpressions : public BannerTest, public testing::WithParamInterface<ImpressionCase> {};

// Two impressions are paid, 0.003 and then 0.004 after the refresh. The event passes pointers, so
// keeping them shows whether the ad made a new record or wrote into the old one.
TEST_P(ViewImpressions, EachPaidImpressionReachesTheListeners) {
    const ImpressionCase& c = GetParam();
    const std::string unitId = c.format == MaxViewFormat::Banner ? "banner" : "mrec";
    const std::string load = c.format == MaxViewFormat::Banner ? "LoadBanner" : "LoadMRec";
    Max().SetAnswer({load, unitId}, AnswerPlan::Immediate().With({{"revenue", 0.002}, {"impressionRevenue", 0.003}}));
    std::shared_ptr<IAdPartialScreen> ad;
    if (c.format == MaxViewFormat::Banner)
        ad = UnitBannerAd::New(unitId);
    else
        ad = std::make_shared<MrecAd>();
    std::vector<AdRevenueDTO::Ptr> revenues;
    std::vector<AdDTO::Ptr> records;
    ad->RevenueDataObtained.Add([&](AdDTO::Ptr d, AdRevenueDTO::Ptr r) {
        records.push_back(d);
        revenues.push_back(r);
    });
    ad->Initialize();
    // Before any load there is no record to write into.
    Max().PayViewRevenue(c.format, unitId, 0.5);
    Frames();
    EXPECT_TRUE(revenues.empty());
    ad->Load();
    Frames();
    ad->Show(std::nullopt);
    Frames();
    Max().SetAnswer({load, unitId}, AnswerPlan::Immediate().With({{"revenue", 0.002}, {"impressionRevenue", 0.004}}));
    Max().RefreshView(c.format, unitId);  // the view's next ad, seen at once
    Frames();
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_EQ(records[0], ad->Data());
    EXPECT_DOUBLE_EQ(revenues[1]->Revenue(), 0.004);
    // Compares pointers, not amounts. With one shared record the second impression overwrites the
    // first, so 0.003 can be checked only where each impression has its own.
    EXPECT_EQ(revenues[0] != revenues[1], c.newRecordEach);
    if (c.newRecordEach) {
        EXPECT_DOUBLE_EQ(revenues[0]->Revenue(), 0.003);
    }
    EXPECT_EQ(ad->RevenueData(), revenues[1]);
}

const ImpressionCase kImpressionCases[] = {
    {"BannerANewRecordPerImpression", MaxViewFormat::Banner, true},
    {"MrecOneRecordPerLoad", MaxViewFormat::Mrec, false},
};
INSTANTIATE_TEST_SUITE_P(Applovin, ViewImpressions, testing::ValuesIn(kImpressionCases),
                         [](const auto& info) { return info.param.name; });

// Walks one unit through its whole life. Hide raises Hidden on every call, even when already
// hidden, and a unit that has never loaded counts as destroyed.
TEST_F(BannerTest, TheStateFollowsLoadShowHideAndDestroy) {
    Max().SetAnswer({"LoadBanner", "banner"}, AnswerPlan::AfterDelay(1).With({{"revenue", 0.001}}));
    auto unit = UnitBannerAd::New("banner");
    std::vector<std::string> events;
    std::vector<bool> loadingAtStatus;
    unit->LoadedStatusChanged.Add([&] { loadingAtStatus.push_back(unit->IsLoading()); });
    unit->Loaded.Add([&] { events.push_back("Loaded"); });
    unit->Shown.Add([&](AdDTO::Ptr) { events.push_back("Shown"); });
    unit->Hidden.Add([&] { events.push_back("Hidden"); });
    unit->Destroyed.Add([&] { events.push_back("Destroyed"); });
    unit->AdDataObtained.Add([&](AdDTO::Ptr) { events.push_back("AdDataObtained"); });
    EXPECT_TRUE(unit->IsDestroyed());
    unit->Initialize();
    unit->Load();
    unit->Load();  // loading: nothing more
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 1u);
    EXPECT_FALSE(unit->IsDestroyed());
    world->Advance(1.2);
    EXPECT_TRUE(unit->IsLoaded());
    EXPECT_DOUBLE_EQ(unit->Revenue(), 0.001);
    // The value is revenue times 1000 times 100: 0.001 becomes 100.
    EXPECT_DOUBLE_EQ(unit->Data()->Ecpm(), 100);
    unit->Show(std::nullopt);
    unit->Hide();
    unit->Hide();
    unit->Destroy();
    EXPECT_TRUE(unit->IsDestroyed());
    EXPECT_FALSE(View("banner")->Created);
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "AdDataObtained", "Shown", "Hidden", "Hidden", "Destroyed"}));
    // The first change is raised when the load has already begun, the second when it has ended.
    // Destroy adds no third change.
    EXPECT_EQ(loadingAtStatus, (std::vector<bool>{true, false}));
    unit->Dispose();
    Max().RefreshView(MaxViewFormat::Banner, "banner");
    unit->Load();
    world->Advance(1.2);
    EXPECT_FALSE(unit->IsLoaded()) << "a disposed unit hears the client no more";
}

// Loads asked for during a hold collapse into one, and the second UnblockLoad finds nothing left
// to run.
TEST_F(BannerTest, ThreeLoadsDuringAHoldMakeOneView) {
    // Both ads are built before the loop starts. Clearing the calls on each pass keeps the first
    // ad's view out of the second ad's count, and summing both creation calls lets one check fit
    // either class.
    for (std::shared_ptr<IAdPartialScreen> ad : {std::shared_ptr<IAdPartialScreen>(UnitBannerAd::New("banner")),
                                                 std::shared_ptr<IAdPartialScreen>(std::make_shared<MrecAd>())}) {
        Max().Calls().Clear();
        ad->Initialize();
        auto& hold = dynamic_cast<IApplovinAd&>(*ad);
        hold.BlockLoad();
        for (int i = 0; i < 3; ++i) ad->Load();
        EXPECT_EQ(Max().Calls().Count("CreateBanner") + Max().Calls().Count("CreateMRec"), 0u);
        hold.UnblockLoad();
        hold.UnblockLoad();
        EXPECT_EQ(Max().Calls().Count("CreateBanner") + Max().Calls().Count("CreateMRec"), 1u);
    }
}

// The default unit is the one whose id matches the settings. Its view is created only after the
// bid has answered, on the main thread although the answer arrives on a worker.
TEST_F(BannerTest, TheDefaultUnitBidsAtEveryLoadWithTheIdOfTheRequest) {
    Settings().AmazonAdapterEnabled = true;
    Settings()._amazonAndroidBannerId = "slot";
    Amazon().SetAnswer({"LoadBannerAd", "slot"}, AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker));
    auto unit = UnitBannerAd::New("banner");
    auto other = UnitBannerAd::New("other");
    unit->Initialize();
    other->Initialize();
    other->Load();
    EXPECT_EQ(Amazon().Calls().Count("LoadBannerAd"), 0u) << "only the default unit bids";
    unit->Load();
    EXPECT_EQ(Max().Calls().Count("CreateBanner"), 1u) << "the other unit's view only";
    // The configured id changes while the bid runs: the answer still goes to the unit that asked.
    Settings()._androidBannerAdUnitID = "renamed";
    ASSERT_TRUE(FramesUntil([&] { return View("banner") && View("banner")->Created; }));
    EXPECT_EQ(View("banner")->LocalExtras.count("amazon_ad_response"), 1u);
    EXPECT_EQ(Max().Calls().Last("CreateBanner")->Arg("mainThread"), "true");
    EXPECT_FALSE(View("renamed"));
    // A new load while a bid runs stops it: its answer never creates a view.
    Settings()._androidBannerAdUnitID = "banner";
    unit->Destroy();
    unit->Load();
    unit->Destroy();
    unit->Load();
    EXPECT_EQ(Amazon().Calls().Count("StopFetching"), 2u);
    ASSERT_TRUE(FramesUntil([&] { return View("banner")->Creations >= 2 && View("banner")->Created; }));
    // Runs well past the 0.5 second bid delay, so a late answer to the stopped bid would have
    // created a third view by now.
    world->Advance(1);
    EXPECT_EQ(View("banner")->Creations, 2) << "one view per answered bid";
}

// Unlike the banner classes' per-unit filtering, a click on "elsewhere" still reaches this ad's
// listeners.
TEST_F(BannerTest, TheMediumRectangleIsCentredAndTakesEveryUnitsCallbacks) {
    Max().SetAnswer({"LoadMRec", "mrec"}, AnswerPlan::Immediate());
    auto mrec = std::make_shared<MrecAd>();
    mrec->Initialize();
    EXPECT_TRUE(mrec->Enabled());
    mrec->Load();
    EXPECT_EQ(View("mrec", MaxViewFormat::Mrec)->Position, MrecAd::kCentered);
    ASSERT_TRUE(View("mrec", MaxViewFormat::Mrec)->CustomData);
    int clicks = 0;
    mrec->Clicked.Add([&] { ++clicks; });
    Max().ClickView(MaxViewFormat::Mrec, "elsewhere");
    Frames();
    EXPECT_EQ(clicks, 1);
    Settings()._androidMrecAdUnitID = "";
    EXPECT_FALSE(mrec->Enabled());
    mrec->Destroy();
    mrec->Load();
    EXPECT_TRUE(Said("Mrec ID is invalid"));
}

// Show marks the ad as showing at once but reveals the view after a short delay. Whatever happens
// in between, a Hide or a Destroy, must cancel the pending reveal.
TEST_F(BannerTest, TheSingleClassBannerShowsOnlyWhileItIsStillMeantTo) {
    Max().SetAnswer({"LoadBanner", "banner"}, AnswerPlan::Immediate());
    auto banner = std::make_shared<BannerAd>();
    banner->Initialize();
    banner->Load();
    Frames();
    ASSERT_TRUE(banner->IsLoaded());
    banner->Show(std::nullopt);
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_FALSE(View("banner")->Visible) << "the view comes back after its resize";
    world->Advance(0.15);
    EXPECT_TRUE(View("banner")->Visible);
    banner->Show(std::nullopt);
    banner->Hide();
    world->Advance(0.3);
    EXPECT_FALSE(View("banner")->Visible) << "a hide before the delay keeps the view hidden";
    // The reload gives the ad a fresh view before the old delay runs out, so a reveal that checked
    // only for an existing view would show it wrongly.
    banner->Show(std::nullopt);
    banner->Destroy();
    banner->Load();
    world->Advance(0.3);
    EXPECT_FALSE(View("banner")->Visible) << "nor does a destroyed and reloaded banner come up by itself";
}

// The bid answers on a worker thread, so the creation has to be moved to the main thread. Clicks
// count only after a load, and only for the ad's own unit.
TEST_F(BannerTest, TheSingleClassBannerCreatesItsViewOnTheMainThreadAfterABid) {
    Settings().AmazonAdapterEnabled = true;
    Settings()._amazonAndroidBannerId = "slot";
    Amazon().SetAnswer({"LoadBannerAd", "slot"}, AnswerPlan::Immediate(AnswerThread::Worker));
    auto banner = std::make_shared<BannerAd>();
    // Callbacks before the first load are dropped, whatever their unit.
    Max().ClickView(MaxViewFormat::Banner, "banner");
    int clicks = 0;
    banner->Clicked.Add([&] { ++clicks; });
    banner->Initialize();
    Max().ClickView(MaxViewFormat::Banner, "banner");
    Frames();
    EXPECT_EQ(clicks, 0);
    banner->Load();
    ASSERT_TRUE(FramesUntil([&] { return View("banner") && View("banner")->Created; }));
    EXPECT_EQ(Max().Calls().Last("CreateBanner")->Arg("mainThread"), "true");
    Max().ClickView(MaxViewFormat::Banner, "banner");
    Max().ClickView(MaxViewFormat::Banner, "other");
    Frames();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
