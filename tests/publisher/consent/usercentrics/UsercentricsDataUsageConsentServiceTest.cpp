#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/data/Resources.h"
#include "publisher/consent/usercentrics/UsercentricsDataUsageConsentService.h"
#include "publisher/framework/ResetRegistry.h"
#include "tests/publisher/ModuleFixture.h"

using namespace OrvendellGames::DataUsageConsent;
using namespace OrvendellGames::DataUsageConsent::Services::Usercentrics;
using nlohmann::json;
using OrvendellGames::Tinkwell::FailureReason;
using OrvendellGames::Tinkwell::InitializationResult;
using Platform::Sdk::AnswerPlan;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Adapter = UsercentricsDataUsageConsentService;

class UsercentricsServiceTest : public ModuleTesting::ModuleFixture {
protected:
    // The network is set reachable because the adapter's start fails at once when offline. The
    // adapter is fetched after the base setup, since a reset there makes an earlier pointer
    // useless.
    void SetUp() override {
        ModuleFixture::SetUp();
        Platform::Sdk::RegisterUsercentricsStandIn();
        Engine::Application::internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        adapter = &Adapter::Instance();
    }
    // These two values are static and outlive the test. Left as a case set them, they would make
    // later starts fail as if in the editor or on another platform.
    void TearDown() override {
        Engine::Application::isEditor = false;
        Engine::Application::platform = Engine::RuntimePlatform::Android;
        ModuleFixture::TearDown();
    }
    // The adapter's lines without the logger's suffix ("[!] " leads a Fatal one).
    static std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : Lines(std::string(Adapter::kLoggerName))) {
            // Cuts at the last newline followed by a bracket, so a message with line breaks of its
            // own, such as indented JSON, stays whole. Trailing spaces go as well: a country line
            // without a code is compared as "Country code:".
            std::string text = line.substr(0, line.rfind("\n["));
            while (!text.empty() && text.back() == ' ') text.pop_back();
            out.push_back(text);
        }
        return out;
    }
    // Compares whole lines and not parts of them, so an expected text must carry the "[!] " lead
    // where the line has one.
    static bool Said(const std::string& text) {
        auto lines = Said();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    // Starts the adapter and steps until it reports (bounded by `frames` of 0.1 s).
    InitializationResult Start(int frames = 50) {
        // The default of 50 steps covers five seconds of world time. A start that is still waiting
        // when the bound is reached comes back as Initializing, which one test relies on.
        adapter->Initialize();
        world->StepUntil([&] { return adapter->State().Value() != InitializationResult::Initializing; },
                         frames, 0.1);
        return adapter->State().Value();
    }
    // Plans for a start that succeeds with this status and the TCF data inside the call.
    void PlanStart(const json& status) {
        // A later SetAnswer for the same call takes the place of the plan made here, so a test can
        // lay this base first and then change a single answer.
        client.SetAnswer("Initialize", AnswerPlan::Immediate().With(status));
        client.SetAnswer("GetCmpData", AnswerPlan::Immediate().With({{"activeVariant", "TCF"}}));
        client.SetAnswer("GetTCFData", AnswerPlan::Inline().With({{"tcString", "TC-1"}}));
        client.SetAnswer("GetAdditionalConsentModeData",
                         AnswerPlan::Immediate().With({{"acString", "AC-1"}}));
        client.SetAnswer("GetUSPData", AnswerPlan::Immediate().With({{"uspString", "1YNN"}}));
    }

    Adapter* adapter = nullptr;  // made after the fixture's reset
    Platform::Sdk::Usercentrics& client = Platform::Sdk::Usercentrics::Instance();
};

// Two entries, one accepted and one declined; the count shows up in the expected line "Consents
// (2):".
const json kConsents = {{{"templateId", "Jy6PlrM3"}, {"status", true}},
                        {{"templateId", "ocv9HNX_g"}, {"status", false}}};

