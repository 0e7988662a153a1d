/*
 * Runs the Admost remote configuration service through the module and checks when it reports, with
 * which failure reason, and what the bound fields and typed reads receive. The tests share one
 * Admost client instance: they give it remote values and, where needed, a plan for its answer, and
 * a small bridge starts it. A service that has been given the bridge follows its result; without
 * one it is ready inside the call. The plan is set before the bridge starts, and simulated time is
 * advanced after the module has been initialized.
 */
#include <fstream>
#include <memory>
#include <optional>

#include "platform/sdk/admost/Admost.h"
#include "publisher/framework/LogManager.h"
#include "publisher/remoteconfig/admost/AdmostRemoteConfigService.h"
#include "tests/publisher/remoteconfig/ProviderFixture.h"

namespace SolvaneTesting {
namespace {

using OrvendellGames::SolvaneModule::Services::Admost::AdmostRemoteConfigService;
using OrvendellGames::Tinkwell::InitializationState;
using Platform::Sdk::Admost;
using Platform::Sdk::AnswerPlan;

// What the Admost bridge does: it starts the client and reports its answer.
class ClientBridge : public InitializationState {
public:
    using InitializationState::Initialize;
    OrvendellGames::Utilities::ILog& Logger() override { return *_logger; }

protected:
    StartRules Rules() const override { return {}; }
    void Initialize(SetResult setResult) override {
        Platform::Sdk::AdmostConfiguration configuration;
        configuration.AppId = "app-id";
        // The result setter is captured by copy because the client may answer after this method
        // has returned, two seconds later under AfterDelay(2). The error text is dropped, so the
        // bridge passes on success or failure and nothing more.
        Admost::Instance().Initialize(configuration, [setResult](bool ok, const std::string&) {
            setResult(ok ? InitializationResult::Initialized : InitializationResult::FailedToInitialize);
        });
    }

private:
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger =
        OrvendellGames::Utilities::LogManager::GetLogger("AdmostBridge");
};

class AdmostFixture : public ProviderFixture<AdmostRemoteConfigService> {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        Admost::Instance().SetRemoteValues({{"flag", "true"}, {"count", "7"}, {"ratio", "2.5"}, {"precise", "x"}});
    }
    std::shared_ptr<ClientBridge> bridge = std::make_shared<ClientBridge>();
};

struct StartCase {
    std::string name;
    bool withBridge;
    std::optional<AnswerPlan> plan;  // the client's start; none: already started before
    double seconds;                  // simulated time before the check
    InitializationResult state;
    FailureReason reason;
};

class AdmostStart : public AdmostFixture, public testing::WithParamInterface<StartCase> {};

// AfterDelay(2) is looked at from both sides of the answer: after 1 second the service is still
// Initializing, after 3 it is Initialized. With Never, 11 seconds are enough for the service to
// give up with Timeout, whereas a client that answers with a failure gives ThirdParty.
TEST_P(AdmostStart, FollowsTheBridge) {
    const StartCase& c = GetParam();
    if (c.withBridge) {
        Service().UseBridge(bridge);
        if (c.plan) Admost::Instance().SetAnswer("Initialize", *c.plan);
        bridge->Initialize();
        // Without a plan, the frame stepped here lets the bridge finish first, so the service
        // finds it ready and has to reach its result inside Module().Initialize().
        if (!c.plan) Step();
    }
    Module().Initialize();
    if (c.seconds > 0) world->Advance(c.seconds);
    EXPECT_EQ(Service().State().Value(), c.state);
    EXPECT_EQ(Service().FailureReason(), c.reason);
    if (c.state != InitializationResult::Initializing) {
        EXPECT_EQ(State(), InitializationResult::Initialized);
        EXPECT_EQ(config->count, 7);  // the client is read whatever the start came to
    }
}

const auto kOk = InitializationResult::Initialized;
const auto kFailed = InitializationResult::FailedToInitialize;
const StartCase kStartCases[] = {
    {"WithoutBridgeInsideTheCall", false, std::nullopt, 0, kOk, FailureReason::Unknown},
    {"BridgeAlreadyReadyInsideTheCall", true, std::nullopt, 0, kOk, FailureReason::Unknown},
    {"BridgeInline", true, AnswerPlan::Inline(), 0, kOk, FailureReason::Unknown},
    {"BridgeAtOnce", true, AnswerPlan::Immediate(), 0.1, kOk, FailureReason::Unknown},
    {"BridgeWaitingIsInitializing", true, AnswerPlan::AfterDelay(2), 1, InitializationResult::Initializing,
     FailureReason::Unknown},
    {"BridgeLater", true, AnswerPlan::AfterDelay(2), 3, kOk, FailureReason::Unknown},
    {"BridgeFails", true, AnswerPlan::Failure("NoNetwork"), 0.1, kFailed, FailureReason::ThirdParty},
    {"BridgeNeverTimesOut", true, AnswerPlan::Never(), 11, kFailed, FailureReason::Timeout},
};
INSTANTIATE_TEST_SUITE_P(Admost, AdmostStart, testing::ValuesIn(kStartCases),
                         CaseName<StartCase>);

// Reads with the module's default as the fallback, converted to the field's kind.
class AdmostGetters : public AdmostFixture, public testing::WithParamInterface<GetterCase> {};

TEST_P(AdmostGetters, ConvertTheClientValueOrTheDefault) {
    Module().Initialize();
    ASSERT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Service().GetValue(GetParam().type, GetParam().key), GetParam().expected);
}

