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

// How the bridge answers and what the start comes to. Times are seconds after the service's start,
// on the framework's clock.
struct BridgeCase {
    friend void PrintTo(const BridgeCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::optional<InitializationResult> before;  // the bridge's answer before the start
    std::optional<double> answerAfter;           // then its answer this long after the start
    InitializationResult answer = kOk;
    bool fromWorker = false;
    double expiredContext = 0;  // another start has let the shared context run out (its length)
    InitializationResult first;  // what WhenReady gets
    InitializationResult at9s;   // the state 9.9 s after the start
    // After 10.1 s and a late answer.
    InitializationResult finalState;
    FailureReason reason;
    bool internalStart;
};

class FirebaseBridgeStart : public FirebaseFixture, public testing::WithParamInterface<BridgeCase> {};

TEST_P(FirebaseBridgeStart, WaitsForTheBridgeWithinTheSharedTimeout) {
    const BridgeCase& c = GetParam();
    if (c.expiredContext > 0) {
        TimeoutManager::Instance()->CreateContext(std::string(TimeoutManager::InitializationContext),
                                                  static_cast<float>(c.expiredContext));
        world->Advance(c.expiredContext + 0.1);
    }
    if (c.before) bridge->Report(*c.before);
    std::vector<InitializationResult> reported;
    Service().WhenReady([&](InitializationResult r) { reported.push_back(r); });
    const double start = world->GetClock().RealtimeSinceStartup();
    auto advanceTo = [&](double t) { world->Advance(start + t - world->GetClock().RealtimeSinceStartup()); };
    auto answer = [&] {
        if (!c.fromWorker) {
            bridge->Report(c.answer);
            return;
        }
        std::thread([b = bridge, r = c.answer] { b->Report(r); }).join();
        EXPECT_EQ(ServiceState(), InitializationResult::Initializing) << "handled off the main thread";
        Step();
    };

    Service().Initialize();
    EXPECT_TRUE(Said(std::string("Firebase ready: ") + (c.before == kOk ? "True" : "False")));
    if (c.answerAfter && *c.answerAfter < 9.9) {
        advanceTo(*c.answerAfter);
        answer();
    }
    advanceTo(9.9);
    EXPECT_EQ(ServiceState(), c.at9s);
    advanceTo(10.1);
    if (c.answerAfter && *c.answerAfter >= 9.9) {
        advanceTo(*c.answerAfter);
        answer();
    }
    EXPECT_EQ(ServiceState(), c.finalState);
    EXPECT_EQ(Service().FailureReason(), c.reason);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), c.first);
    EXPECT_EQ(Client().UserId().has_value(), c.internalStart);
    EXPECT_EQ(Client().CollectionEnabled().has_value(), c.internalStart);
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, FirebaseBridgeStart,
    testing::Values(
        BridgeCase{"ReadyBefore", kOk, std::nullopt, kOk, false, 0, kOk, kOk, kOk, FailureReason::Unknown, true},
        BridgeCase{"FailedBefore", kFailed, std::nullopt, kOk, false, 0, kFailed, kFailed, kFailed,
                   FailureReason::ThirdParty, false},
        BridgeCase{"AnswersLater", std::nullopt, 3.0, kOk, false, 0, kOk, kOk, kOk, FailureReason::Unknown, true},
        BridgeCase{"AnswersFromAWorker", std::nullopt, 1.0, kOk, true, 0, kOk, kOk, kOk, FailureReason::Unknown, true},
        BridgeCase{"FailsLater", std::nullopt, 2.0, kFailed, false, 0, kFailed, kFailed, kFailed,
                   FailureReason::ThirdParty, false},
        BridgeCase{"NeverTimesOut", std::nullopt, std::nullopt, kOk, false, 0, kFailed,
                   InitializationResult::Initializing, kFailed, FailureReason::Timeout, false},
        BridgeCase{"SucceedsAfterTheTimeout", std::nullopt, 12.0, kOk, false, 0, kFailed,
                   InitializationResult::Initializing, kOk, FailureReason::Timeout, true},
        BridgeCase{"SharedContextAlreadyExpired", std::nullopt, 3.0, kOk, false, 1, kFailed, kOk, kOk,
                   FailureReason::Timeout, true}),
    [](const auto& info) { return info.param.name; });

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
    EXPECT_EQ(deviceIdAsks, 1);
}