// Builds the status the client returns from its start. Members that are switched off are left out
// of the object altogether, which lets a test tell an absent consent list from an empty one.
json Status(bool shouldCollect, std::optional<bool> bannerRequired, bool withConsents = true) {
    json s = {{"shouldCollectConsent", shouldCollect},
              {"location", {{"countryCode", "DE"}, {"regionCode", "DEBE"}}}};
    if (bannerRequired)
        s["geolocationRuleset"] = {{"activeSettingsId", "s"}, {"bannerRequiredAtLocation", *bannerRequired}};
    if (withConsents) s["consents"] = kConsents;
    return s;
}

struct ReadyCase {
    const char* name;
    json status;
    // Applied after the common plans, so a row lists just the answers that differ from a good
    // start.
    std::vector<std::pair<const char*, AnswerPlan>> plans;  // over PlanStart's
    InitializationResult result;
    FailureReason reason;
    bool updatedBeforeReport;  // ConsentUpdated came during the start
    // Unset when the start ends without CMP data. A start that crashes later can still have an
    // area, because that was settled before the crash.
    std::optional<Area> area;
    std::string line;  // a line the adapter wrote
};

void PrintTo(const ReadyCase& c, std::ostream* os) {
    *os << c.name;
}

class UsercentricsReadyTest : public UsercentricsServiceTest,
                              public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(UsercentricsReadyTest, StartsAsThePlatformAnswers) {
    const ReadyCase& c = GetParam();
    PlanStart(c.status);
    for (const auto& [call, plan] : c.plans) client.SetAnswer(call, plan);
    // Both handlers write to one list, which captures their order as well as their number. They
    // are added before the start so that an event raised during it is not missed.
    std::vector<std::string> order;
    adapter->AddConsentUpdated([&] { order.push_back("ConsentUpdated"); });
    adapter->WhenReady([&](InitializationResult) { order.push_back("Ready"); });

    EXPECT_EQ(Start(), c.result);
    EXPECT_EQ(adapter->FailureReason(), c.reason);
    if (c.updatedBeforeReport)
        EXPECT_THAT(order, ElementsAre("ConsentUpdated", "Ready"));
    else
        EXPECT_THAT(order, ElementsAre("Ready"));
    EXPECT_EQ(adapter->CurrentArea(), c.area);
    EXPECT_TRUE(Said(c.line)) << c.line;
    // A failed start need not have fetched the strings or subscribed to the client, so the
    // remaining checks hold for successful rows alone.
    if (c.result != InitializationResult::Initialized) return;
    EXPECT_EQ(adapter->TCString(), "TC-1");
    EXPECT_EQ(adapter->ACString(), "AC-1");
    EXPECT_EQ(adapter->USPString(), "1YNN");
    // Counted exactly, because a second subscription would make the adapter handle an update
    // twice.
    EXPECT_EQ(client.Calls().Count("SubscribeOnConsentUpdated"), 1u);
    EXPECT_EQ(client.Calls().Count("SubscribeOnConsentMediation"), 1u);
}

