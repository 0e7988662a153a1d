/*
 * Runs the mediation service against client doubles whose answers are scripted and whose calls are
 * recorded, on a simulated clock. A test first sets settings, consent answers and answer plans,
 * since the start reads them, then lets consent settle and starts the service, directly or through
 * the ads module. It then steps frames until a reported result, a call count or an ad state
 * appears, because answers may come from a worker thread or after a delay. Last it compares
 * recorded calls, log lines and state. Tables of cases cover the start order, tester devices,
 * consent mapping and the creation of the ad objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "platform/os/AdvertisingId.h"
#include "publisher/ads/RewardedVideoAd.h"
#include "publisher/ads/Zelvar.h"
#include "publisher/ads-applovin/BusinessBannerAd.h"
#include "publisher/ads-applovin/BusinessInterstitialAd.h"
#include "publisher/ads-applovin/BusinessRewardedVideoAd.h"
#include "publisher/ads-applovin/MrecAd.h"
#include "publisher/framework/AdIdUtility.h"
#include "publisher/inventory/Drumlet.h"
#include "publisher/remoteconfig/Solvane.h"
#include "publisher/ads-applovin/UnitInterstitialAd.h"
#include "publisher/ads-applovin/UnitRewardedVideoAd.h"
#include "tests/publisher/ads-applovin/ApplovinFixture.h"

using namespace ApplovinTesting;
using OrvendellGames::ZelvarModule::AdDTO;
using testing::Contains;
using testing::Not;
using OrvendellGames::ZelvarModule::Services::Applovin::BusinessBannerAd;
using OrvendellGames::ZelvarModule::Services::Applovin::MrecAd;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::BusinessInterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::Interstitials::UnitInterstitialAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::BusinessRewardedVideoAd;
using OrvendellGames::ZelvarModule::Services::Applovin::RewardedVideos::UnitRewardedVideoAd;
using OrvendellGames::ZelvarModule::Zelvar;

namespace {

// The header bidding calls of a start, in order. Tests compare the whole list, so an added,
// missing or reordered call fails them.
const std::vector<std::string> kAmazonStart = {"Initialize", "EnableTesting", "EnableLogging",
                                               "UseGeoLocation", "SetMRAIDPolicy", "SetMRAIDSupportedVersions"};

class ApplovinServiceTest : public ApplovinTesting::ApplovinFixture {
protected:
    // The ads module, with this service registered, starts it on a device whose advertising id is
    // `deviceId`; the testers list holds "tester-id". The id was fetched earlier in the session, as
    // when another module asked first, so the module knows the device at its start.
    void StartThroughTheAdsModule(const std::string& deviceId, bool openMediationDebugger) {
        // The testers list, the debugger setting and the device id are all in place before the
        // module's Initialize at the end, which decides from them whether this is a tester device.
        Zelvar::Config()->TestDeviceIds = {"tester-id"};
        Zelvar::Config()->OpenMediationDebuggerOnTestDevices = openMediationDebugger;
        Platform::Os::AdvertisingId::Instance().SetId(deviceId);
        bool fetched = false;
        OrvendellGames::Tinkwell::Utilities::AdIdUtility::FetchAndDo([&](const std::string&) { fetched = true; });
        // The callback writes to a local by reference, so the wait also keeps that local alive
        // until the callback has run. A failed ASSERT leaves only this helper, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(FramesUntil([&] { return fetched; }));
        // Registers the service with the ads module. It has to come before Zelvar's Initialize,
        // which starts the service it finds registered.
        ApplovinMediationService::Inject();
        SettleConsent();
        OrvendellGames::SolvaneModule::Solvane::Instance().Initialize();
        OrvendellGames::DrumletModule::Drumlet::Instance().Initialize();
        // Subscribed before the start, so the first result already lands in the list that the
        // tests wait on.
        Service().WhenReady([this](InitializationResult r) { serviceReported.push_back(r); });
        Zelvar::Instance().Initialize();
    }
};

// One start: the key, the two switches and the client's plan are inputs; the state, the reason and
// both call lists are what must come out.
struct StartCase {
    std::string name;
    std::string sdkKey;
    bool consentFirst;        // the consent module has reported before the start
    bool amazon;              // header bidding switched on
    AnswerPlan sdkStart;      // how the mediation client reports its start
    InitializationResult state;
    FailureReason reason;
    std::vector<std::string> clientCalls;  // the mediation client's, in order (the user id aside)
    // An empty list demands that the header bidding client is not called at all.
    std::vector<std::string> amazonCalls;
};

class ApplovinStart : public ApplovinServiceTest, public testing::WithParamInterface<StartCase> {};

// Starts the service once per row and compares the complete call lists of both clients, together
// with the final state and failure reason.
TEST_P(ApplovinStart, CallsTheClientsInOrder) {
    const StartCase& c = GetParam();
    Service().Settings()._maxSdkKey = c.sdkKey;
    Service().Settings().AmazonAdapterEnabled = c.amazon;
    // The plan has to be set before the start, because the service calls InitializeSdk in the
    // course of it.
    Max().SetAnswer("InitializeSdk", c.sdkStart);
    if (c.consentFirst) SettleConsent();
    StartService();
    // With consent outstanding, a whole simulated second must pass without InitializeSdk and
    // without any header bidding call. Settling consent then releases the same start; the service
    // is not started a second time.
    if (!c.consentFirst) {
        world->Advance(1);
        EXPECT_EQ(Max().Calls().Count("InitializeSdk"), 0u) << "the client waits for the consent gate";
        EXPECT_EQ(Amazon().Calls().Count(), 0u);
        SettleConsent();
    }
    world->Advance(1);
    // The result of the wait is not asserted: if the state is not reached, the comparison below
    // fails and prints the actual state.
    FramesUntil([&] { return Service().State().Value() == c.state; });
    EXPECT_EQ(Service().State().Value(), c.state);
    EXPECT_EQ(Service().FailureReason(), c.reason);
    // The user id comes with Adjust's answer, not as a step of the client's start, so its place in
    // the list is not part of the order checked here.
    std::vector<std::string> calls;
    for (const auto& name : Max().Calls().Names())
        if (name != "SetUserId") calls.push_back(name);
    EXPECT_EQ(calls, c.clientCalls);
    EXPECT_EQ(Amazon().Calls().Names(), c.amazonCalls);
    const std::string warning =
        "DataUsageConsentManager is required for ApplovinMediationService. Will continue after "
        "DataUsageConsentManager initialization";
    // Compared for equality in both directions: the warning must appear when consent is late and
    // must be absent when consent was ready.
    EXPECT_EQ(Said(warning), !c.consentFirst);
    // With an empty key the client is left untouched, so there is no key to compare.
    if (!c.sdkKey.empty()) {
        EXPECT_EQ(Max().SdkKey(), c.sdkKey);
    }
}

// The first three calls are made before the client answers, the last two only after its report. A
// client that stays silent therefore stops the list after InitializeSdk.
const std::vector<std::string> kFullStart = {"SetVerboseLogging", "SetSdkKey", "InitializeSdk", "SetMuted",
                                             "SetCreativeDebuggerEnabled"};
// The rows mark the borders of the start. A key of two spaces counts as a key and gets the full
// start, while an empty one ends in InvalidConfig with no client touched. A failed client start
// still makes all five calls, and its reason stays Unknown.
const StartCase kStartCases[] = {
    {"ConsentReady", "key", true, true, AnswerPlan::Immediate(), InitializationResult::Initialized,
     FailureReason::Unknown, kFullStart, kAmazonStart},
    {"ConsentNotReadyWaitsAndWarns", "key", false, true, AnswerPlan::Immediate(), InitializationResult::Initialized,
     FailureReason::Unknown, kFullStart, kAmazonStart},
    {"ClientReportsOnItsThread", "key", true, true, AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker),
     InitializationResult::Initialized, FailureReason::Unknown, kFullStart, kAmazonStart},
    {"WithoutHeaderBidding", "key", true, false, AnswerPlan::Immediate(), InitializationResult::Initialized,
     FailureReason::Unknown, kFullStart, {}},
    {"WhiteSpaceKeyIsNotEmpty", "  ", true, true, AnswerPlan::Immediate(), InitializationResult::Initialized,
     FailureReason::Unknown, kFullStart, kAmazonStart},
    {"FailedSdkStartStillSetsUp", "key", true, true, AnswerPlan::Failure("NoNetwork", {}, AnswerThread::Worker),
     InitializationResult::FailedToInitialize, FailureReason::Unknown, kFullStart, kAmazonStart},
    {"ClientNeverReports", "key", true, true, AnswerPlan::Never(), InitializationResult::Initializing,
     FailureReason::Unknown, {"SetVerboseLogging", "SetSdkKey", "InitializeSdk"}, kAmazonStart},
    {"EmptyKeyTouchesNoClient", "", true, true, AnswerPlan::Immediate(), InitializationResult::FailedToInitialize,
     FailureReason::InvalidConfig, {}, {}},
};
// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Applovin, ApplovinStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

// An empty key ends the start before anything else is asked for: one report of failure, the error
// line, no request to Adjust and no ad objects.
TEST_F(ApplovinServiceTest, EmptyKeyFailsWithItsErrorAndAsksNoUserId) {
    Service().Settings()._maxSdkKey.clear();
    SettleConsent();
    StartService();
    world->Advance(1);
    // The whole list is compared, so a second report of the same failure would fail too.
    EXPECT_EQ(serviceReported, std::vector<InitializationResult>{InitializationResult::FailedToInitialize});
    EXPECT_TRUE(Said("Application ID is invalid!"));
    EXPECT_EQ(Adjust().Calls().Count(), 0u);
    EXPECT_FALSE(Service().Interstitial());
    EXPECT_FALSE(Service().RewardedVideo());
    EXPECT_FALSE(Service().Banner());
}

// Both clients answer on a worker thread here, so the main-thread check below can only hold if the
// service moves its own work over.
TEST_F(ApplovinServiceTest, StartedWorkRunsOnTheMainThreadWhereverTheClientReports) {
    Max().SetAnswer("InitializeSdk", AnswerPlan::Immediate(AnswerThread::Worker).With({{"countryCode", "TR"}}));
    Adjust().SetAnswer("GetAdid", AnswerPlan::Immediate(AnswerThread::Worker).With({{"adid", "adid-7"}}));
    std::vector<bool> onMain;
    // Calls with init set are skipped, leaving the actual change to Initialized. The expected list
    // {true} thus means one change, delivered on the main thread.
    Service().State().Subscribe([&](bool init, InitializationResult r) {
        if (!init && r == InitializationResult::Initialized) onMain.push_back(Engine::MainThreadQueue::IsMainThread());
    });
    SettleConsent();
    StartService();
    // The user id has its own answer from Adjust and may arrive after the service's report, so the
    // wait covers both.
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty() && Max().UserId().has_value(); }));
    EXPECT_EQ(onMain, std::vector<bool>{true});
    EXPECT_EQ(Max().UserId(), "adid-7");
    EXPECT_TRUE(Said("MaxSdk user id set to: adid-7"));
    EXPECT_TRUE(Said("Initialized: True"));
    EXPECT_TRUE(Said("Country Code: TR"));
    EXPECT_EQ(Max().Calls().Last("SetMuted")->Arg("muted"), "true");
    // This start does not go through the ads module, so nothing has marked the device as a tester:
    // the creative debugger and bid testing are off and the mediation debugger stays closed.
    EXPECT_EQ(Max().Calls().Last("SetCreativeDebuggerEnabled")->Arg("enabled"), "false");
    EXPECT_EQ(Max().Calls().Count("ShowMediationDebugger"), 0u);
    EXPECT_EQ(Amazon().Calls().Last("EnableTesting")->Arg("enabled"), "false");
    EXPECT_EQ(Amazon().Calls().Last("Initialize")->Arg("appId"), Service().ServiceConfig()._amazonAndroidAppId);
    EXPECT_EQ(Amazon().Calls().Last("SetMRAIDPolicy")->Arg("policy"), "3");
}

// A device id and a setting go in; the tester flag and the three switches that depend on them come
// out.
struct TesterCase {
    std::string name;
    std::string deviceId;
    bool openMediationDebugger;  // the ads module's setting
    bool tester;
    bool mediationDebugger;      // opened at the start
    bool amazonTesting;
};

class ApplovinTesterDevice : public ApplovinServiceTest, public testing::WithParamInterface<TesterCase> {};

// The creative debugger follows the tester flag alone. The mediation debugger and the bid test
// mode need the tester flag and the setting together.
TEST_P(ApplovinTesterDevice, DebuggersAndBidTestModeFollowTheDeviceAndTheSetting) {
    const TesterCase& c = GetParam();
    // Without this wrapper a failed ASSERT inside the helper would end the helper only, and the
    // test would go on with a service that was not started.
    ASSERT_NO_FATAL_FAILURE(StartThroughTheAdsModule(c.deviceId, c.openMediationDebugger));
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    EXPECT_EQ(serviceReported, std::vector<InitializationResult>{InitializationResult::Initialized});
    EXPECT_EQ(Zelvar::IsTesterDevice(), c.tester);
    const std::string creative = c.tester ? "true" : "false";
    EXPECT_EQ(Max().Calls().Last("SetCreativeDebuggerEnabled")->Arg("enabled"), creative);
    EXPECT_EQ(Max().Calls().Count("ShowMediationDebugger"), c.mediationDebugger ? 1u : 0u);
    const std::string testing = c.amazonTesting ? "true" : "false";
    EXPECT_EQ(Amazon().Calls().Last("EnableTesting")->Arg("enabled"), testing);
}

// A player's device gets nothing even with the setting on. The tester's device appears with the
// setting off and on, which separates the creative debugger from the other two switches.
const TesterCase kTesterCases[] = {
    {"PlayerDevice", "player-id", true, false, false, false},
    {"TesterWithoutTheDebuggerSetting", "tester-id", false, true, false, false},
    {"TesterWithTheDebuggerSetting", "tester-id", true, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(Applovin, ApplovinTesterDevice, testing::ValuesIn(kTesterCases),
                         [](const auto& info) { return info.param.name; });

// The adapter reads the tester flag on whatever thread its clients report on, while the ads
// module sets it on the main thread: the reads race the write (the thread sanitizer sees any
// unguarded access) and a worker sees the flag once it is set.
TEST_F(ApplovinServiceTest, TheTesterFlagIsReadOnAWorkerWhileTheAdsModuleSetsIt) {
    // Written by the reader and polled by the main thread, hence atomic. It is declared before the
    // reader, so the thread has been joined before this variable is destroyed.
    std::atomic<bool> seen{false};
    // Stopped and joined however the test ends.
    std::jthread reader([&](std::stop_token stop) {
        // Polls without sleeping until the flag turns true or a stop is asked for. The stop check
        // lets the thread end even if the flag is never set.
        while (!stop.stop_requested()) {
            if (Zelvar::IsTesterDevice()) {
                seen = true;
                return;
            }
            // Gives up the time slice so that the busy loop does not starve the main thread, which
            // has to set the flag.
            std::this_thread::yield();
        }
    });
    ASSERT_NO_FATAL_FAILURE(StartThroughTheAdsModule("tester-id", false));
    // The service may report before the reader has seen the flag, or after, so both are awaited.
    EXPECT_TRUE(FramesUntil([&] { return !serviceReported.empty() && seen.load(); }));
    // After the join no thread writes to the variable any more, and the last check reads its final
    // value.
    reader.request_stop();
    reader.join();
    EXPECT_TRUE(seen);
}

// The template answers go in; the client's flag and the log lines come out. An empty optional
// means no answer on the way in, and no call or no line on the way out.
struct ConsentCase {
    std::string name;
    std::optional<bool> applovin;  // none: no answer for the template
    std::optional<bool> facebook;
    std::optional<std::string> flag;  // the client's consent flag after the start
    std::string logged;
    std::optional<std::string> facebookLogged;
};

class ApplovinConsent : public ApplovinServiceTest, public testing::WithParamInterface<ConsentCase> {};

TEST_P(ApplovinConsent, MapsTheTemplateAnswerToTheClientFlag) {
    const ConsentCase& c = GetParam();
    // The answers are stored before consent settles, so the start already finds them.
    Answer(ApplovinMediationService::APPLOVIN_TEMPLATE_ID, c.applovin);
    Answer(ApplovinMediationService::FACEBOOK_AUDIENCE_NETWORK_TEMPLATE_ID, c.facebook);
    SettleConsent();
    StartService();
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    // Last gives an empty result when the call was not made. This keeps a flag that was left alone
    // apart from one set to false.
    auto flag = Max().Calls().Last("SetHasUserConsent");
    EXPECT_EQ(flag ? std::optional<std::string>(flag->Arg("consent")) : std::nullopt, c.flag);
    EXPECT_TRUE(Said("Applovin consent: " + c.logged));
    // Without a Facebook answer, no line that begins with its prefix may appear, whatever the rest
    // of it says.
    if (c.facebookLogged)
        EXPECT_TRUE(Said("Facebook consent: " + *c.facebookLogged));
    else
        EXPECT_THAT(Said(), Not(Contains(testing::StartsWith("Facebook consent"))));
}

// The AppLovin answer is logged as Yes, No or Unknown, the Facebook one as True or False, or not
// at all when there is no answer.
const ConsentCase kConsentCases[] = {
    {"Yes", true, true, "true", "Yes", "True"},
    {"No", false, false, "false", "No", "False"},
    {"UnknownLeavesTheFlag", std::nullopt, std::nullopt, std::nullopt, "Unknown", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Applovin, ApplovinConsent, testing::ValuesIn(kConsentCases),
                         [](const auto& info) { return info.param.name; });

// The start passes consent once and each of the two updates passes it again, which makes the three
// calls counted at the end.
TEST_F(ApplovinServiceTest, ConsentChangesFollowOnlyAfterASuccessfulStart) {
    Answer(ApplovinMediationService::APPLOVIN_TEMPLATE_ID, true);
    SettleConsent();
    StartService();
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    // The new answer is stored before the update is raised, so it is there to be read when the
    // service hears of the change.
    Answer(ApplovinMediationService::APPLOVIN_TEMPLATE_ID, false);
    RaiseConsentUpdated();
    world->Step(0.01);
    EXPECT_EQ(Max().HasUserConsent(), false);
    Answer(ApplovinMediationService::APPLOVIN_TEMPLATE_ID, true);
    RaiseConsentUpdated();
    world->Step(0.01);
    EXPECT_EQ(Max().HasUserConsent(), true);
    EXPECT_EQ(Max().Calls().Count("SetHasUserConsent"), 3u);
}

// A failed start has still handed consent to the client once, as true. The later withdrawal does
// not reach it, so both the value and the count of one stay as they were.
TEST_F(ApplovinServiceTest, AFailedStartDoesNotFollowConsent) {
    Answer(ApplovinMediationService::APPLOVIN_TEMPLATE_ID, true);
    Max().SetAnswer("InitializeSdk", AnswerPlan::Failure("NoNetwork"));
    SettleConsent();
    StartService();
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    EXPECT_EQ(serviceReported[0], InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Said("Initialized: False"));
    Answer(ApplovinMediationService::APPLOVIN_TEMPLATE_ID, false);
    RaiseConsentUpdated();
    world->Step(0.01);
    EXPECT_EQ(Max().HasUserConsent(), true);
    EXPECT_EQ(Max().Calls().Count("SetHasUserConsent"), 1u);
}

struct AdObjectsCase {
    std::string name;
    AnswerPlan sdkStart;
};

class ApplovinAdObjects : public ApplovinServiceTest, public testing::WithParamInterface<AdObjectsCase> {};

// Both rows run the same checks: a client that reports failure gets the same ad objects as one
// that reports success.
TEST_P(ApplovinAdObjects, AreAbsentUntilTheClientReportsThenInitialized) {
    Max().SetAnswer("InitializeSdk", GetParam().sdkStart);
    SettleConsent();
    StartService();
    // No frame has run since the start, so the worker's report has not been handled yet and there
    // are no ads to hand out.
    EXPECT_FALSE(Service().RewardedVideo());
    EXPECT_FALSE(Service().Interstitial());
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    // The service hands out interfaces. The casts check the concrete types, and the ASSERTs below
    // stop the test before a null one is used.
    auto rewardedBusiness = std::dynamic_pointer_cast<BusinessRewardedVideoAd>(Service().RewardedVideo());
    auto interstitialBusiness = std::dynamic_pointer_cast<BusinessInterstitialAd>(Service().Interstitial());
    ASSERT_TRUE(rewardedBusiness);
    ASSERT_TRUE(interstitialBusiness);
    // Without fast units each format is served by its default unit.
    auto rewarded = std::dynamic_pointer_cast<UnitRewardedVideoAd>(rewardedBusiness->Current());
    // The current ad inside the wrapper must be a plain unit; a multi-unit ad would make this cast
    // null.
    auto interstitial = std::dynamic_pointer_cast<UnitInterstitialAd>(interstitialBusiness->Current());
    ASSERT_TRUE(rewarded);
    ASSERT_TRUE(interstitial);
    EXPECT_TRUE(rewarded->Initialized());
    EXPECT_TRUE(interstitial->Initialized());
    EXPECT_EQ(rewarded->AdUnitId, Service().ServiceConfig().RewardedVideoID());
    EXPECT_EQ(interstitial->AdUnitId, Service().ServiceConfig().InterstitialID());
    // The banner strategy starts on the shipped fast unit; the medium rectangle was there before.
    auto banner = std::dynamic_pointer_cast<BusinessBannerAd>(Service().Banner());
    ASSERT_TRUE(banner);
    // The banner differs from the other two formats: a fast unit is configured by default, so that
    // unit serves first and the default one only has its id set.
    EXPECT_EQ(banner->Current(), banner->FastBanner());
    EXPECT_TRUE(banner->FastBanner()->Initialized());
    EXPECT_EQ(banner->DefaultBanner()->BannerUnitId, Service().ServiceConfig().BannerID());
    EXPECT_TRUE(std::dynamic_pointer_cast<MrecAd>(Service().Mrec()));
}

const AdObjectsCase kAdObjectsCases[] = {
    {"AfterASuccessfulStart", AnswerPlan::Immediate(AnswerThread::Worker)},
    {"AfterAFailedStart", AnswerPlan::Failure("NoNetwork", {}, AnswerThread::Worker)},
};
INSTANTIATE_TEST_SUITE_P(Applovin, ApplovinAdObjects, testing::ValuesIn(kAdObjectsCases),
                         [](const auto& info) { return info.param.name; });

// Loads and shows one rewarded ad directly on the service's object, with no ads module above it.
TEST_F(ApplovinServiceTest, TheRewardedRoadRunsThroughTheServicesUnit) {
    // Without header bidding the load goes to the client with no bid before it.
    Service().Settings().AmazonAdapterEnabled = false;
    Max().SetAnswer("LoadRewardedAd", AnswerPlan::Immediate(AnswerThread::Worker).With({{"revenue", 0.015}}));
    SettleConsent();
    StartService();
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    auto ad = Service().RewardedVideo();
    std::vector<bool> closed;
    ad->Closed.Add([&](bool watched) { closed.push_back(watched); });
    ad->Load();
    // The answer comes from a worker, so Data is read only once the ad is loaded and no longer
    // loading.
    ASSERT_TRUE(FramesUntil([&] { return ad->IsLoaded() && !ad->IsLoading(); }));
    // The record's value is the revenue times 100,000, so 0.015 gives 1500.
    EXPECT_DOUBLE_EQ(ad->Data()->Ecpm(), 1500);
    ad->Show(std::string("hint"));
    ASSERT_TRUE(FramesUntil([&] { return !closed.empty(); }));
    // No plan is set for ShowRewardedAd, and the client's default answer earns the reward.
    EXPECT_EQ(closed, std::vector<bool>{true});
}

// The game's road: the ads module's rewarded video over this service, from the module's own load
// at its start (failed and retried) to shows with and without the reward and a display failure.
TEST_F(ApplovinServiceTest, TheRewardedRoadRunsFromTheAdsModuleThroughThisService) {
    // The id is part of the plans' keys below, so they apply to this unit only; the ASSERT rules
    // out an empty key.
    const std::string unit = Service().ServiceConfig().RewardedVideoID();
    ASSERT_FALSE(unit.empty());
    Amazon().SetAnswer("LoadVideoAd", AnswerPlan::Immediate(AnswerThread::Worker).With({{"bid", "b"}}));
    // The first load is to fail. The plan is set before the start because the module loads by
    // itself.
    Max().SetAnswer({"LoadRewardedAd", unit}, AnswerPlan::Failure("-5001", {}, AnswerThread::Worker));
    auto& rewarded = Zelvar::RewardedVideo();
    int failedLoads = 0;
    std::vector<std::string> errors;
    // Subscribed before the module starts, since its own load may fail before the test gets
    // another chance to listen.
    rewarded.FailedToLoad.Add([&] { ++failedLoads; });
    rewarded.ErrorDataObtained.Add([&](OrvendellGames::ZelvarModule::AdDTO::Ptr,
                                       OrvendellGames::ZelvarModule::AdErrorDTO::Ptr e) { errors.push_back(e->Reason.value_or("")); });
    ASSERT_NO_FATAL_FAILURE(StartThroughTheAdsModule("player-id", false));
    // The plan is replaced only after the first failure has been counted. Replaced earlier, the
    // first load could succeed and there would be no retry to see.
    ASSERT_TRUE(FramesUntil([&] { return failedLoads == 1; }));
    Max().SetAnswer({"LoadRewardedAd", unit},
                    AnswerPlan::Immediate(AnswerThread::Worker).With({{"revenue", 0.02}, {"network", "NetA"}}));
    ASSERT_TRUE(FramesUntil([&] { return rewarded.IsLoaded() && !rewarded.IsLoading(); })) << "the module retries";

    std::vector<std::string> outcomes;
    auto owner = std::make_shared<int>(0);
    // Each show adds exactly one outcome, so the size of the list tells when a show has ended.
    auto show = [&](const char* tag) {
        rewarded.Show(OrvendellGames::ZelvarModule::AdCallback(owner, [&] { outcomes.push_back("watched"); }),
                      OrvendellGames::ZelvarModule::AdCallback(owner, [&] { outcomes.push_back("aborted"); }),
                      std::string(tag));
    };
    auto data = rewarded.Data();
    ASSERT_TRUE(data);
    // The revenue of 0.02 gives 2000 by the same factor of 100,000.
    EXPECT_DOUBLE_EQ(data->Ecpm(), 2000);
    EXPECT_EQ(data->Source, "NetA");
    show("hint");
    // Waits for the outcome and for the next ad, which the module loads without being asked; the
    // next show needs it.
    ASSERT_TRUE(FramesUntil([&] { return outcomes.size() == 1 && rewarded.IsLoaded(); }));
    auto shown = Max().Calls().Last("ShowRewardedAd");
    EXPECT_EQ(shown->Arg("placement"), "hint");
    // Parsing throws on malformed text, so this checks that the custom data is valid JSON as well
    // as that it has three entries.
    EXPECT_EQ(nlohmann::json::parse(shown->Arg("customData")).size(), 3u);

    // The ad is displayed and closed but earns nothing, which has to reach the aborted callback.
    Max().SetAnswer({"ShowRewardedAd", unit}, AnswerPlan::Immediate().With({{"reward", false}}));
    show("level_end");
    ASSERT_TRUE(FramesUntil([&] { return outcomes.size() == 2 && rewarded.IsLoaded(); }));
    // Here the display itself fails. The player's side sees the same aborted outcome, and the
    // error code is reported as well.
    Max().SetAnswer({"ShowRewardedAd", unit}, AnswerPlan::Failure("-4205"));
    show("shop");
    ASSERT_TRUE(FramesUntil([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"watched", "aborted", "aborted"}));
    // Load and display failures arrive through the same event, in the order in which they
    // happened. The show without a reward adds no error.
    EXPECT_EQ(errors, (std::vector<std::string>{"-5001", "-4205"}));
    // One bid for the unit's life, its answer handed to the first client load that followed it.
    EXPECT_EQ(Amazon().Calls().Count("LoadVideoAd"), 1u);
    EXPECT_EQ(Max().Calls().Count("SetLocalExtraParameterRewardedAd"), 1u);
    // The bid's answer is found among the extra parameters of the rewarded unit, under the key the
    // client reads it from.
    EXPECT_EQ(Max().LocalExtras(MaxAdFormat::Rewarded, unit).count("amazon_ad_response"), 1u);
}

// With a fast rewarded unit the multi-unit ad serves: it loads the fast unit at the start, then
// both, and shows the one that earns more; Closed carries the shown unit's record.
TEST_F(ApplovinServiceTest, TheRewardedRoadRunsThroughTheMultiUnitAdWithAFastUnit) {
    Service().Settings().AmazonAdapterEnabled = false;
    Service().Settings()._androidFastRewardedVideoAdUnitId = "rv-fast";
    Max().SetAnswer({"LoadRewardedAd", "rv-fast"}, AnswerPlan::Immediate(AnswerThread::Worker).With({{"revenue", 0.01}}));
    // This plan names no unit and so answers for the default one. With 0.02 against the fast
    // unit's 0.01, the default unit is the one to be shown.
    Max().SetAnswer("LoadRewardedAd", AnswerPlan::Immediate(AnswerThread::Worker).With({{"revenue", 0.02}}));
    SettleConsent();
    StartService();
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    auto ad = Service().RewardedVideo();
    // The test itself calls no Load. Two loads in all mean that each unit was asked for once.
    ASSERT_TRUE(FramesUntil([&] { return Max().Calls().Count("LoadRewardedAd") == 2 && !ad->IsLoading(); }));
    EXPECT_EQ(Max().Calls().Calls("LoadRewardedAd")[0].Arg("adUnitId"), "rv-fast") << "the fast unit first";
    AdDTO::Ptr shown;
    AdDTO::Ptr atClose;
    std::vector<bool> closed;
    ad->Shown.Add([&](AdDTO::Ptr record) { shown = record; });
    ad->Closed.Add([&](bool watched) {
        closed.push_back(watched);
        // Data is read inside the handler, at the moment of closing, when it must still be the
        // record of the unit that was shown.
        atClose = ad->Data();
    });
    ad->Show(std::string("hint"));
    ASSERT_TRUE(FramesUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_EQ(Max().Calls().Last("ShowRewardedAd")->Arg("adUnitId"), Service().ServiceConfig().RewardedVideoID());
    // Without this check two null records would compare as equal below.
    ASSERT_TRUE(shown);
    EXPECT_EQ(atClose, shown);
}

// The client is started again behind the service's back, this time with a failure. The state stays
// Initialized and SetMuted is still counted once, so the set-up is not repeated.
TEST_F(ApplovinServiceTest, ALaterClientReportChangesNothing) {
    SettleConsent();
    StartService();
    ASSERT_TRUE(FramesUntil([&] { return !serviceReported.empty(); }));
    Max().SetAnswer("InitializeSdk", AnswerPlan::Failure("NoNetwork"));
    Max().InitializeSdk();
    world->Advance(1);
    EXPECT_EQ(Service().State().Value(), InitializationResult::Initialized);
    EXPECT_EQ(Max().Calls().Count("SetMuted"), 1u);
}

// Registration alone is enough for the version and the debug menu: the service is not started in
// this test.
TEST_F(ApplovinServiceTest, RegistersWithTheAdsModuleAndItsSettingsWithRemoteConfiguration) {
    ApplovinMediationService::Inject();
    // The module holds the service as its interface, so the service's address is converted to that
    // type before the two are compared.
    EXPECT_EQ(OrvendellGames::ZelvarModule::Zelvar::Service().get(),
              static_cast<OrvendellGames::ZelvarModule::IMediationService<>*>(&Service()));
    EXPECT_EQ(Service().SDKVersion(), MaxClient::kVersion);
    Service().OpenDebugMenu();
    EXPECT_EQ(Max().Calls().Count("ShowMediationDebugger"), 1u);
}

}  // namespace
