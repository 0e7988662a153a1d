#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "publisher/framework/TimeoutManager.h"
#include "tests/publisher/analytics/firebase/FirebaseFixture.h"

namespace FirebaseTesting {
namespace {

using OrvendellGames::Tinkwell::Managers::TimeoutManager;
using Platform::Os::DeviceInfo;
using Platform::Os::InstallSource;
using Platform::Os::PackageSource;
using ::testing::ElementsAre;

const auto kOk = InitializationResult::Initialized;
const auto kFailed = InitializationResult::FailedToInitialize;

// How the Firebase bridge's dependency check answers and what the service's start comes to. Times
// are seconds after the service's start, on the framework's clock.
struct BridgeCase {
    friend void PrintTo(const BridgeCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    // Given to the bridge's dependency check, so it sets both what is answered and when.
    AnswerPlan plan;
    bool bridgeFirst;  // the bridge has started (and answered) before the service starts
    InitializationResult first;  // what WhenReady gets
    InitializationResult at9s;   // the state 9.9 s after the start
    InitializationResult finalState;  // after 13 s
    // Unknown for a start that did not fail. A late success does not clear it:
    // SucceedsAfterTheTimeout ends Initialized and still has Timeout here.
    FailureReason reason;
    // Whether the client has received a user id and a collection setting by the end, the visible
    // traces of the internal start.
    bool internalStart;
    // In seconds; 0, the default, leaves the shared context alone.
    double expiredContext = 0;  // another start has let the shared context run out (its length)
};

// The failure plan is built without a delay, so the delay is set on it afterwards; the check then
// throws while the service is already waiting.
AnswerPlan FailingAfter(double seconds) {
    AnswerPlan plan = AnswerPlan::Failure("Internal", "dependency check crashed");
    plan.Seconds = seconds;
    return plan;
}

class FirebaseBridgeStart : public FirebaseFixture, public testing::WithParamInterface<BridgeCase> {};

// Runs one bridge behaviour through the whole wait and samples the state twice. The wait runs out
// between 9.9 and 10.1 s, so the sample at 9.9 s still sees Initializing for a silent bridge, and
// the one at 13 s lies behind both the timeout and the answer planned for 12 s.
TEST_P(FirebaseBridgeStart, WaitsForTheBridgeWithinTheSharedTimeout) {
    const BridgeCase& c = GetParam();
    // Creates the shared context and moves the clock 0.1 s past its end before the service starts.
    // With a length of 1, the service starts 1.1 s later and finds no time left.
    if (c.expiredContext > 0) {
        TimeoutManager::Instance()->CreateContext(std::string(TimeoutManager::InitializationContext),
                                                  static_cast<float>(c.expiredContext));
        world->Advance(c.expiredContext + 0.1);
    }
    FirebaseApp::Instance().SetAnswer("CheckAndFixDependencies", c.plan);
    if (c.bridgeFirst) Bridge().Initialize();
    std::vector<InitializationResult> reported;
    // Registered before Initialize so that the first result is caught even when the start finishes
    // within that call.
    Service().WhenReady([&](InitializationResult r) { reported.push_back(r); });
    const double start = world->GetClock().RealtimeSinceStartup();
    // Moves to a time counted from the service's start, not by a step: after advanceTo(9.9),
    // advanceTo(13) adds the remaining 3.1 s. The time used up by an expired context is thereby
    // left out.
    auto advanceTo = [&](double t) { world->Advance(start + t - world->GetClock().RealtimeSinceStartup()); };

    Service().Initialize();
    // Starting the bridge second makes the service begin its wait with no answer at hand.
    if (!c.bridgeFirst) Bridge().Initialize();
    // The message tells what the service found as it started, so True is expected just for a
    // bridge that was started first and succeeded; FailedBefore gives False.
    EXPECT_TRUE(Said(std::string("Firebase ready: ") + (c.bridgeFirst && Bridge().Ready() ? "True" : "False")));
    advanceTo(9.9);
    EXPECT_EQ(ServiceState(), c.at9s);
    advanceTo(13);
    EXPECT_EQ(ServiceState(), c.finalState);
    EXPECT_EQ(Service().FailureReason(), c.reason);
    ASSERT_FALSE(reported.empty());
    // The first report alone is compared, because a start that fails on time and succeeds later
    // ends in a different state from the one first reported.
    EXPECT_EQ(reported.front(), c.first);
    // A user id or collection setting on the client after a failed start would mean that the
    // internal start ran without a bridge.
    EXPECT_EQ(Client().UserId().has_value(), c.internalStart);
    EXPECT_EQ(Client().CollectionEnabled().has_value(), c.internalStart);
}

const auto kWaiting = InitializationResult::Initializing;
// The check answers normally but with a bad status, unlike FailingAfter, where the check itself
// throws. Both end as ThirdParty.
const AnswerPlan kMissing = AnswerPlan::Inline().With({{"status", "UnavailableMissing"}});

// An answer within the wait decides at once: a bad status or an exception after 2 s fails with
// ThirdParty long before the timeout. With an answer after 12 s, the start first fails with
// Timeout, is still waiting at 9.9 s and is Initialized at 13 s. In SharedContextAlreadyExpired
// the failure is reported first, since the context has run out, and the bridge's answer 3 s later
// turns the state to Initialized before the 9.9 s sample.
INSTANTIATE_TEST_SUITE_P(
    Bridge, FirebaseBridgeStart,
    testing::Values(
        BridgeCase{"ReadyBefore", AnswerPlan::Inline(), true, kOk, kOk, kOk, FailureReason::Unknown, true},
        BridgeCase{"FailedBefore", kMissing, true, kFailed, kFailed, kFailed, FailureReason::ThirdParty, false},
        BridgeCase{"NextFrame", AnswerPlan::Immediate(), false, kOk, kOk, kOk, FailureReason::Unknown, true},
        BridgeCase{"AnswersLater", AnswerPlan::AfterDelay(3), false, kOk, kOk, kOk, FailureReason::Unknown, true},
        BridgeCase{"DependenciesMissingLater", AnswerPlan::AfterDelay(2).With({{"status", "UnavailableMissing"}}),
                   false, kFailed, kFailed, kFailed, FailureReason::ThirdParty, false},
        BridgeCase{"CheckThrowsLater", FailingAfter(2), false, kFailed, kFailed, kFailed, FailureReason::ThirdParty,
                   false},
        BridgeCase{"NeverTimesOut", AnswerPlan::Never(), false, kFailed, kWaiting, kFailed, FailureReason::Timeout,
                   false},
        BridgeCase{"SucceedsAfterTheTimeout", AnswerPlan::AfterDelay(12), false, kFailed, kWaiting, kOk,
                   FailureReason::Timeout, true},
        BridgeCase{"SharedContextAlreadyExpired", AnswerPlan::AfterDelay(3), false, kFailed, kOk, kOk,
                   FailureReason::Timeout, true, 1}),
    [](const auto& info) { return info.param.name; });

// The dependency check answering on the real clock, from a worker: the start goes on on the main
// thread.
TEST_F(FirebaseFixture, BridgeAnsweringFromAWorkerOnTheRealClock) {
    // The 0.05 s pass in real time, so the test runs frames until the state changes instead of
    // advancing the simulated clock.
    FirebaseApp::Instance().SetAnswer("CheckAndFixDependencies",
                                      AnswerPlan::AfterDelay(0.05, Platform::Sdk::AnswerClock::Real, AnswerThread::Worker));
    Service().Initialize();
    Bridge().Initialize();
    ASSERT_TRUE(FramesUntil([] { return ServiceState() == kOk; }));
    EXPECT_EQ(Client().CollectionEnabled(), true);
}

// A bridge that reports from its client's thread: the service hands the answer to the main thread.
TEST_F(FirebaseFixture, BridgeReportFromAnotherThreadIsHandledOnTheMainThread) {
    auto bridge = UseTestBridge();
    Service().Initialize();
    // Joining at once guarantees that the report has been made before the next check, so the state
    // seen there is due to the hand-over and not to a slow thread.
    std::thread([bridge] { bridge->Report(kOk); }).join();
    // Still Initializing: the report was stored for the main thread, and the frame run by Step
    // applies it.
    EXPECT_EQ(ServiceState(), kWaiting);
    Step();
    EXPECT_EQ(ServiceState(), kOk);
}

// The fixture answers the device id inline, which is why SetUserId comes first in the trace. The
// test sets no consent answers, and collection is on with the four consent types granted. The
// exact list also rules out extra calls.
TEST_F(FirebaseFixture, InternalStartSetsUserIdInstallSourceAndConsentInOrder) {
    StartReady();
    ASSERT_EQ(ServiceState(), kOk);
    EXPECT_THAT(Client().TraceLines(),
                ElementsAre("SetUserId(\"adid-42\")", "SetUserProperty(\"InstallingPackageName\", \"com.android.vending\")",
                            "SetUserProperty(\"PackageSource\", \"PackageSourceStore\")",
                            "SetAnalyticsCollectionEnabled(true)",
                            "SetConsent(AdStorage=Granted, AnalyticsStorage=Granted, AdUserData=Granted, "
                            "AdPersonalization=Granted)"));
    EXPECT_TRUE(Said("Firebase user id set to: adid-42"));
}

// The attribution client answers later, from a worker; the id is set on the main thread.
TEST_F(FirebaseFixture, UserIdWaitsForTheDeviceId) {
    Adjust::Instance().SetAnswer("GetAdid", AnswerPlan::AfterDelay(2, Platform::Sdk::AnswerClock::Simulated,
                                                                   AnswerThread::Worker));
    StartReady();
    // The start does not wait for the device id; it is complete while the answer is still two
    // seconds away.
    EXPECT_EQ(ServiceState(), kOk);
    world->Advance(1);
    EXPECT_EQ(Client().UserId(), std::nullopt);
    // The answer comes from another thread, so frames are run until the id shows up; the fatal
    // check stops the test if it does not.
    ASSERT_TRUE(FramesUntil([] { return Client().UserId().has_value(); }));
    EXPECT_EQ(Client().UserId(), "adid-42");
}

// The attribution client that knows no id answers an empty one: no user id is set.
TEST_F(FirebaseFixture, EmptyDeviceIdSetsNoUserId) {
    // A missing id is not a start failure: the service is Initialized, logs a message and leaves
    // the client's user id unset rather than setting an empty string.
    Adjust::Instance().SetAnswer("GetAdid", AnswerPlan::Failure("NoAdid"));
    StartReady();
    // Gives a late answer one frame to arrive before its absence is checked.
    Step();
    EXPECT_EQ(ServiceState(), kOk);
    EXPECT_EQ(Client().UserId(), std::nullopt);
    EXPECT_TRUE(Said("The attribution client has no device id; Firebase user id not set"));
}

TEST_F(FirebaseFixture, ThrowingInternalStartFailsWithThirdParty) {
    // SetConsent is the last client call of the start, so the calls before it have gone through;
    // the exception still turns the whole start into a failure with ThirdParty, and its text
    // reaches the log.
    Client().SetAnswer("SetConsent", AnswerPlan::Failure("Internal", "consent refused"));
    StartReady();
    EXPECT_EQ(ServiceState(), kFailed);
    EXPECT_EQ(Service().FailureReason(), FailureReason::ThirdParty);
    EXPECT_TRUE(Logged("Error occurred while initializing firebase"));
    EXPECT_TRUE(Logged("consent refused"));
}

// Below API level 30 only the installer lookup exists.
struct InstallCase {
    friend void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    int apiLevel;
    std::string installing;
    std::string source;
    // Beginning of the message; the logger's context follows it, hence the StartsWith below.
    std::string logged;
};

class FirebaseInstallSource : public FirebaseFixture, public testing::WithParamInterface<InstallCase> {};

// Both rows set the same four device values, so a difference in the result comes from the API
// level alone.
TEST_P(FirebaseInstallSource, RecordsWhatTheLevelOffers) {
    const InstallCase& c = GetParam();
    // The values must be in place before StartReady, because the install source is read during the
    // start.
    DeviceInfo::SetApiLevel(c.apiLevel);
    DeviceInfo::SetInstallerPackageName("com.android.vending");
    InstallSource::SetInitiatingPackageName("com.android.chrome");
    InstallSource::SetOriginatingPackageName("org.example.ref");
    InstallSource::SetPackageSource(PackageSource::PackageSourceDownloadedFile);
    StartReady();
    EXPECT_EQ(ServiceState(), kOk);
    EXPECT_EQ(Client().UserProperty("InstallingPackageName"), c.installing);
    EXPECT_EQ(Client().UserProperty("PackageSource"), c.source);
    EXPECT_THAT(Lines("Quintrel-Firebase"), testing::Contains(testing::StartsWith(c.logged)));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FirebaseInstallSource,
    testing::Values(InstallCase{"Api29", 29, "com.android.vending", "PackageSourceUnspecified",
                                "Install Source Information:\nInitiating Package Name: \nInstalling Package Name: "
                                "com.android.vending\nOriginating Package Name: \nPackage Source: "
                                "PackageSourceUnspecified\n"},
                    InstallCase{"Api30", 30, "com.android.vending", "PackageSourceDownloadedFile",
                                "Install Source Information:\nInitiating Package Name: com.android.chrome\nInstalling "
                                "Package Name: com.android.vending\nOriginating Package Name: org.example.ref\nPackage "
                                "Source: PackageSourceDownloadedFile\n"}),
    [](const auto& info) { return info.param.name; });

// The lookup's exception is caught within its own step: neither property is set, not even one of
// the two, and the later steps run, as the collection setting shows.
TEST_F(FirebaseFixture, FailedInstallSourceLookupIsLoggedAndTheStartGoesOn) {
    InstallSource::SetFailure("package manager gone");
    StartReady();
    EXPECT_EQ(ServiceState(), kOk);
    EXPECT_EQ(Client().UserProperty("InstallingPackageName"), std::nullopt);
    EXPECT_EQ(Client().UserProperty("PackageSource"), std::nullopt);
    EXPECT_TRUE(Said("Error while reading the install source: package manager gone"));
    EXPECT_TRUE(Client().CollectionEnabled().has_value());
}

// The consent platform's answers for the analytics template and for vendor 755's purposes, and the
// collection switch and consent types they give.
struct ConsentCase {
    friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::optional<bool> analyticsTemplate;        // none: the template is not in the consent map
    std::optional<std::vector<int>> purposes;     // none: no TC data (Unknown)
    bool collection;
    // AdStorage [1], AnalyticsStorage [9, 10], AdUserData [1, 7], AdPersonalization [3, 4]
    std::string consent;
    // The order has to match the prefixes array in the test, which pairs text and answer by index.
    std::vector<std::string> answers;  // collection, analytics storage, ad storage, ad user data, ad personalization
};

class FirebaseConsentMapping : public FirebaseFixture, public testing::WithParamInterface<ConsentCase> {};

// The consent answers are registered before the start because the internal start reads them. It
// checks the client's settings and also the logged answers, which tell No from Unknown where the
// client sees the same denial.
TEST_P(FirebaseConsentMapping, GrantsOnlyWhatIsYes) {
    const ConsentCase& c = GetParam();
    Consent(c.analyticsTemplate, c.purposes);
    StartReady();
    ASSERT_EQ(ServiceState(), kOk);
    // The client's value is optional and an unset one does not equal false, so a row with false
    // demands that collection was explicitly switched off.
    EXPECT_EQ(Client().CollectionEnabled(), c.collection);
    // SetConsent is the start's last client call, so its line is the last in the trace.
    EXPECT_EQ(Client().TraceLines().back(), "SetConsent(" + c.consent + ")");
    const char* prefixes[] = {"Firebase analytics collection enabled: ", "Firebase consent for analytics storage: ",
                              "Firebase consent for ad storage: ", "Firebase consent for ad user data: ",
                              "Firebase consent for ad personalization: "};
    for (size_t i = 0; i < c.answers.size(); ++i) EXPECT_TRUE(Said(prefixes[i] + c.answers[i])) << prefixes[i];
}

// A consent type needs every purpose listed for it. In PersonalizationNeedsBothPurposes, 3 without
// 4 denies personalization and 9 without 10 denies analytics storage, while 1 and 7 together grant
// ad user data. Collection follows the template alone: it is off in that row although two consent
// types are granted. AllNo has TC data with no purposes and logs No; AllUnknown has neither
// template nor TC data and logs Unknown, with the same denial.
INSTANTIATE_TEST_SUITE_P(
    Answers, FirebaseConsentMapping,
    testing::Values(
        ConsentCase{"AllYes", true, std::vector<int>{1, 3, 4, 7, 9, 10}, true,
                    "AdStorage=Granted, AnalyticsStorage=Granted, AdUserData=Granted, AdPersonalization=Granted",
                    {"Yes", "Yes", "Yes", "Yes", "Yes"}},
        ConsentCase{"AllNo", false, std::vector<int>{}, false,
                    "AdStorage=Denied, AnalyticsStorage=Denied, AdUserData=Denied, AdPersonalization=Denied",
                    {"No", "No", "No", "No", "No"}},
        ConsentCase{"AllUnknown", std::nullopt, std::nullopt, false,
                    "AdStorage=Denied, AnalyticsStorage=Denied, AdUserData=Denied, AdPersonalization=Denied",
                    {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown"}},
        // Purpose 1 alone: ad storage, but ad user data also needs 7.
        ConsentCase{"StorageWithoutUserData", true, std::vector<int>{1, 9, 10}, true,
                    "AdStorage=Granted, AnalyticsStorage=Granted, AdUserData=Denied, AdPersonalization=Denied",
                    {"Yes", "Yes", "Yes", "No", "No"}},
        ConsentCase{"PersonalizationNeedsBothPurposes", false, std::vector<int>{1, 3, 7, 9}, false,
                    "AdStorage=Granted, AnalyticsStorage=Denied, AdUserData=Granted, AdPersonalization=Denied",
                    {"No", "No", "Yes", "Yes", "No"}}),
    [](const auto& info) { return info.param.name; });

// Every consent change is applied again; an Unknown answer denies.
TEST_F(FirebaseFixture, ConsentUpdateAppliesAgain) {
    auto fake = Consent(true, std::vector<int>{1, 3, 4, 7, 9, 10});
    // A prerequisite that is already met and answers at once, so the consent manager's start has
    // nothing to wait for.
    DataUsageConsentManager::SetPrerequisite(DataUsageConsentManager::Prerequisite{
        "PrivacyPolicy", [] { return true; }, [](auto callback) { callback(InitializationResult::Initialized); }});
    DataUsageConsentManager::Instance().Initialize();  // subscribes to the platform's changes
    StartReady();
    ASSERT_EQ(Client().CollectionEnabled(), true);

    // Both sources are replaced before the event is raised, because the service reads the answers
    // again when the event reaches it. The new TC data holds neither vendor 755 nor a purpose, so
    // the four types turn to Denied and the template switches collection off.
    fake->Map = ConsentMapType{{"diWdt4yLB", false}};
    Platform::Tcf::TcfMap none;
    none.VendorConsents = Platform::Tcf::IdSet(1000);
    none.VendorLegitimateInterests = Platform::Tcf::IdSet(1000);
    DataUsageConsentManager::TcfMap(none);
    // The result is checked without running a frame: the new consent is applied within this call.
    fake->Updated.Raise();
    EXPECT_EQ(Client().CollectionEnabled(), false);
    EXPECT_EQ(Client().TraceLines().back(),
              "SetConsent(AdStorage=Denied, AnalyticsStorage=Denied, AdUserData=Denied, AdPersonalization=Denied)");

    // A client that throws while applying does not stop the consent event.
    Client().SetAnswer("SetAnalyticsCollectionEnabled", AnswerPlan::Failure("Internal", "busy"));
    // Raised a second time with a client that now throws: the service catches the exception and
    // logs it, so it does not reach whoever raised the event.
    EXPECT_NO_THROW(fake->Updated.Raise());
    EXPECT_TRUE(Said("Error occurred while applying the updated consent to firebase"));
}

TEST_F(FirebaseFixture, RegistersWithTheModuleWhichStartsIt) {
    // The cast compares interface pointer with interface pointer, showing that the module holds
    // the very instance the fixture injected and not a second one.
    EXPECT_EQ(Quintrel::Service<IFirebaseAnalyticsService>().get(), static_cast<IFirebaseAnalyticsService*>(&Service()));
    FirebaseApp::Instance().SetAnswer("CheckAndFixDependencies", AnswerPlan::Inline());
    // The bridge is ready before the module starts, so the service finishes within
    // Module().Initialize() and the states can be checked without a frame.
    Bridge().Initialize();
    Module().Initialize();
    EXPECT_EQ(ServiceState(), kOk);
    EXPECT_EQ(State(), kOk);
    EXPECT_TRUE(Logged("\"FirebaseAnalyticsService\" initialization result: Initialized"));
}

}  // namespace
}  // namespace FirebaseTesting