// ConsentUpdated is expected during the start when nothing is to be collected but a banner is
// required here, meaning an answer already exists; PreviouslyGiven is the plain case. The crash in
// the ready sequence has that same status yet expects no event, since it strikes first. The area
// follows the CMP variant: TCF gives the European area, Default gives Safe and no data gives none.
// An absent consent list does not fail a start, while a client error or an exception does, with
// ThirdParty as the reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsercentricsReadyTest,
    ::testing::Values(
        ReadyCase{"ConsentRequiredAndFormWanted",
                  Status(true, true),
                  {},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  false,
                  Area::EuropeEconomicArea,
                  "Consent required: True"},
        ReadyCase{"NotRequiredHere",
                  Status(false, false),
                  {},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  false,
                  Area::EuropeEconomicArea,
                  "Consent required in this location: False"},
        ReadyCase{"PreviouslyGiven",
                  Status(false, true),
                  {},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  true,
                  Area::EuropeEconomicArea,
                  "Consents (2):"},
        ReadyCase{"DefaultVariantIsSafe",
                  Status(false, true),
                  {{"GetCmpData", AnswerPlan::Immediate().With({{"activeVariant", "Default"}})}},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  true,
                  Area::Safe,
                  "Current area: Safe"},
        ReadyCase{"CmpDataAbsent",
                  Status(true, true),
                  {{"GetCmpData", AnswerPlan::Never()}},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  false,
                  std::nullopt,
                  "CMP Data is null"},
        ReadyCase{"AbsentListLocationAndRuleset",
                  json{{"shouldCollectConsent", false}},
                  {},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  false,
                  Area::EuropeEconomicArea,
                  "Country code:"},
        ReadyCase{"AbsentListWhereAnAnswerExists",
                  Status(false, true, false),
                  {},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  true,
                  Area::EuropeEconomicArea,
                  "Consents are null"},
        ReadyCase{"ClientError",
                  Status(true, true),
                  {{"Initialize", AnswerPlan::Failure("NetworkError", "no route")}},
                  InitializationResult::FailedToInitialize,
                  FailureReason::ThirdParty,
                  false,
                  std::nullopt,
                  "no route"},
        ReadyCase{"ClientThrowsWhileStarting",
                  Status(true, true),
                  {{"Initialize", AnswerPlan::Failure("Throw", "client crashed")}},
                  InitializationResult::FailedToInitialize,
                  FailureReason::ThirdParty,
                  false,
                  std::nullopt,
                  "[!] Error occurred while initializing Usercentrics"},
        ReadyCase{"ClientThrowsInTheReadySequence",
                  Status(false, true),
                  {{"GetAdditionalConsentModeData", AnswerPlan::Failure("Crash", "no AC data")}},
                  InitializationResult::FailedToInitialize,
                  FailureReason::ThirdParty,
                  false,
                  Area::EuropeEconomicArea,
                  "[!] Error occurred while initializing Usercentrics"},
        ReadyCase{"TcfCallbackLater",
                  Status(true, true),
                  {{"GetTCFData", AnswerPlan::AfterDelay(0.5).With({{"tcString", "TC-1"}})}},
                  InitializationResult::Initialized,
                  FailureReason::Unknown,
                  false,
                  Area::EuropeEconomicArea,
                  "Current area: EuropeEconomicArea"}),
    [](const auto& info) { return std::string(info.param.name); });

// The status holds a single member, so the location, ruleset and consent list are all absent. The
// map must then be present but empty: dereferencing it relies on the optional having a value.
TEST_F(UsercentricsServiceTest, AbsentMembersReadAsEmptyCodesAndFalse) {
    PlanStart({{"shouldCollectConsent", false}});
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_EQ(adapter->CountryCode(), "");
    EXPECT_EQ(adapter->RegionCode(), "");
    EXPECT_FALSE(adapter->IsConsentRequiredInThisLocation());
    EXPECT_FALSE(adapter->ShouldCollectConsent());
    EXPECT_THAT(*adapter->ConsentMap(), IsEmpty());
}

// Six steps outlast the 0.5 s delay, so the string has arrived, but the start looks for it at
// intervals and has not noticed yet. Two more steps reach the next check. Finishing straight from
// the callback would fail the first state check.
TEST_F(UsercentricsServiceTest, TheTcfWaitChecksEveryPollUntilTheDataComes) {
    PlanStart(Status(true, true));
    client.SetAnswer("GetTCFData", AnswerPlan::AfterDelay(0.5).With({{"tcString", "TC-1"}}));
    adapter->Initialize();
    for (int i = 0; i < 6; ++i) Step();
    EXPECT_EQ(adapter->State().Value(), InitializationResult::Initializing);
    EXPECT_EQ(adapter->TCString(), "TC-1") << "the data has come; the start goes on at the next check";
    Step();
    Step();
    EXPECT_EQ(adapter->State().Value(), InitializationResult::Initialized);
}

