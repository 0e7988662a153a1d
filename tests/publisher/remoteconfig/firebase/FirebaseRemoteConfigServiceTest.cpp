/*
 * Checks the Firebase remote configuration service against a client whose answers are planned call
 * by call. A start runs SetConfigSettings, SetDefaults, Fetch and Activate in that order, and the
 * tests make single steps fail, wait or answer from a worker thread to see what the service
 * reports and what the bound field "count" holds: 7 from the server or 1 as the default. The
 * client is one shared instance, so its values and plans, as well as the service's config and
 * bridge, are set before the start. Failed starts still end with the module initialized on
 * defaults.
 */
#include <fstream>
#include <map>
#include <optional>

#include "platform/sdk/firebase-remote-config/FirebaseRemoteConfig.h"
#include "publisher/framework/LogManager.h"
#include "publisher/remoteconfig/firebase/FirebaseRemoteConfigService.h"
#include "tests/publisher/HeldBridge.h"
#include "tests/publisher/remoteconfig/ProviderFixture.h"

namespace SolvaneTesting {
namespace {

using OrvendellGames::SolvaneModule::Services::Firebase::FirebaseRemoteConfigService;
using OrvendellGames::SolvaneModule::Services::Firebase::FirebaseRemoteConfigServiceConfig;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;
using Platform::Sdk::FirebaseRemoteConfig;

class FirebaseFixture : public ProviderFixture<FirebaseRemoteConfigService> {
protected:
    void SetUp() override {
        ProviderFixture::SetUp();
        Client().SetServerValues({{"flag", "true"}, {"count", "7"}, {"ratio", "2.5"}, {"list", "[9]"}});
    }
    static FirebaseRemoteConfig& Client() { return FirebaseRemoteConfig::Instance(); }
    // The start as the module runs it; the provider's first result, once it has one. An answer
    // from a worker is waited for frame by frame.
    std::optional<InitializationResult> Start(bool fromWorker = false) {
        // The result is held through a shared pointer because the callback can outlive this call.
        // When a fetch never answers, Start returns an empty optional, and a report that comes
        // later still writes to valid memory.
        auto first = std::make_shared<std::optional<InitializationResult>>();
        // Registered before the module starts, so a result given inside Initialize is caught as
        // well.
        Service().WhenReady([first](InitializationResult r) { *first = r; });
        Module().Initialize();
        // Three seconds cover the longest planned delay, the 2 seconds of FetchLater, yet stay
        // below the 5-second fetch time-out, which is why FetchNever has no result at this point.
        world->Advance(3);
        if (fromWorker) FramesUntil([first] { return first->has_value(); });
        return *first;
    }
};

// A plan per client call (the others answer at once) and what the start comes to.
struct ChainCase {
    std::string name;
    std::map<std::string, AnswerPlan> plans;
    std::optional<InitializationResult> first;  // none: the provider never reports
    // Can differ from the first report: after a failed step the service first reports
    // FailedToInitialize, and its state is Initialized by the time Start returns, with the failure
    // reason kept.
    InitializationResult finalState;
    FailureReason reason;
    int32_t count;  // the bound field after the start
    std::string logged;
    bool activatedBefore = false;  // the client holds an activated value (7) from an earlier launch
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class FirebaseChain : public FirebaseFixture, public testing::WithParamInterface<ChainCase> {};

TEST_P(FirebaseChain, ReportsAndServesAsTheClientAnswers) {
    const ChainCase& c = GetParam();
    if (c.activatedBefore) {
        // Inline answers finish inside the call, so Activate can follow Fetch without a frame in
        // between. The assertion below makes sure that the client really holds 7 before the case's
        // own plans apply.
        Client().SetAnswer("Fetch", AnswerPlan::Inline());
        Client().SetAnswer("Activate", AnswerPlan::Inline());
        Client().Fetch(nullptr, nullptr);
        Client().Activate(nullptr, nullptr);
        ASSERT_EQ(Client().GetLong("count"), 7);
    }
    bool fromWorker = false;
    for (auto& [call, plan] : c.plans) {
        Client().SetAnswer(call, plan);
        // One worker answer in the chain is enough to need the frame-by-frame wait, as simulated
        // time doesn't tell when a real thread is done.
        fromWorker = fromWorker || plan.Thread == AnswerThread::Worker;
    }
    EXPECT_EQ(Start(fromWorker), c.first);
    EXPECT_EQ(Service().State().Value(), c.finalState);
    EXPECT_EQ(Service().FailureReason(), c.reason);
    EXPECT_EQ(config->count, c.count);
    if (!c.logged.empty()) {
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
    // A failed provider counts as a report too, and the module must then be initialized all the
    // same. Without a report the module is still waiting, so it isn't checked.
    if (c.first) {
        EXPECT_EQ(State(), InitializationResult::Initialized);
    }
}

const auto kOk = InitializationResult::Initialized;
const auto kFailed = InitializationResult::FailedToInitialize;
// The server's "count" is 7, so a completed chain ends at 7, and at 11 when the fetch answer
// brings its own value. A failed step ends at 1. The two cases with an earlier activation hold the
// service to that: the client already has an active 7, but the field must still show 1.
const ChainCase kChainCases[] = {
    {"AllAtOnce", {}, kOk, kOk, FailureReason::Unknown, 7, "Activate configurations"},
    {"AllInline",
     {{"SetConfigSettings", AnswerPlan::Inline()},
      {"SetDefaults", AnswerPlan::Inline()},
      {"Fetch", AnswerPlan::Inline()},
      {"Activate", AnswerPlan::Inline()}},
     kOk, kOk, FailureReason::Unknown, 7, ""},
    {"FetchLater", {{"Fetch", AnswerPlan::AfterDelay(2)}}, kOk, kOk, FailureReason::Unknown, 7, ""},
    {"FetchOnWorker", {{"Fetch", AnswerPlan::Immediate(AnswerThread::Worker)}}, kOk, kOk,
     FailureReason::Unknown, 7, ""},
    {"FetchDataAddsValues",
     {{"Fetch", AnswerPlan::Immediate().With({{"values", {{"count", 11}}}})}}, kOk, kOk, FailureReason::Unknown, 11, ""},
    {"SetConfigSettingsFails", {{"SetConfigSettings", AnswerPlan::Failure("8", "bad settings")}}, kFailed, kOk,
     FailureReason::ThirdParty, 1, "Error occured while SetConfigSettings. Error code: 8 bad settings"},
    {"SetDefaultsFails", {{"SetDefaults", AnswerPlan::Failure("3", "no defaults")}}, kFailed, kOk,
     FailureReason::ThirdParty, 1, "Error occured while SetDefaults. Error code: 3 no defaults"},
    {"FetchFailsOffline", {{"Fetch", AnswerPlan::Failure("2", "offline")}}, kFailed, kOk, FailureReason::ThirdParty, 1,
     "Error occured while Fetch. Error code: 2 offline"},
    {"FetchFailsOverAnEarlierActivation", {{"Fetch", AnswerPlan::Failure("2", "offline")}}, kFailed, kOk,
     FailureReason::ThirdParty, 1, "", true},
    {"SetConfigSettingsFailsOverAnEarlierActivation", {{"SetConfigSettings", AnswerPlan::Failure("8", "bad settings")}},
     kFailed, kOk, FailureReason::ThirdParty, 1, "", true},
    {"ActivateFails", {{"Activate", AnswerPlan::Failure("1", "stale")}}, kFailed, kOk, FailureReason::ThirdParty, 1,
     "Error occured while ActivateFirebase. Error code: 1 stale"},
    {"FetchNever", {{"Fetch", AnswerPlan::Never()}}, std::nullopt, InitializationResult::Initializing,
     FailureReason::Unknown, 1, "Fetch configurations"},
};
INSTANTIATE_TEST_SUITE_P(Firebase, FirebaseChain, testing::ValuesIn(kChainCases),
                         CaseName<ChainCase>);

TEST_F(FirebaseFixture, ShippedSettingsReachTheClientInOrder) {
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_EQ(Client().Calls().Names(), (std::vector<std::string>{"SetConfigSettings", "SetDefaults", "Fetch", "Activate"}));
    EXPECT_EQ(Client().Settings().FetchTimeoutInMilliseconds, 5000u);
    EXPECT_EQ(Client().Settings().MinimumFetchIntervalInMilliseconds, 42u);
    // The shipped 5000 is used twice, as the fetch time-out in the settings and as the cache
    // expiration passed to Fetch; recorded arguments are compared as text.
    EXPECT_EQ(Client().Calls().Last("Fetch")->Arg("cacheExpiration"), "5000");
}

// The first switch takes SetConfigSettings out of the chain, the second makes Fetch run without an
// expiration argument. The config is replaced before the start, which reads it.
TEST_F(FirebaseFixture, PlainSettingsSkipTheSettingsAndFetchWithTheClientDefault) {
    auto plain = std::make_shared<FirebaseRemoteConfigServiceConfig>();
    plain->CustomConfigSettings = false;
    plain->CustomFetchCacheDuration = false;
    Service().UseConfig(plain);
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_EQ(Client().Calls().Names(), (std::vector<std::string>{"SetDefaults", "Fetch", "Activate"}));
    EXPECT_FALSE(Client().Calls().Last("Fetch")->HasArg("cacheExpiration"));
}

// The desktop run: the shared values file replaces the server's values, a bad one keeps them.
TEST_F(FirebaseFixture, ValuesFileServesTheFetch) {
    std::ofstream(folder / "remote-config.json") << R"({"values": {"count": 12}})";
    ASSERT_TRUE(Client().LoadRemoteValues(folder.string()));
    // Opening the stream again truncates the file, leaving a lone brace that isn't valid JSON. The
    // failed load must not disturb the 12 loaded before it.
    std::ofstream(folder / "remote-config.json") << "{";
    EXPECT_FALSE(Client().LoadRemoteValues(folder.string()));
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_EQ(config->count, 12);
}

// A null config is caught before the client is touched, hence no recorded calls at all and a
// reason of its own, InvalidConfig.
TEST_F(FirebaseFixture, MissingConfigFailsAndServesDefaults) {
    Service().UseConfig(nullptr);
    EXPECT_EQ(Start(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Service().FailureReason(), FailureReason::InvalidConfig);
    EXPECT_TRUE(Logged("Config is null"));
    EXPECT_EQ(Client().Calls().Count(), 0u);
    EXPECT_EQ(config->count, 1);
}

// A fetch that never answers fails at the client's fetch time-out (5000 ms shipped): the start
// goes on without activation, and the module reports with every field at its cached value.
TEST_F(FirebaseFixture, ASilentFetchFailsAtTheClientsFetchTimeOut) {
    Client().SetAnswer("Fetch", AnswerPlan::Never());
    Module().Initialize();
    // The two checks bracket the limit of 5 seconds: at 4.9 the module still waits, at 5.2 it has
    // its result.
    world->Advance(4.9);
    EXPECT_EQ(Module().State().Value(), InitializationResult::Initializing);
    world->Advance(0.3);
    EXPECT_EQ(Module().State().Value(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("Error occured while Fetch. Error code: 0 The fetch timed out after 5000 ms"));
    EXPECT_EQ(Service().FailureReason(), FailureReason::ThirdParty);
    EXPECT_EQ(Client().Calls().Count("Activate"), 0u);
    EXPECT_EQ(config->count, 1);
}

// A fetch that never answers, under a time-out kept until the fetch is over.
TEST_F(FirebaseFixture, TimeoutKeptUntilTheFetchFailsTheStartButTheClientStillServes) {
    auto waiting = std::make_shared<FirebaseRemoteConfigServiceConfig>();
    waiting->StartTimeoutBeforeFirebaseSdkReady = true;
    waiting->StopTimeoutAfterFetchingComplete = true;
    // Start has used 3 seconds and 8 more follow, so the check comes at 11 seconds, far below the
    // client's 60. The failure can therefore be put down to the service's own time-out, and its
    // reason is Timeout instead of the ThirdParty that a failed fetch gives.
    waiting->fetchTimeout = 60'000;  // the client's own fetch time-out comes after the service's
    Service().UseConfig(waiting);
    Client().SetAnswer("Fetch", AnswerPlan::Never());
    std::optional<InitializationResult> first = Start();
    EXPECT_FALSE(first);
    world->Advance(8);
    EXPECT_EQ(Service().State().Value(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Service().FailureReason(), FailureReason::Timeout);
    // SetDefaults was answered before the fetch began to hang, so the client can serve the default
    // 1 even though the start has failed.
    EXPECT_EQ(Service().GetValue(RemoteFieldType::Int32, "count"), RemoteValue(int32_t{1}));
}

using ModuleTesting::HeldBridge;

class FirebaseBridge : public FirebaseFixture, public testing::WithParamInterface<InitializationResult> {};

TEST_P(FirebaseBridge, ChainWaitsForItAndAFailedOneServesDefaults) {
    const InitializationResult result = GetParam();
    const bool ok = result == InitializationResult::Initialized;
    auto bridge = std::make_shared<HeldBridge>();
    bridge->Initialize();
    Service().UseBridge(bridge);
    Module().Initialize();
    Step();
    // The module has started and a frame has passed, but the bridge holds its answer back, so not
    // one client call may have been made.
    EXPECT_EQ(Client().Calls().Count(), 0u);
    bridge->Answer(result);
    world->Advance(1);
    EXPECT_EQ(Service().State().Value(), result);
    EXPECT_EQ(Service().FailureReason(), ok ? FailureReason::Unknown : FailureReason::ThirdParty);
    EXPECT_EQ(config->count, ok ? 7 : 1);
    // Comparing with !ok checks both directions: the message must appear for a failed bridge and
    // must be absent for a ready one.
    EXPECT_EQ(Logged("Firebase is failed to initialize"), !ok);
}

INSTANTIATE_TEST_SUITE_P(Firebase, FirebaseBridge,
                         testing::Values(InitializationResult::Initialized, InitializationResult::FailedToInitialize),
                         [](const testing::TestParamInfo<InitializationResult>& info) {
                             // The parameter is a bare enum value without a name field, so the
                             // test name suffix is chosen here.
                             return info.param == InitializationResult::Initialized ? "Ready" : "Failed";
                         });

// The typed reads once the values are active: a server value, else the default handed over.
class FirebaseGetters : public FirebaseFixture, public testing::WithParamInterface<GetterCase> {};

TEST_P(FirebaseGetters, ConvertTheClientValueToTheFieldKind) {
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_EQ(Service().GetValue(GetParam().type, GetParam().key), GetParam().expected);
}

const GetterCase kGetterCases[] = {
    {"DoubleFromDefault", RemoteFieldType::Double, "precise", RemoteValue(0.25)},
    {"JsonAsText", RemoteFieldType::Structured, "list", RemoteValue("[9]")},
    {"UnknownKeyIsEmptyText", RemoteFieldType::String, "absent", RemoteValue("")},
};
INSTANTIATE_TEST_SUITE_P(Firebase, FirebaseGetters, testing::ValuesIn(kGetterCases), CaseName<GetterCase>);
INSTANTIATE_TEST_SUITE_P(Shared, FirebaseGetters, testing::ValuesIn(kSharedGetterCases), CaseName<GetterCase>);

class FirebasePastRange : public FirebaseFixture, public testing::WithParamInterface<PastRangeCase> {};

// The unusable server value is a matter for its field alone: the start succeeds, the field takes
// the case's kept value and the stored entry stays as written.
TEST_P(FirebasePastRange, NeverEntersTheCache) {
    const PastRangeCase& c = GetParam();
    WriteCache({{c.key, c.cached}});
    Client().SetServerValues({{c.key, c.server}});
    ASSERT_EQ(Start(), InitializationResult::Initialized);
    EXPECT_EQ(Field(c.key), c.kept);
    EXPECT_EQ(*SavedCache().Find(c.key), c.cached);
    EXPECT_TRUE(Logged("Couldn't update cache"));
}
INSTANTIATE_TEST_SUITE_P(Firebase, FirebasePastRange, testing::ValuesIn(kPastRangeCases), CaseName<PastRangeCase>);

// There is no start here, so the service has no defaults to look in and gives a null value, even
// for "count", which has a module default. After SetDefaults the same read gives 1, as in the
// time-out test above.
TEST_F(FirebaseFixture, BeforeTheDefaultsAreHandedOverTheModuleDefaultsServe) {
    EXPECT_EQ(Service().GetValue(RemoteFieldType::Int32, "count"), RemoteValue());
    EXPECT_TRUE(Logged("count isn't in defaultValues dictionary. Returning\"default\"..."));
}

}  // namespace
}  // namespace SolvaneTesting
