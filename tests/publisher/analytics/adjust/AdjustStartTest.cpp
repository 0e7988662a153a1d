/*
 * Runs the Adjust analytics service's start against a client that records its calls as text, and
 * compares those trace lines exactly. A test first sets what the start reads, such as the
 * configuration, launch link, reachability, token source, stored keys or Firebase, then calls
 * Service().Initialize(), and afterwards drives outside events like a deep link or a pause.
 * Because these inputs sit in process-wide objects read during the start, setting them after
 * Initialize() would test something else. Time moves only through world->Advance, so queued work
 * is given its chance to run explicitly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "publisher/analytics/IDeviceTokenSource.h"
#include "publisher/framework/PauseStateManager.h"
#include "tests/publisher/analytics/adjust/AdjustFixture.h"

namespace {

using namespace AdjustTesting;
using OrvendellGames::QuintrelModule::DeviceTokenSource;
using OrvendellGames::QuintrelModule::IDeviceTokenSource;

using AdjustStart = AdjustFixture;

// The whole trace is compared, so an extra, missing or reordered client call fails the test, not
// just a wrong argument. The shipped configuration yields no defaultTracker or preinstallFilePath,
// and the expected Start line therefore leaves both out instead of showing them empty.
TEST_F(AdjustStart, StartsTheClientWithTheShippedConfigurationThenAppliesConsentAndReports) {
    // Set before the start because the launch link is handed over even before Start, as the first
    // expected line shows.
    Engine::Application::absoluteURL = "pelliquin://launch";
    Platform::Sdk::Facebook::Instance().SetAppId("100000000000001");
    Service().Initialize();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(
        client().TraceLines(),
        (std::vector<std::string>{
            "ProcessDeeplink(url=\"pelliquin://launch\")",
            "Start(appToken=\"desktop0app0token\", environment=Sandbox, allowSuppressLogLevel=true, "
            "logLevel=Suppress, sendInBackground=false, launchDeferredDeeplink=true, needsCost=false, "
            "preinstallTracking=false, adServicesInfoReading=true, idfaInfoReading=true, "
            "coppaCompliant=false, "
            "playStoreKidsApp=false, linkMe=false, skAdNetworkHandling=true, fbAppId=\"100000000000001\", "
            "callbacks=\"eventSuccess,eventFailure,sessionSuccess,sessionFailure,deferredDeeplink,"
            "attributionChanged\")",
            // Every answer unknown: only the region goes to Google, no partner record.
            "TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"0\")",
        }));
    EXPECT_TRUE(Said("Setting Facebook App Id: 100000000000001"));
    // Compares addresses, so a second instance behind the lookup would fail even if it behaved the
    // same.
    EXPECT_EQ(Quintrel::Service<OrvendellGames::QuintrelModule::IAdjustAnalyticsService>().get(), &Service())
        << "the hook registered the service";
}

// The values differ from those in the shipped configuration's Start line, field by field, so a
// setting that is dropped or replaced by a default shows up in the text.
TEST_F(AdjustStart, AConfigurationWithEveryFieldSetReachesTheClientAsItSays) {
    auto config = std::make_shared<AdjustAnalyticsServiceConfig>();
    // This is the one token field set here, and it must arrive as appToken.
    config->androidAppToken = "tok";
    // Also decides an argument that has no field here: allowSuppressLogLevel is expected false
    // with Verbose, while the shipped configuration's Suppress goes with true.
    config->AdjustLogLevel = Platform::Sdk::AdjustLogLevel::Verbose;
    config->Environment = Platform::Sdk::AdjustEnvironment::Production;
    config->sendInBackground = true;
    config->launchDeferredDeeplink = false;
    config->defaultTracker = "trk";
    config->needsCost = true;
    config->preinstallTracking = true;
    config->preinstallFilePath = "/pre";
    config->adServicesInfoReading = false;
    config->idfaInfoReading = false;
    config->coppaCompliant = true;
    config->playStoreKidsApp = true;
    config->linkMe = true;
    config->skAdNetworkHandling = false;
    AdjustAnalyticsService::UseConfig(config);
    // Two spaces rather than an empty string: the id has to be checked for blankness, not just for
    // length, or fbAppId="  " would appear in the Start line.
    Platform::Sdk::Facebook::Instance().SetAppId("  ");
    Service().Initialize();
    EXPECT_EQ(
        Trace("Start").at(0),
        "Start(appToken=\"tok\", environment=Production, allowSuppressLogLevel=false, logLevel=Verbose, "
        "sendInBackground=true, launchDeferredDeeplink=false, defaultTracker=\"trk\", needsCost=true, "
        "preinstallTracking=true, preinstallFilePath=\"/pre\", adServicesInfoReading=false, "
        "idfaInfoReading=false, coppaCompliant=true, playStoreKidsApp=true, linkMe=true, "
        "skAdNetworkHandling=false, callbacks=\"eventSuccess,eventFailure,sessionSuccess,sessionFailure,"
        "deferredDeeplink,attributionChanged\")")
        << "a blank app-events id is not passed";
}

// Both ways to have no usable token end in the same state and the same InvalidConfig reason; the
// log text is what tells them apart.
TEST_F(AdjustStart, WithoutAnAppTokenOrAConfigurationTheStartFailsAndQueuedSendsNeverRun) {
    for (bool withConfig : {true, false}) {
        SCOPED_TRACE(withConfig ? "empty token" : "no configuration");
        // Gives each pass a fresh world. The framework has already called SetUp once and will call
        // TearDown once at the end, so this order, TearDown and then SetUp, keeps the calls
        // paired.
        TearDown();
        SetUp();
        // A default-made configuration has an empty token, while nullptr stands for no
        // configuration at all.
        AdjustAnalyticsService::UseConfig(withConfig ? std::make_shared<AdjustAnalyticsServiceConfig>()
                                                     : nullptr);
        // Sent before the start so that something is waiting when the start fails; without it the
        // empty trace below would prove little.
        Service().SendCustom("level5_start");
        Service().Initialize();
        EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
        EXPECT_EQ(Service().FailureReason(), FailureReason::InvalidConfig);
        EXPECT_TRUE(Said(withConfig ? "App Token is invalid." : "Config is null"));
        // Lets time pass before looking, so that a waiting send released late would still be
        // caught.
        world->Advance(1);
        EXPECT_TRUE(client().TraceLines().empty());
    }
}

// Keeps the shipped asset and the table in code in step. Both are copied into vectors of pairs, so
// the comparison covers order as well as content: the same partners in another order fail.
TEST_F(AdjustStart, TheShippedAssetCarriesTheDesktopTokenAndThePartnerTableInOrder) {
    auto config = AdjustAnalyticsService::ServiceConfig();
    // Stops the test here if the asset did not load, since the next lines dereference it.
    ASSERT_TRUE(config);
    EXPECT_EQ(config->AppToken(), "desktop0app0token");
    std::vector<std::pair<std::string, std::string>> shipped(config->partnerSharingDictonary.begin(),
                                                             config->partnerSharingDictonary.end());
    auto defaults = AdjustAnalyticsServiceConfig::DefaultPartnerSharing();
    std::vector<std::pair<std::string, std::string>> expected(defaults.begin(), defaults.end());
    EXPECT_EQ(shipped, expected);
    // The first and last entries are also checked against literals, so a change made to both the
    // asset and the code defaults at these ends does not pass unnoticed.
    EXPECT_EQ(expected.front().first, "apple_ads");
    EXPECT_EQ(expected.back(), (std::pair<std::string, std::string>{"yahoo_japan_search", "gUbemZYaQwqxss"}));
}

// Covers the second route for links: no launch link is set here, so the start passes none, and a
// link activated later must reach the client through the subscription the start made.
TEST_F(AdjustStart, DeepLinksThatOpenTheRunningAppReachTheClient) {
    Service().Initialize();
    EXPECT_TRUE(Trace("ProcessDeeplink").empty()) << "no launch link";
    Engine::Application::ActivateDeepLink("pelliquin://level/7");
    EXPECT_EQ(Trace("ProcessDeeplink"),
              std::vector<std::string>{"ProcessDeeplink(url=\"pelliquin://level/7\")"});
}

TEST_F(AdjustStart, OfflineAtTheStartTheClientStartsOfflineAndFollowsReachability) {
    // Reachability is set before the start, so the service has to read the current value and not
    // wait for a change.
    Reach(Engine::NetworkReachability::NotReachable);
    Service().Initialize();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_TRUE(client().Offline());
    // Takes the trace from the Start line onwards; finding the switch in this part proves it came
    // after Start, which a search of the whole trace would not.
    const auto afterStart = TraceFrom("Start");
    EXPECT_NE(std::find(afterStart.begin(), afterStart.end(), "SwitchToOfflineMode"), afterStart.end())
        << "offline after the client has started";
    Reach(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_FALSE(client().Offline());
    // A second loss and return, over the other kind of network, shows that the service keeps
    // following after the first change. With the loss before the start this makes four switches:
    // offline, online, offline, online.
    Reach(Engine::NetworkReachability::NotReachable);
    Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    std::vector<std::string> switches;
    // rfind with position 0 is a prefix test, so both SwitchToOfflineMode and
    // SwitchBackToOnlineMode are collected in the order they happened.
    for (const std::string& line : client().TraceLines())
        if (line.rfind("Switch", 0) == 0) switches.push_back(line);
    EXPECT_EQ(switches, (std::vector<std::string>{"SwitchToOfflineMode", "SwitchBackToOnlineMode",
                                                  "SwitchToOfflineMode", "SwitchBackToOnlineMode"}));
}

// The counterpart of the offline start: a client that starts with a network is online already and
// must not be told to go offline.
TEST_F(AdjustStart, OnlineAtTheStartNothingIsSwitched) {
    Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Service().Initialize();
    EXPECT_TRUE(Trace("SwitchToOfflineMode").empty());
    EXPECT_FALSE(client().Offline());
}

// Subscribing to Paused calls the handler at once with the current value. That first call must not
// reach the client, and the later true and false must arrive as one OnPause and one OnResume.
TEST_F(AdjustStart, PauseChangesAfterTheStartPauseAndResumeTheClient) {
    using OrvendellGames::Tinkwell::Managers::PauseStateManager;
    Service().Initialize();
    EXPECT_TRUE(Trace("OnPause").empty()) << "the subscription's first call is not a change";
    PauseStateManager::Paused.Value(true);
    EXPECT_TRUE(client().Paused());
    PauseStateManager::Paused.Value(false);
    EXPECT_EQ(TraceFrom("OnPause"), (std::vector<std::string>{"OnPause", "OnResume"}));
}

// The notification module's side of the push-token seam.
class FakeTokenSource : public IDeviceTokenSource {
public:
    std::string token;
    // Callbacks are held here instead of being run, which lets a test look at the trace between
    // the service's start and the module's.
    std::vector<std::function<void()>> waiting;
    void WhenInitialized(std::function<void()> callback) override { waiting.push_back(std::move(callback)); }
    std::string DeviceToken() const override { return token; }
    // Plays the module's start: runs what waited, then forgets it, so a second call would not run
    // the same callbacks again.
    void Initialized() {
        for (auto& callback : waiting) callback();
        waiting.clear();
    }
};

TEST_F(AdjustStart, ThePushTokenGoesOnceTheNotificationModuleHasStartedAndOnlyWhenItHasOne) {
    for (std::string token : {"push-1", ""}) {
        SCOPED_TRACE(token);
        TearDown();
        SetUp();
        auto source = std::make_shared<FakeTokenSource>();
        source->token = token;
        // Must be in place before Initialize(), which is when the service asks the source to call
        // it back.
        DeviceTokenSource::Set(source);
        Service().Initialize();
        EXPECT_TRUE(Trace("SetPushToken").empty()) << "not before the module's start";
        source->Initialized();
        // With an empty token the callback still runs, but nothing may be sent to the client.
        if (token.empty()) {
            EXPECT_TRUE(Trace("SetPushToken").empty());
        } else {
            EXPECT_EQ(Trace("SetPushToken"), std::vector<std::string>{"SetPushToken(token=\"push-1\")"});
            EXPECT_TRUE(Said("SendTokenForUninstallTrack: push-1"));
        }
    }
}

// A null source must neither stop the start nor lead to a push token call.
TEST_F(AdjustStart, WithoutTheNotificationModuleNoTokenIsAskedFor) {
    DeviceTokenSource::Set(nullptr);
    Service().Initialize();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_TRUE(Trace("SetPushToken").empty());
}

// One row of the tracker test: answer is when Firebase replies and result is what it replies with.
// The two flags choose which keys are stored beforehand, and properties lists the expected calls
// in order.
struct TrackerCase {
    std::string name;
    QuintrelTesting::Answer answer;
    InitializationResult result;
    bool storedName, storedToken;
    std::vector<std::string> properties;
};

class AdjustTrackerCopy : public AdjustFixture, public testing::WithParamInterface<TrackerCase> {};

TEST_P(AdjustTrackerCopy, StoredKeysGoToFirebaseOnlyWhenItStarted) {
    const TrackerCase& c = GetParam();
    if (c.storedName) Engine::PlayerPrefs::SetString(AdjustAnalyticsService::kTrackerNameKey, "Organic");
    if (c.storedToken) Engine::PlayerPrefs::SetString(AdjustAnalyticsService::kTrackerTokenKey, "tt1");
    auto firebase = AddFirebase();
    firebase->answer = c.answer;
    firebase->result = c.result;
    // Started first, so with AtOnce the reply is already there when the service looks, while with
    // Later the service has to wait for it.
    firebase->Initialize();
    Service().Initialize();
    // Finish is called for Later alone. With Never the reply stays out, so the Initialized result
    // in that row is never delivered and no property is expected.
    if (c.answer == QuintrelTesting::Answer::Later) {
        EXPECT_TRUE(firebase->calls.empty()) << "not before Firebase has answered";
        firebase->Finish();
    }
    std::vector<std::string> properties;
    for (const auto& call : firebase->calls) properties.push_back(call.name);
    EXPECT_EQ(properties, c.properties);
}

// Name comes before token wherever both are sent. The last two rows store both keys and still
// expect nothing, so the empty list there comes from Firebase's state and not from missing keys.
const TrackerCase kTrackerCases[] = {
    {"ReadyAtOnce",
     QuintrelTesting::Answer::AtOnce,
     InitializationResult::Initialized,
     true,
     true,
     {"trackerName=Organic", "trackerToken=tt1"}},
    {"ReadyLater",
     QuintrelTesting::Answer::Later,
     InitializationResult::Initialized,
     true,
     true,
     {"trackerName=Organic", "trackerToken=tt1"}},
    {"OnlyTheStoredKey",
     QuintrelTesting::Answer::AtOnce,
     InitializationResult::Initialized,
     false,
     true,
     {"trackerToken=tt1"}},
    {"FirebaseFailed",
     QuintrelTesting::Answer::AtOnce,
     InitializationResult::FailedToInitialize,
     true,
     true,
     {}},
    {"FirebaseNeverAnswers",
     QuintrelTesting::Answer::Never,
     InitializationResult::Initialized,
     true,
     true,
     {}},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustTrackerCopy, testing::ValuesIn(kTrackerCases),
                         [](const auto& info) { return info.param.name; });

// A stored name gives the service something to copy, yet with no Firebase added the missing target
// must not hold up or fail the start.
TEST_F(AdjustStart, WithoutAFirebaseServiceTheStartGoesOn) {
    Engine::PlayerPrefs::SetString(AdjustAnalyticsService::kTrackerNameKey, "Organic");
    Service().Initialize();
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

}  // namespace
