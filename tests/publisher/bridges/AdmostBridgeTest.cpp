/*
 * Starts the Admost bridge under chosen consent answers, regions, assets and client plans, then
 * checks the state, failure reason, log lines and the configuration the client recorded. One
 * parameterised suite covers what consent sends to the client, another covers how the start ends;
 * the plain tests cover waiting for consent and the thread of the report. Bridge and clients are
 * singletons reached through Instance(), so a test sets its answers and plans first, settles
 * consent, and calls Initialize last. The waiting test turns that order round on purpose.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/data/Resources.h"
#include "publisher/bridges/OVAdmostBridge.h"
#include "tests/publisher/bridges/BridgeFixture.h"

namespace BridgeTesting {
namespace {

using OrvendellGames::Bridges::OVAdmostBridge;
using Platform::Sdk::Admost;
using Platform::Sdk::AdmostConfiguration;
using ::testing::Contains;

constexpr const char* kLogger = "Admost Bridge";

class AdmostBridgeTest : public BridgeFixture {
protected:
    static OVAdmostBridge& Bridge() { return OVAdmostBridge::Instance(); }
    static InitializationResult BridgeState() { return Bridge().State().Value(); }
    // The configuration the client was started with; fails the test when it was not started.
    static AdmostConfiguration Started() {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing start is
        // recorded as a failure and the caller goes on with a default configuration.
        auto configuration = Admost::Instance().LastConfiguration();
        EXPECT_TRUE(configuration.has_value()) << "the client was not started";
        return configuration.value_or(AdmostConfiguration{});
    }
    // Resources read from a folder of this test's own, with or without an AdmostConfig asset.
    void UseAssets(const std::optional<std::string>& admostConfig) {
        const auto root = folder / "assets";
        std::filesystem::create_directories(root / "Resources" / "Config");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the root is switched. With nullopt the Config folder exists but holds no file.
        if (admostConfig) std::ofstream(root / "Resources" / "Config" / "AdmostConfig.json") << *admostConfig;
        Engine::Resources::SetRoot(root);
    }
};

// The player's Admost answer and the region, as the client receives them.
struct ConsentCase {
    // Used as the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    std::optional<bool> answer;
    Area area;
    bool child;
    // nullopt means the argument must be absent from the call, which is not the same as sending
    // "0" for a refusal.
    std::optional<std::string> userConsent;
    std::string gdpr, ccpa, logged;
};

class AdmostConsent : public AdmostBridgeTest, public testing::WithParamInterface<ConsentCase> {};

TEST_P(AdmostConsent, ReachesTheClientRecord) {
    const ConsentCase& c = GetParam();
    Answer(OVAdmostBridge::ADMOST_TEMPLATE_ID, c.answer);
    // The other template gets the opposite answer, so reading the wrong one shows up. In the unset
    // case it is true: a bridge that read it would send "1" where no value is expected.
    Answer("ocv9HNX_g", !c.answer.value_or(false));  // another template's answer is not read
    fake->Region = c.area;
    // A static flag that outlives the test, so each case writes it, false included; otherwise the
    // ChildApp case could colour a later one.
    OVAdmostBridge::IsChildApp = c.child;
    SettleConsent();
    // No frame is stepped between this call and Started(), so with consent already settled the
    // client has to be called inside Initialize itself.
    Bridge().Initialize();
    const AdmostConfiguration record = Started();
    EXPECT_EQ(record.AppId, "desktop-admost-app-id");
    EXPECT_EQ(record.UserChild, c.child ? "1" : "0");
    EXPECT_FALSE(record.IsHuaweiApp);
    EXPECT_TRUE(record.IsApiHttps);
    EXPECT_EQ(record.UserConsent, c.userConsent);
    // Looks at the recorded call as well as the configuration: the argument itself has to be left
    // out when the player has no answer.
    EXPECT_EQ(Admost::Instance().Calls().Last("Initialize")->HasArg("userConsent"),
              c.userConsent.has_value());
    EXPECT_EQ(record.SubjectToGDPR, c.gdpr);
    EXPECT_EQ(record.SubjectToCCPA, c.ccpa);
    EXPECT_TRUE(Said(kLogger, "Admost consent: " + c.logged));
}

// The area flags follow the region and not the answer. EuropeEconomicArea gives GDPR "1" and CCPA
// "0", California gives "0" and "1", Safe gives "0" for both. NoInCalifornia therefore expects
// consent "0" next to CCPA "1".
const ConsentCase kConsentCases[] = {
    {"YesInTheEea", true, Area::EuropeEconomicArea, false, "1", "1", "0", "Yes"},
    {"NoInCalifornia", false, Area::California, false, "0", "0", "1", "No"},
    {"UnsetLeavesConsentOutButSendsTheAreaFlags", std::nullopt, Area::EuropeEconomicArea, false, std::nullopt,
     "1", "0", "Unknown"},
    {"SafeRegionSendsBothFlagsOff", true, Area::Safe, false, "1", "0", "0", "Yes"},
    {"ChildApp", false, Area::Safe, true, "0", "0", "0", "No"},
};
INSTANTIATE_TEST_SUITE_P(Bridges, AdmostConsent, testing::ValuesIn(kConsentCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdmostBridgeTest, WaitsForTheConsentModuleWhateverItReports) {
    Bridge().Initialize();
    EXPECT_TRUE(Said(kLogger,
                     "DataUsageConsentManager is required for OVAdmostBridge. Will continue after "
                     "DataUsageConsentManager initialization"));
    // A frame passes with consent still open, which tells real waiting from a start that was
    // merely queued for the next frame.
    Step();
    EXPECT_EQ(Admost::Instance().Calls().Count("Initialize"), 0u);
    EXPECT_EQ(BridgeState(), InitializationResult::Initializing);
    // The module reports failure here, and the bridge must take that as the end of its wait, not
    // as a failure of its own.
    SettleConsent(false);
    ASSERT_TRUE(FramesUntil([] { return BridgeState() == InitializationResult::Initialized; }));
    // A failed consent module has no answers: consent stays unset.
    EXPECT_FALSE(Started().UserConsent.has_value());
}

// What the bridge makes of its asset and of each client answer.
struct StartCase {
    std::string name;
    std::optional<std::string> asset;  // none: shipped assets; "" written as-is; absent: no asset
    // Needed as a separate flag because a nullopt asset already means the shipped ones.
    bool assetMissing;
    AnswerPlan plan;
    InitializationResult state;
    // Unknown doubles as "no failure": the cases that succeed or are still running expect it.
    FailureReason reason;
    std::string error;  // the bridge's error line; empty: none
};

class AdmostStart : public AdmostBridgeTest, public testing::WithParamInterface<StartCase> {};

TEST_P(AdmostStart, ReportsAsTheClientAnswers) {
    const StartCase& c = GetParam();
    SettleConsent();
    // Three outcomes: the shipped assets stay in use, the root moves to a folder without the file,
    // or it moves to one holding the given text.
    if (c.assetMissing || c.asset) UseAssets(c.asset);
    Admost::Instance().SetAnswer("Initialize", c.plan);
    Bridge().Initialize();
    // One second outlasts the 0.5 second delay of LaterFromItsThread. It also gives
    // NeverStaysInitializing time to go wrong, since the wait below is satisfied at once when the
    // expected state is Initializing.
    world->Advance(1);
    // The result is ignored because the comparison after it fails with the actual state, which
    // says more than a timeout.
    FramesUntil([&] { return BridgeState() == c.state; });
    EXPECT_EQ(BridgeState(), c.state);
    EXPECT_EQ(Bridge().FailureReason(), c.reason);
    std::vector<std::string> errors;
    // Drops the general "Initialization failed" lines and cuts the context after the first
    // newline, leaving only the errors specific to the cause.
    for (const auto& e : Entries(kLogger))
        if (e.Type == Engine::LogType::Error && e.Message.find("Initialization failed") == std::string::npos)
            errors.push_back(e.Message.substr(0, e.Message.find('\n')));
    // An empty expectation is strict and allows no specific error at all, while a given text only
    // has to be among those logged.
    if (c.error.empty())
        EXPECT_THAT(errors, testing::IsEmpty());
    else
        EXPECT_THAT(errors, Contains(c.error));
}

// The client's error text has to reach the log: "network down" becomes "OnInitialized: network
// down" with reason ThirdParty. Trouble with the asset is InvalidConfig instead, even though the
// client's plan would have succeeded.
const StartCase kStartCases[] = {
    {"AtOnce", std::nullopt, false, AnswerPlan::Immediate(), InitializationResult::Initialized,
     FailureReason::Unknown, ""},
    {"InsideTheCall", std::nullopt, false, AnswerPlan::Inline(), InitializationResult::Initialized,
     FailureReason::Unknown, ""},
    {"LaterFromItsThread", std::nullopt, false, AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker),
     InitializationResult::Initialized, FailureReason::Unknown, ""},
    {"WithAnError", std::nullopt, false,
     AnswerPlan::Failure("NoNetwork", "network down", AnswerThread::Worker),
     InitializationResult::FailedToInitialize, FailureReason::ThirdParty, "OnInitialized: network down"},
    {"NeverStaysInitializing", std::nullopt, false, AnswerPlan::Never(), InitializationResult::Initializing,
     FailureReason::Unknown, ""},
    {"AssetMissing", std::nullopt, true, AnswerPlan::Immediate(), InitializationResult::FailedToInitialize,
     FailureReason::InvalidConfig, ""},
    {"ApplicationIdEmpty", R"({"AndroidAppId": ""})", false, AnswerPlan::Immediate(),
     InitializationResult::FailedToInitialize, FailureReason::InvalidConfig, "Application ID is invalid!"},
};
INSTANTIATE_TEST_SUITE_P(Bridges, AdmostStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdmostBridgeTest, ReportsAndSetsTheUserIdOnTheMainThread) {
    // Both clients answer from a worker thread, so the bridge has to bring the results back to the
    // main thread itself.
    Admost::Instance().SetAnswer("Initialize", AnswerPlan::Immediate(AnswerThread::Worker));
    Platform::Sdk::Adjust::Instance().SetAnswer(
        "GetAdid", AnswerPlan::Immediate(AnswerThread::Worker).With({{"adid", "adid-42"}}));
    std::vector<bool> reportedOnMain;
    // Must be subscribed before the start to see the report. Calls with init set are not counted,
    // only the change to Initialized.
    Bridge().State().Subscribe([&](bool init, InitializationResult r) {
        if (!init && r == InitializationResult::Initialized)
            reportedOnMain.push_back(Engine::MainThreadQueue::IsMainThread());
    });
    SettleConsent();
    Bridge().Initialize();
    // The user id is the last step of the chain, so once it is there the start and its report are
    // over.
    ASSERT_TRUE(FramesUntil([] { return Admost::Instance().AttributionUserId().has_value(); }));
    // Comparing the whole vector checks two things: the success was reported exactly once, and on
    // the main thread.
    EXPECT_EQ(reportedOnMain, std::vector<bool>{true});
    EXPECT_EQ(*Admost::Instance().AttributionUserId(), "adid-42");
    EXPECT_TRUE(Said(kLogger, "OnInitialized"));
    EXPECT_TRUE(Said(kLogger, "Admost SDK adjust user id: adid-42"));
    // The user id is asked for only after the start succeeded.
    EXPECT_EQ(Admost::Instance().Calls().Names(),
              (std::vector<std::string>{"Initialize", "SetAttributionUserId"}));
}

}  // namespace
}  // namespace BridgeTesting
