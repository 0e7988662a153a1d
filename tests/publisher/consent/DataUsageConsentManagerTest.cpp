/*
 * Drives the consent manager's start and its stored state against a fake service, with the popup
 * and the clock stepped by hand. The gate cases combine bypass, service result, stored answer and
 * connectivity, and check whether the start reports or waits for the player. The other tests cover
 * the wait for the prerequisite, consent strings arriving from the service, and the rules for
 * registering a service and writing an answer. Start() only begins the flow: a registered fake has
 * to report, and a popup needs a frame, before the outcome can be read.
 */
#include "publisher/consent/DataUsageConsentManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "platform/tcf/TcfWriter.h"
#include "publisher/privacypolicy/PrivacyPolicy.h"
#include "tests/publisher/consent/ConsentFixture.h"

namespace ConsentTest {
namespace {

using R = InitializationResult;
using ::testing::Contains;

// Ready and Failed both register the fake and differ only in the result it reports; None registers
// nothing.
enum class ServiceMode { None, Ready, Failed };

struct GateCase {
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    bool bypass = false;
    ServiceMode service = ServiceMode::None;
    // Has an effect only with a service, since it is copied to the fake.
    bool collect = false;
    UserResponse stored = UserResponse::Unknown;
    bool offline = false;
    // After the start and one frame.
    std::optional<R> reported;
    bool popup = false;
    // Compared in order and in full, but only when a service is registered.
    std::vector<std::string> serviceCalls;
    std::string line;  // a line the manager wrote
};

class GateTest : public ConsentFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, ReportsOrWaitsForThePlayer) {
    const GateCase& c = GetParam();
    Manager::IsConsentStructureBypassed(c.bypass);
    // Written straight to the preferences, not through SetUserConsent, so that a value such as 99,
    // which no enumerator is expected to carry, can be planted and its reading as Unknown checked.
    Engine::PlayerPrefs::SetInt("userConsent", static_cast<int32_t>(c.stored));
    if (c.offline) Engine::Application::internetReachability = Engine::NetworkReachability::NotReachable;
    std::shared_ptr<FakeConsentService> fake;
    if (c.service != ServiceMode::None) {
        fake = RegisterFake();
        fake->CollectConsent = c.collect;
    }
    Start();
    // The start stays pending until the fake reports, so this has to follow Start().
    if (fake) fake->Report(c.service == ServiceMode::Ready ? R::Initialized : R::FailedToInitialize);
    // Needed in cases without a popup too: it steps the frame in which one would open, so a null
    // result means that none was opened, not that it was still queued.
    Engine::GameObject* popup = OpenedPopup();