TEST_F(UsercentricsServiceTest, ATcfCallbackThatNeverComesHoldsTheStartUntilTheServiceIsGone) {
    PlanStart(Status(true, true));
    client.SetAnswer("GetTCFData", AnswerPlan::Never());
    // 600 steps of 0.1 s make a minute of world time, and the start must still be waiting: it has
    // no time limit of its own for this callback.
    EXPECT_EQ(Start(600), InitializationResult::Initializing);
    // A reset drops the service while it waits; the wait ends without touching it.
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    // Steps on so that a wait left over from before the reset would get its chance to run. The
    // adapter pointer is not used from here on; the client's record shows that the start did not
    // continue to its subscriptions.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(client.Calls().Count("SubscribeOnConsentUpdated"), 0u);
}

// The arranging step is a function so that it runs inside the test, after the fixture has set the
// network reachable; done earlier, its change would be overwritten.
struct CheckCase {
    const char* name;
    std::function<void()> arrange;
    FailureReason reason;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class UsercentricsCheckTest : public UsercentricsServiceTest,
                              public ::testing::WithParamInterface<CheckCase> {};

// No step is taken between the start and the checks, so these failures must come within the call
// itself. The empty call record shows that the client was not reached at all.
TEST_P(UsercentricsCheckTest, FailsBeforeTheClientIsAsked) {
    GetParam().arrange();
    adapter->Initialize();
    EXPECT_EQ(adapter->State().Value(), InitializationResult::FailedToInitialize) << "at once";
    EXPECT_EQ(adapter->FailureReason(), GetParam().reason);
    EXPECT_EQ(client.Calls().Count(), 0u);
}

// Each case breaks one condition and expects a reason of its own. NoConfiguration moves the
// resource root to another folder, so the adapter finds no usable configuration there.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsercentricsCheckTest,
    ::testing::Values(CheckCase{"Offline",
                                [] {
                                    Engine::Application::internetReachability =
                                        Engine::NetworkReachability::NotReachable;
                                },
                                FailureReason::NoInternet},
                      CheckCase{"NoConfiguration",
                                [] { Engine::Resources::SetRoot(TestSupport::SourcePath("tests/support")); },
                                FailureReason::InvalidConfig},
                      CheckCase{"InTheEditor", [] { Engine::Application::isEditor = true; },
                                FailureReason::InEditor}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsercentricsServiceTest, TheClientStartsWithThePlatformsIdsAndTheOptions) {
    struct Case {
        Engine::RuntimePlatform platform;
        const char* settingsId;
        InitializationResult result;
    };
    for (const Case& c :
         {Case{Engine::RuntimePlatform::Android, "pelliquin-android-settings",
               InitializationResult::Initialized},
          Case{Engine::RuntimePlatform::IPhonePlayer, "pelliquin-ios-settings",
               InitializationResult::Initialized},
          Case{Engine::RuntimePlatform::LinuxPlayer, "", InitializationResult::FailedToInitialize}}) {
        SCOPED_TRACE(c.settingsId);
        // Each platform needs an adapter that has not started yet, so the reset comes first and a
        // new instance is fetched afterwards. The fixture's own pointer belongs to the time before
        // the reset and is not used in this loop. The platform is set before the start, which
        // picks the settings id by it.
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        ResetStandIns();
        Engine::Application::platform = c.platform;
        PlanStart(Status(true, true));
        Adapter& fresh = Adapter::Instance();
        fresh.Initialize();
        world->StepUntil([&] { return fresh.State().Value() != InitializationResult::Initializing; }, 50,
                         0.1);
        EXPECT_EQ(fresh.State().Value(), c.result);
        auto call = client.Calls().Last("Initialize");
        // The call is expected on LinuxPlayer as well, although that start fails. Unlike the early
        // checks, this failure comes after the client has been asked.
        ASSERT_TRUE(call);
        EXPECT_EQ(call->Arg("objectName"), "Usercentrics");
        EXPECT_EQ(call->Arg("settingsId"), c.settingsId);
        EXPECT_EQ(client.Options().Android.StatusBarColor, "#1E1E2E");
    }
}

// An update replaces the held values as a set. A string missing from the event clears the old one,
// so AC-1 from the start must not survive next to the new TC-2.
TEST_F(UsercentricsServiceTest, ConsentUpdatesReplaceTheStringsAndTheMap) {
    PlanStart(Status(true, true));
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    int updates = 0;
    adapter->AddConsentUpdated([&] { ++updates; });
    Platform::Sdk::UsercentricsConsentUpdatedEvent event;
    event.controllerId = "c-7";
    event.tcString = "TC-2";
    event.consents =
        Platform::Sdk::UsercentricsConsents{{"a", true, "", ""}, {"b", false, "", ""}, {"a", false, "", ""}};
    client.RaiseConsentUpdated(event);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(adapter->TCString(), "TC-2");
    EXPECT_EQ(adapter->ACString(), "") << "absent in the event";
    ConsentMapType expected;
    expected["a"] = false;  // listed twice: the last status stays
    expected["b"] = false;
    EXPECT_EQ(*adapter->ConsentMap(), expected);
    EXPECT_TRUE(Said("Controller ID: c-7"));
    EXPECT_TRUE(Said("AC String: null"));
    // The log counts the entries of the list, three, while the map holds two keys because "a" is
    // listed twice, first true and then false.
    EXPECT_TRUE(Said("Consents (3):"));

    // An empty list is still an update: it raises the event and clears the map, where keeping the
    // old entries would leave outdated answers. Its log line differs from the one for an absent
    // list.
    client.RaiseConsentUpdated({"c-8", "TC-3", "AC-3", "1YYN", Platform::Sdk::UsercentricsConsents{}});
    EXPECT_EQ(updates, 2);
    EXPECT_THAT(*adapter->ConsentMap(), IsEmpty());
    EXPECT_EQ(adapter->USPString(), "1YYN");
    EXPECT_EQ(Said().back(), "Consents are empty");
}

// Compares line counts around each event, so any output for the step that was not applied is
// caught, whatever its text.
TEST_F(UsercentricsServiceTest, OnlyAppliedMediationStepsAreLogged) {
    PlanStart(Status(true, true));
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    const size_t before = Said().size();
    client.RaiseConsentMediation({"Firebase", false, "skipped"});
    EXPECT_EQ(Said().size(), before);
    client.RaiseConsentMediation({"Firebase", true, "applied"});
    ASSERT_EQ(Said().size(), before + 1);
    // Removes the fixed lead and parses the rest, so the order of keys and the spacing in the
    // logged JSON do not matter.
    EXPECT_EQ(json::parse(Said().back().substr(std::string("Consent mediation event: ").size())),
              json({{"dataProcessor", "Firebase"}, {"applied", true}, {"message", "applied"}}));
}

// Both layers go through the same steps, with member pointers picking the method that shows the
// layer and the one that adds its closed handler. That way the two forms are held to the same
// behaviour.
TEST_F(UsercentricsServiceTest, LayersRaiseTheirClosedEventWhenDismissed) {
    struct Case {
        const char* name;
        void (Adapter::*show)();
        const char* call;
        Engine::EventToken (Adapter::*add)(Adapter::Handler);
        const char* closedLine;
    };
    for (const Case& c : {Case{"first", &Adapter::ShowBasicConsentForm, "ShowFirstLayer",
                               &Adapter::AddBasicConsentFormClosed, "First layer closed."},
                          Case{"second", &Adapter::ShowAdvancedConsentForm, "ShowSecondLayer",
                               &Adapter::AddAdvancedConsentFormClosed, "Second layer closed."}}) {
        SCOPED_TRACE(c.name);
        client.SetAnswer(c.call, AnswerPlan::AfterDelay(1));
        int closed = 0;
        auto token = (adapter->*c.add)([&] { ++closed; });
        (adapter->*c.show)();
        EXPECT_EQ(client.Calls().Count(c.call), 1u);
        // Nine steps stay short of the one second delay and eleven pass it. The handler must
        // therefore wait for the client's answer and not fire as soon as the layer is asked for.
        for (int i = 0; i < 9; ++i) Step();
        EXPECT_EQ(closed, 0);
        Step();
        Step();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Said().back(), c.closedLine);

        // A client that cannot show the layer still lets the waiting flow go on.
        client.SetAnswer(c.call, AnswerPlan::Failure("Crash", "no activity"));
        (adapter->*c.show)();
        // No step is taken after the failed call, so the closed event has to come from within it.
        // The count goes from one to two because the same handler is still registered; without
        // this event, a flow waiting for the form would hang.
        EXPECT_EQ(closed, 2);
        EXPECT_TRUE(Logged("no activity"));
        (void)token;
    }
}