// The attribution client answers later, from any thread; an empty id sets no user id.
TEST_F(FirebaseFixture, UserIdWaitsForTheDeviceId) {
    deviceId.reset();
    StartReady();
    EXPECT_EQ(ServiceState(), kOk);
    EXPECT_EQ(Client().UserId(), std::nullopt);
    std::thread([answer = pendingDeviceId] { answer("late-adid"); }).join();
    EXPECT_EQ(Client().UserId(), std::nullopt) << "set off the main thread";
    Step();
    EXPECT_EQ(Client().UserId(), "late-adid");
}

TEST_F(FirebaseFixture, EmptyDeviceIdSetsNoUserId) {
    deviceId = "";
    StartReady();
    EXPECT_EQ(ServiceState(), kOk);
    EXPECT_EQ(Client().UserId(), std::nullopt);
    EXPECT_TRUE(Said("The attribution client has no device id; Firebase user id not set"));
}

TEST_F(FirebaseFixture, ThrowingInternalStartFailsWithThirdParty) {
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
    std::string logged;
};

class FirebaseInstallSource : public FirebaseFixture, public testing::WithParamInterface<InstallCase> {};

TEST_P(FirebaseInstallSource, RecordsWhatTheLevelOffers) {
    const InstallCase& c = GetParam();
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
    std::vector<std::string> answers;  // collection, analytics storage, ad storage, ad user data, ad personalization
};

class FirebaseConsentMapping : public FirebaseFixture, public testing::WithParamInterface<ConsentCase> {};

TEST_P(FirebaseConsentMapping, GrantsOnlyWhatIsYes) {
    const ConsentCase& c = GetParam();
    Consent(c.analyticsTemplate, c.purposes);
    StartReady();
    ASSERT_EQ(ServiceState(), kOk);
    EXPECT_EQ(Client().CollectionEnabled(), c.collection);
    EXPECT_EQ(Client().TraceLines().back(), "SetConsent(" + c.consent + ")");
    const char* prefixes[] = {"Firebase analytics collection enabled: ", "Firebase consent for analytics storage: ",
                              "Firebase consent for ad storage: ", "Firebase consent for ad user data: ",
                              "Firebase consent for ad personalization: "};
    for (size_t i = 0; i < c.answers.size(); ++i) EXPECT_TRUE(Said(prefixes[i] + c.answers[i])) << prefixes[i];
}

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
    DataUsageConsentManager::SetPrerequisite(DataUsageConsentManager::Prerequisite{
        "PrivacyPolicy", [] { return true; }, [](auto callback) { callback(InitializationResult::Initialized); }});
    DataUsageConsentManager::Instance().Initialize();  // subscribes to the platform's changes
    StartReady();
    ASSERT_EQ(Client().CollectionEnabled(), true);

    fake->Map = ConsentMapType{{"diWdt4yLB", false}};
    Platform::Tcf::TcfMap none;
    none.VendorConsents = Platform::Tcf::IdSet(1000);
    none.VendorLegitimateInterests = Platform::Tcf::IdSet(1000);
    DataUsageConsentManager::TcfMap(none);
    fake->Updated.Raise();
    EXPECT_EQ(Client().CollectionEnabled(), false);
    EXPECT_EQ(Client().TraceLines().back(),
              "SetConsent(AdStorage=Denied, AnalyticsStorage=Denied, AdUserData=Denied, AdPersonalization=Denied)");

    // A client that throws while applying does not stop the consent event.
    Client().SetAnswer("SetAnalyticsCollectionEnabled", AnswerPlan::Failure("Internal", "busy"));
    EXPECT_NO_THROW(fake->Updated.Raise());
    EXPECT_TRUE(Said("Error occurred while applying the updated consent to firebase"));
}

TEST_F(FirebaseFixture, RegistersWithTheModuleWhichStartsIt) {
    EXPECT_EQ(Quintrel::Service<IFirebaseAnalyticsService>().get(), static_cast<IFirebaseAnalyticsService*>(&Service()));
    bridge->Report(kOk);
    Module().Initialize();
    EXPECT_EQ(ServiceState(), kOk);
    EXPECT_EQ(State(), kOk);
    EXPECT_TRUE(Logged("\"FirebaseAnalyticsService\" initialization result: Initialized"));
}

}  // namespace
}  // namespace FirebaseTesting