    // No value means the start must still be open after that frame, either behind the default
    // popup or behind the platform's form.
    if (c.reported) {
        EXPECT_EQ(reported, std::vector<R>{*c.reported});
    } else {
        EXPECT_TRUE(reported.empty()) << "waits for the player";
    }
    EXPECT_EQ(popup != nullptr, c.popup);
    if (fake) {
        EXPECT_EQ(fake->Calls, c.serviceCalls);
    }
    EXPECT_THAT(ManagerLines(), Contains(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Flows, GateTest,
    // name, bypass, service, platform asks, stored answer, offline, reported, popup, service calls, line
    ::testing::Values(
        GateCase{"BypassReportsAtOnce", true, ServiceMode::None, false, UserResponse::Unknown, false, R::Initialized,
                 false, {}, "Consent structure has been bypassed. Finishing initialization..."},
        GateCase{"NoServiceFirstLaunchOpensPopup", false, ServiceMode::None, false, UserResponse::Unknown, false,
                 std::nullopt, true, {}, "No service registered. Continuing with default consent flow..."},
        GateCase{"StoredAnswerOutOfRangeReadsAsUnknown", false, ServiceMode::None, false, static_cast<UserResponse>(99),
                 false, std::nullopt, true, {}, "User Response: Unknown"},
        GateCase{"NoServiceReturningPlayerReports", false, ServiceMode::None, false, UserResponse::Yes, false,
                 R::Initialized, false, {}, "UserConsent is already given: Yes. Finishing initialization..."},
        GateCase{"NoServiceOfflineReportsFailure", false, ServiceMode::None, false, UserResponse::Yes, true,
                 R::FailedToInitialize, false, {}, "GDPR fetching failed. Reason: No internet"},
        GateCase{"ServiceReadyConsentGiven", false, ServiceMode::Ready, false, UserResponse::No, false, R::Initialized,
                 false, {"Initialize"}, "UserConsent is already given: No. Finishing initialization..."},
        GateCase{"ServiceReadyNotAskingUnknownOpensPopup", false, ServiceMode::Ready, false, UserResponse::Unknown, false,
                 std::nullopt, true, {"Initialize"},
                 "Consent not required from CMP and UserConsent is unknown. Starting Default Consent Flow..."},
        GateCase{"ServiceFailedFallsBackToDefault", false, ServiceMode::Failed, false, UserResponse::Yes, false,
                 R::Initialized, false, {"Initialize"},
                 "Service failed to initialize. Continuing with default consent flow..."},
        GateCase{"CmpRequiredShowsPlatformForm", false, ServiceMode::Ready, true, UserResponse::Yes, false, std::nullopt,
                 false, {"Initialize", "ShowBasicConsentForm"},
                 "Consent required from CMP. Starting CMP Consent Flow..."}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return info.param.name; });

class ManagerTest : public ConsentFixture {};

// The fake asks for its form, so the start stays open until BasicClosed is raised. The three
// seconds in between are what the duration check measures.
TEST_F(ManagerTest, CmpFlowRecordsYesAndTheTimeSpentWhenTheFormCloses) {
    auto fake = RegisterFake();
    fake->CollectConsent = true;
    Start();
    fake->Report(R::Initialized);
    world->Advance(3);
    EXPECT_TRUE(reported.empty());
    fake->BasicClosed.Raise();
    fake->BasicClosed.Raise();  // a second close is not heard
    EXPECT_EQ(reported, std::vector<R>{R::Initialized});
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Yes) << "whatever the player chose in the form";
    EXPECT_GE(Manager::Instance().UserResponseDuration(), 3.0);
    // No listener may remain on the event, which is why the second close cannot report again.
    EXPECT_EQ(fake->BasicClosed.Count(), 0u);
}

TEST_F(ManagerTest, WaitsForThePrerequisiteWhateverItReports) {
    std::function<void(R)> release;
    // Says it is not ready and keeps the callback instead of calling it, so the test decides when
    // the prerequisite finishes.
    Manager::SetPrerequisite(Manager::Prerequisite{"PrivacyPolicy", [] { return false; }, [&](std::function<void(R)> cb) { release = cb; }});
    // With the bypass on, nothing but the prerequisite can hold the start back, so the report
    // arrives inside release() without a frame being stepped.
    Manager::IsConsentStructureBypassed(true);
    Start();
    EXPECT_TRUE(Said("PrivacyPolicy is required for DataUsageConsentManager. Will continue after PrivacyPolicy initialization"));
    EXPECT_TRUE(reported.empty());
    // Calling an empty std::function throws, so the test stops here if the manager never
    // subscribed.
    ASSERT_TRUE(release);
    // The prerequisite's failure is not carried over: the manager waits for an end, not for a
    // success, and still reports Initialized.
    release(R::FailedToInitialize);
    EXPECT_EQ(reported, std::vector<R>{R::Initialized});
    EXPECT_TRUE(Said("User Response: Yes"));
}

TEST_F(ManagerTest, WaitsForThePrivacyPolicyModuleByDefault) {
    using OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy;
    // Drops the prerequisite set by the fixture, which counts as ready at once, so that the
    // manager falls back to waiting for the real privacy-policy module.
    Manager::SetPrerequisite(std::nullopt);
    Manager::IsConsentStructureBypassed(true);
    Start();
    EXPECT_TRUE(Said("PrivacyPolicy is required for DataUsageConsentManager. Will continue after PrivacyPolicy initialization"));
    EXPECT_TRUE(reported.empty());
    PrivacyPolicy::Config()->Enabled(false);
    PrivacyPolicy::Instance().Initialize();  // fails at once
    EXPECT_EQ(reported, std::vector<R>{R::Initialized});
}

// Follows one update from the service through to the stored strings, the parsed maps and a
// listener. The TC string is written here with vendor 755 and purpose 1 granted, so the answer
// expected from GetConsent is known.
TEST_F(ManagerTest, ConsentFromTheServiceIsStoredParsedAndPassedOn) {
    Platform::Tcf::TcfMap written;
    written.VendorConsents = Platform::Tcf::IdSet(800);
    written.VendorConsents.Add(755);
    written.PurposeConsents.Add(1);
    const std::string tc = Platform::Tcf::TcfWriter::Write(written, Platform::Tcf::VendorEncoding::Ranges);
    auto fake = RegisterFake();
    Manager::IsConsentStructureBypassed(false);
    Engine::PlayerPrefs::SetInt("userConsent", 1);
    int heard = 0;
    auto token = Manager::AddConsentUpdated([&] { ++heard; });
    fake->Tc = tc;
    fake->Ac = "2~1.35~dv.9.35";
    fake->Map = ConsentMapType{{"S1", true}, {"S2", false}};
    // Makes the consent arrive during Start() itself, so the listener has to be added and the fake
    // filled before that call.
    fake->UpdatesWhileStarting = true;
    Start();
    // Heard inside the platform's start, before the start reports.
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Manager::GetConsent(755, {1}), UserResponse::Yes);
    EXPECT_EQ(Manager::TcString(), tc);
    EXPECT_EQ(Manager::AcString(), "2~1.35~dv.9.35");
    EXPECT_EQ(Manager::ConsentMap().Count(), 2u);
    ASSERT_TRUE(Manager::TcfMap());
    EXPECT_TRUE(Manager::TcfMap()->VendorConsents.Contains(755));
    // The IDs come from the middle part of the AC string, 1.35; the disclosed 9 is left out.
    EXPECT_EQ(Manager::AtpMap(), (std::vector<uint64_t>{1, 35}));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("DataUsageConsentManager", ""), "") << "the launch's store is never saved";
    // After removal by token a further update from the service must not reach the lambda, so the
    // count stays at 1.
    Manager::RemoveConsentUpdated(token);
    fake->Updated.Raise();
    EXPECT_EQ(heard, 1);
}