// "precise" holds "x" in the client, which doesn't convert to a number, so the read gives the
// default 0.25.
const GetterCase kGetterCases[] = {
    {"DoubleNotANumberGivesTheDefault", RemoteFieldType::Double, "precise", RemoteValue(0.25)},
    {"JsonDefaultAsText", RemoteFieldType::Structured, "list", RemoteValue("[1,2]")},
    {"KeyWithoutDefaultIsNull", RemoteFieldType::String, "absent", RemoteValue()},
};
INSTANTIATE_TEST_SUITE_P(Admost, AdmostGetters, testing::ValuesIn(kGetterCases), CaseName<GetterCase>);
INSTANTIATE_TEST_SUITE_P(Shared, AdmostGetters, testing::ValuesIn(kSharedGetterCases), CaseName<GetterCase>);

class AdmostPastRange : public AdmostFixture, public testing::WithParamInterface<PastRangeCase> {};

// The out-of-range server value doesn't fail the start: the field ends at the case's kept value,
// and the saved cache still holds what was written before the start.
TEST_P(AdmostPastRange, NeverEntersTheCache) {
    const PastRangeCase& c = GetParam();
    WriteCache({{c.key, c.cached}});
    Admost::Instance().SetRemoteValues({{c.key, c.server}});
    Module().Initialize();
    ASSERT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Field(c.key), c.kept);
    EXPECT_EQ(*SavedCache().Find(c.key), c.cached);
    EXPECT_TRUE(Logged("Couldn't update cache"));
}
INSTANTIATE_TEST_SUITE_P(Admost, AdmostPastRange, testing::ValuesIn(kPastRangeCases), CaseName<PastRangeCase>);

TEST_F(AdmostFixture, KeyWithoutDefaultIsLogged) {
    EXPECT_EQ(Service().GetValue(RemoteFieldType::Int32, "absent"), RemoteValue());
    EXPECT_TRUE(Logged("absent isn't in defaultValues dictionary. Returning\"default\"..."));
}

TEST_F(AdmostFixture, StartDataAndValuesFileFeedTheRemoteConfiguration) {
    // The temporary stream closes the file at the end of this statement, so the text is written
    // out before the client loads it.
    std::ofstream(folder / "remote-config.json") << R"({"values": {"count": 12, "text": "file"}})";
    ASSERT_TRUE(Admost::Instance().LoadRemoteValues(folder.string()));
    // "count" is 7 from SetUp, 12 in the file and 13 in the start's answer; the answer comes last
    // and wins, while "text" is taken from the file.
    Admost::Instance().SetAnswer("Initialize", AnswerPlan::Immediate().With({{"values", {{"count", "13"}}}}));
    Service().UseBridge(bridge);
    bridge->Initialize();
    Module().Initialize();
    world->Advance(0.5);
    ASSERT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(config->count, 13);
    EXPECT_EQ(config->text, "file");
}

}  // namespace
}  // namespace SolvaneTesting