// The layer is shown without a start, so its settings cannot depend on what a start fetches. Both
// sides are compared as parsed JSON, which ignores spacing and key order.
TEST_F(UsercentricsServiceTest, TheSecondLayerTakesTheAndroidOptions) {
    adapter->ShowAdvancedConsentForm();
    const json settings = json::parse(client.Calls().Last("ShowSecondLayer")->Arg("bannerSettings"));
    EXPECT_EQ(settings, json::parse(R"({
        "generalStyleSettings": {"textColor": "", "layerBackgroundColor": "", "linkColor": "", "logo": "", "font": "",
                                 "links": "Undefined", "androidDisableSystemBackButton": true,
                                 "androidStatusBarColor": "#1E1E2E", "androidWindowFullscreen": true},
        "secondLayerStyleSettings": {"showCloseButton": true}})"));
    // The configuration used above has the back button disabled, so that check alone could not
    // tell a copied option from a fixed true. Turning it off here proves that the value is passed
    // through.
    Platform::Sdk::UsercentricsOptions options;
    options.Android.DisableSystemBackButton = false;
    EXPECT_FALSE(Adapter::SecondLayerSettings(options).generalStyleSettings->androidDisableSystemBackButton);
}

// Covers the three ways data can come: TCF data after a delay, AC data inside the call and USP
// data not at all. The log operations work without a start.
TEST_F(UsercentricsServiceTest, LogOperationsWriteTheClientsData) {
    client.SetAnswer("GetTCFData", AnswerPlan::AfterDelay(0.2).With({{"tcString", "TC-9"}}));
    client.SetAnswer("GetAdditionalConsentModeData", AnswerPlan::Immediate().With({{"acString", "AC-9"}}));
    client.SetAnswer("GetUSPData", AnswerPlan::Never());
    adapter->LogTCFData();
    adapter->LogACData();
    adapter->LogUSPData();
    // ElementsAre allows no further lines, so this also shows that a missing USP answer leaves no
    // bare heading behind. The provider list is written as an empty array although the plan named
    // just the string.
    EXPECT_THAT(Said(), ElementsAre("AC Data:",
                                    json({{"acString", "AC-9"}, {"adTechProviders", json::array()}}).dump(2)))
        << "no USP data, no lines; the TCF data comes later";
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_THAT(Said(), Contains("TCF Data:"));
    EXPECT_EQ(Said().back(), json({{"tcString", "TC-9"}}).dump(2));

    client.SetAnswer("GetUSPData", AnswerPlan::Immediate().With({{"uspString", "1YNN"}}));
    adapter->LogUSPData();
    EXPECT_THAT(Said(), Contains("USP Data:"));
    // A client that throws must not bring down the caller: the call returns and the error ends up
    // in the log.
    client.SetAnswer("GetAdditionalConsentModeData", AnswerPlan::Failure("Crash", "no AC"));
    adapter->LogACData();
    EXPECT_TRUE(Logged("Error occurred while reading the AC data"));
}

}  // namespace

namespace {

// The hook is called twice, and after Boot the manager must still hold the one adapter instance
// that the fixture knows, not a second object.
TEST_F(UsercentricsServiceTest, TheLoadHookRegistersTheServiceWithTheConsentManager) {
    RegisterUsercentricsDataUsageConsent();
    RegisterUsercentricsDataUsageConsent();
    world->Boot();
    // The cast brings the adapter to the interface type the manager stores, so both sides are
    // pointers to the same base.
    EXPECT_EQ(DataUsageConsentManager::Service().get(), static_cast<IDataUsageConsentService<>*>(adapter));
    EXPECT_TRUE(Logged("Registering Service: UsercentricsDataUsageConsentService"));
}

}  // namespace
