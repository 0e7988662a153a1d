/*
 * Drives the app-open ad against a scripted mediation client and records the events it raises as
 * text, so that a test can compare both the events and their order. SetUp starts the client and
 * sets the unit id before it takes the ad from the service; the tests then script how loading,
 * showing and hiding are answered and step the world until the answers arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "publisher/ads-applovin/AppOpenAd.h"
#include "tests/publisher/ads-applovin/ApplovinFixture.h"

using namespace ApplovinTesting;
using OrvendellGames::ZelvarModule::AdDTO;
using OrvendellGames::ZelvarModule::Services::Applovin::AppOpenAd;

namespace {

class AppOpenAdTest : public ApplovinFixture {
protected:
    void SetUp() override {
        ApplovinFixture::SetUp();
        Max().SetAnswer("InitializeSdk", AnswerPlan::Inline());
        Max().InitializeSdk();
        Service().Settings()._androidAppOpenAdUnitID = "ao-1";
        ad = std::dynamic_pointer_cast<AppOpenAd>(Service().AppOpen());
        ASSERT_TRUE(ad) << "made with the service";
        ad->Loaded.Add([this] { events.push_back("Loaded"); });
        ad->AdDataObtained.Add([this](AdDTO::Ptr) { events.push_back("AdDataObtained"); });
        ad->Shown.Add([this](AdDTO::Ptr) { events.push_back("Shown"); });
        ad->FailedToShow.Add([this] { events.push_back("FailedToShow"); });
        ad->Closed.Add([this](bool flag) { events.push_back(flag ? "Closed(true)" : "Closed(false)"); });
        ad->Initialize();
        // A second subscription would put each client event in the list twice, which the exact
        // comparison in the first test would catch.
        ad->Initialize();  // subscribes once
    }
    std::shared_ptr<AppOpenAd> ad;
    std::vector<std::string> events;
};

TEST_F(AppOpenAdTest, LoadsShowsAndClosesWithTrue) {
    Max().SetAnswer("LoadAppOpenAd",
                    AnswerPlan::Immediate(AnswerThread::Worker)
                        .With({{"revenue", 0.004}, {"networkPlacement", "np"}, {"creativeId", "c"}}));
    Max().SetAnswer("ShowAppOpenAd", AnswerPlan::Inline());
    Max().SetAnswer("HideAppOpenAd", AnswerPlan::AfterDelay(3));
    ad->Load();
    ad->Load();  // loading: nothing more, no line
    // The answer comes from a worker thread, so this steps frames until it lands instead of
    // advancing a fixed time.
    ASSERT_TRUE(FramesUntil([&] { return ad->IsLoaded() && !ad->IsLoading(); }));
    world->Advance(0.1);
    EXPECT_EQ(Max().Calls().Count("LoadAppOpenAd"), 1u);
    auto data = ad->Data();
    EXPECT_EQ(data->Id, "ao-1");
    EXPECT_EQ(data->CreativeId, "c");
    // The check fixes the factor at 100,000: a revenue of 0.004 gives 400.
    EXPECT_DOUBLE_EQ(data->Ecpm(), 400);
    EXPECT_EQ(data->NetworkPlacement, "") << "the app-open record keeps the default";
    ad->Show(std::string("resume"));
    // Runs past the hide answer scripted for 3 seconds after showing, so the ad closes by itself
    // and the display time comes out near 3.
    world->Advance(4);
    EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "AdDataObtained", "Shown", "Closed(true)"}));
    EXPECT_NEAR(data->DisplayDuration(), 3, 0.2);
    EXPECT_TRUE(Said("OnAppOpenAdLoaded: ao-1"));
    EXPECT_TRUE(Said("OnAppOpenAdHidden: ao-1"));
}

TEST_F(AppOpenAdTest, ReadsItsIdAtEveryUseAndHearsEveryAppOpenUnit) {
    Max().SetAnswer("LoadAppOpenAd", AnswerPlan::Inline());
    ad->Load();
    world->Advance(0.1);
    Service().Settings()._androidAppOpenAdUnitID = "ao-2";
    EXPECT_FALSE(ad->IsLoaded()) << "nothing loaded for the new id";
    // The request still goes to the client with ao-2, and the failure comes back as an event a
    // little later.
    ad->Show(std::nullopt);
    EXPECT_EQ(Max().Calls().Last("ShowAppOpenAd")->Arg("adUnitId"), "ao-2");
    world->Advance(0.1);
    EXPECT_EQ(events.back(), "FailedToShow");
    Max().HideAd(MaxAdFormat::AppOpen, "someone-else");
    world->Advance(0.1);
    EXPECT_EQ(events.back(), "Closed(true)") << "no id test";
    Service().Settings()._androidAppOpenAdUnitID.clear();
    EXPECT_FALSE(ad->Enabled());
    ad->Load();
    EXPECT_TRUE(Said("App Open ID is invalid"));
}

}  // namespace