// After a string in which vendor 755 has consent for purposes 1, 3 and 4, the platform sends
// another; the vendor query answers from what that one leaves.
struct TcUpdateCase {
    friend void PrintTo(const TcUpdateCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::string next;
    // The answer for vendor 755 and purpose 1 after the second string; it is Yes only where the
    // first parse is kept.
    UserResponse answer;
    std::string line;
};

constexpr const char* kGrantsVendor755 = "CQv41IAQv41IAAFABAENCWEgALAAAAAAAAYgF5wAQF5gAAAA";

class TcUpdateTest : public ConsentFixture, public ::testing::WithParamInterface<TcUpdateCase> {};

TEST_P(TcUpdateTest, LeavesOnlyTheConsentTheNewStringGives) {
    const TcUpdateCase& c = GetParam();
    auto fake = RegisterFake();
    Engine::PlayerPrefs::SetInt("userConsent", 1);
    // The fake never reports in this test, so both updates are taken in while the start is still
    // pending.
    Start();
    fake->Tc = kGrantsVendor755;
    fake->Updated.Raise();
    // Stops the test if the first grant did not take, because an Unknown after the second string
    // would then not show that anything had been withdrawn.
    ASSERT_EQ(Manager::GetConsent(755, {1, 3, 4}), UserResponse::Yes);
    fake->Tc = c.next;
    fake->Updated.Raise();
    // Has to run before the log is read: in the last case the expected line is written by this
    // very query, and it names purpose 1 alone, unlike the query above for 1, 3 and 4.
    EXPECT_EQ(Manager::GetConsent(755, {1}), c.answer);
    EXPECT_THAT(ManagerLines(), Contains(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Strings, TcUpdateTest,
    ::testing::Values(
        TcUpdateCase{"EmptyKeepsTheLastParse", "", UserResponse::Yes, "TCString is null or empty"},
        TcUpdateCase{"RefusedAnswersAsWithNoString", "CQv41IAQv41IAAFABAaNCWEgAAAAAAAAAAYgAAAAAAAA",
                     UserResponse::Unknown,
                     "TCString could not be parsed: TC string consent language is not two letters A-Z"},
        TcUpdateCase{"RefusedIsNotReadAsConsent", "not a consent string", UserResponse::Unknown,
                     "TcfMap is null. Returning Unknown for vendor 755 and purposes 1"}),
    [](const ::testing::TestParamInfo<TcUpdateCase>& info) { return info.param.name; });

TEST_F(ManagerTest, KeepsTheFirstServiceRegistered) {
    auto first = RegisterFake();
    auto second = std::make_shared<FakeConsentService>();
    Manager::RegisterService(second);
    // Compares pointers, since both services have the same type and could not be told apart by
    // name.
    EXPECT_EQ(Manager::Service().get(), first.get());
    EXPECT_THAT(ManagerLines(), Contains("Registering Service: FakeConsentService"));
}

TEST_F(ManagerTest, BypassAnswersYesAndIgnoresWrites) {
    Manager::IsConsentStructureBypassed(true);
    Manager::SetUserConsent(UserResponse::No);
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Yes);
    // -1 is the fallback given for an absent key, so this shows that the bypassed write stored
    // nothing, rather than storing some other answer.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("userConsent", -1), -1);
    Manager::IsConsentStructureBypassed(false);
    Manager::SetUserConsent(UserResponse::No);
    // The same write goes through once the bypass is off, and No is stored as 2.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("userConsent", -1), 2);
    EXPECT_THAT(ManagerLines(), Contains("Setting user consent as No"));
}

TEST_F(ManagerTest, DisabledConfigurationFailsWithoutAFlow) {
    Config()->Enabled(false);
    // A stored No that has to stay readable: disabling the module fails its start but does not
    // change the player's answer.
    Engine::PlayerPrefs::SetInt("userConsent", 2);
    Start();
    EXPECT_EQ(reported, std::vector<R>{R::FailedToInitialize});
    EXPECT_EQ(Manager::Instance().FailureReason(), OrvendellGames::Tinkwell::FailureReason::Disabled);
    EXPECT_EQ(Manager::UserConsent(), UserResponse::No);
}

}  // namespace
}  // namespace ConsentTest
