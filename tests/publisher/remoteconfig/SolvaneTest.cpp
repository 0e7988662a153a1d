/*
 * Runs the module's start against fake providers and checks the places a setting can end up: the
 * config field, the default variables and the saved cache. One table drives a single field per row
 * through cached and provided values; the fixture tests after it cover what spans several runs,
 * providers or configurations, such as a restart, a late connection or a shared key. Cached
 * entries, mappings and provider values are put in place before Initialize, since the start reads
 * them. Many checks also match log lines, so changing a message in the module can break a test
 * here. Cache ids have a small table of their own, and the last test reads the debug panel.
 */
#include <algorithm>
#include <climits>
#include <optional>

#include "engine/data/DebugPanel.h"

#include "publisher/remoteconfig/SolvaneUtility.h"
#include "tests/publisher/remoteconfig/SolvaneFixture.h"

namespace SolvaneTesting {
namespace {

using Engine::Json;

// One field, its cached value from an earlier run (if any), the provider's value (if any; a key
// without one has no provider mapped), and what the field holds after the start.
struct FieldCase {
    // Prints the row's name, which also keeps the very long nested lists out of the test output.
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::string field;
    // An empty optional means no cache is written, while an optional holding RemoteValue() writes
    // a null entry; CachedNullString depends on that difference.
    std::optional<RemoteValue> cached;
    // Likewise, an empty optional leaves the key unmapped, while RemoteValue() maps a provider
    // that answers null.
    std::optional<RemoteValue> provided;
    Json expected;
    std::string logged;  // a line the start writes, when there is one to check
};

// Its key is the one FakeProvider::GetValue throws on. It stays out of KindsConfig so that the
// fault touches just the test that registers it.
struct ThrowsConfig {
    static constexpr std::string_view kConfigName = "ThrowsConfig";
    int32_t value = 1;
    void Reflect(Engine::Visitor& v) { v.Field("value", value, Engine::RemoteSetting{"throws"}); }
};

// A list nested that deep, as hostile remote data may send: copying it would recurse per level.
std::string NestedList(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class FieldKinds : public SolvaneFixture, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldKinds, HoldTheCachedOrProvidedValueOrKeepTheirOwn) {
    const FieldCase& c = GetParam();
    // The row's field name serves as field name, remote key and cache id at once. That works for
    // fields whose key equals their name, so a row cannot use blankKey or unmarked.
    if (c.cached) WriteCache({{c.field, *c.cached}});
    if (c.provided) {
        Map(c.field);
        provider->values[c.field] = *c.provided;
    }
    Module().Initialize();
    // The start succeeds in every row, even when the value is refused: a bad value costs the field
    // its update, not the module its start.
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Field(c.field), c.expected);
    if (!c.logged.empty()) {
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
}

// The cached value is loaded first and the provider's is tried on top. In
// RefusedValueKeepsTheCachedOne, count goes from 1 to the cached 9; then 5,000,000,000 exceeds the
// int32 maximum of 2,147,483,647 and is refused, so 9 stays. Provided numbers are converted to the
// field's kind, as when an int64 2 sets the enum, but a cached enum must be 32-bit. The parse
// messages differ on purpose in these rows: "list: " comes from a provider's text and "list : "
// from a cached one.
const FieldCase kFieldCases[] = {
    {"BoolFromProvider", "flag", {}, RemoteValue(true), true, ""},
    {"IntFromProvider", "count", {}, RemoteValue(int32_t{7}), 7, ""},
    {"IntNullFromProviderKeepsValue", "count", {}, RemoteValue(), 1, "Couldn't set value to config field"},
    {"IntOutOfRangeKeepsValue", "count", {}, RemoteValue(int64_t{5'000'000'000}), 1, "Couldn't update cache"},
    {"IntTextKeepsValue", "count", {}, RemoteValue("seven"), 1, "Couldn't update cache"},
    {"LongFromProvider", "big", {}, RemoteValue(int64_t{5'000'000'000}), 5'000'000'000, ""},
    {"FloatFromDouble", "ratio", {}, RemoteValue(1.5), 1.5, ""},
    {"DoubleFromInteger", "precise", {}, RemoteValue(int64_t{3}), 3.0, ""},
    {"StringFromProvider", "text", {}, RemoteValue("remote"), "remote", ""},
    {"EnumFromNumber", "mode", {}, RemoteValue(int64_t{2}), 2, ""},
    {"JsonList", "list", {}, RemoteValue("[3,4,5]"), Json::array({3, 4, 5}), ""},
    {"JsonEmptyListClears", "list", {}, RemoteValue("[]"), Json::array(), ""},
    {"JsonNullListClears", "list", {}, RemoteValue("null"), Json::array(), ""},
    {"JsonEmptyTextKeepsValue", "list", {}, RemoteValue(""), Json::array({1, 2}), ""},
    {"JsonBadTextKeepsValue", "list", {}, RemoteValue("[1,"), Json::array({1, 2}), "Couldn't parse list: [1,"},
    {"JsonListWrongElementKeepsValue", "list", {}, RemoteValue(R"([5,"x"])"), Json::array({1, 2}), "Couldn't parse list: [5,\"x\"]"},
    {"JsonRecordWrongMemberKeepsValue", "record", {}, RemoteValue(R"({"name":"gem","count":"x"})"), Json{{"name", "none"}, {"count", 0}}, ""},
    {"JsonNestedTooDeepKeepsValue", "list", {}, RemoteValue(NestedList(200'000)), Json::array({1, 2}), "Couldn't parse list"},
    {"EnumOutOfRangeKeepsValue", "mode", {}, RemoteValue(int64_t{1} << 40), 0, "Couldn't update cache"},
    {"RefusedValueKeepsTheCachedOne", "count", RemoteValue(int32_t{9}), RemoteValue(int64_t{5'000'000'000}), 9, "Couldn't update cache"},
    {"JsonRecord", "record", {}, RemoteValue(R"({"name":"gem","count":3})"), Json{{"name", "gem"}, {"count", 3}}, ""},
    {"UnmappedKeyKeepsAssetValue", "count", {}, {}, 1, "Remote setting field \"count\" doesn't have a provider"},
    {"CachedIntWithoutProvider", "count", RemoteValue(int32_t{9}), {}, 9, ""},
    {"ProviderWinsOverCache", "count", RemoteValue(int32_t{9}), RemoteValue(int32_t{5}), 5, ""},
    {"CachedWrongTypeIsReAdded", "count", RemoteValue("nine"), {}, 1, "Re-adding count to cache"},
    {"CachedNullString", "text", RemoteValue(), {}, "", ""},
    {"CachedEnum64BitKeepsAssetValue", "mode", RemoteValue(int64_t{1}), {}, 0, ""},
    {"CachedEnum32Bit", "mode", RemoteValue(int32_t{1}), {}, 1, ""},
    {"CachedJsonList", "list", RemoteValue("[8]"), {}, Json::array({8}), ""},
    {"CachedJsonBadKeepsValue", "list", RemoteValue("{"), {}, Json::array({1, 2}), "Couldn't parse list : {"},
    {"CachedJsonNestedTooDeepKeepsValue", "list", RemoteValue(NestedList(200'000)), {}, Json::array({1, 2}), "Couldn't parse list"},
    {"CachedDoubleForFloat", "ratio", RemoteValue(2.0), {}, 2.0, ""},
};
// GoogleTest needs the row names to be unique and made of letters and digits, since they become
// part of the test names.
INSTANTIATE_TEST_SUITE_P(Solvane, FieldKinds, testing::ValuesIn(kFieldCases),
                         [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST_F(SolvaneFixture, FirstRunCachesAssetValuesAsDefaultsAndSavesProviderValues) {
    Map("count");
    provider->values["count"] = RemoteValue(int32_t{5});
    Module().Initialize();
    ASSERT_EQ(State(), InitializationResult::Initialized);
    auto& defaults = Module().DefaultRemoteVariables();
    // The default stays at the asset's 1 although the provider's 5 reaches both the field and the
    // saved cache.
    EXPECT_EQ(*defaults.Find("count"), RemoteValue(int32_t{1}));
    EXPECT_EQ(*defaults.Find("mode"), RemoteValue(int32_t{0}));
    EXPECT_EQ(*defaults.Find("list"), RemoteValue("[1,2]"));
    EXPECT_EQ(*defaults.Find("KindsConfig_blankKey"), RemoteValue(int32_t{4}));
    EXPECT_FALSE(defaults.ContainsKey("unmarked"));
    auto saved = SavedCache();
    EXPECT_EQ(*saved.Find(Solvane::kVersionKey), RemoteValue(Engine::Application::version));
    EXPECT_EQ(*saved.Find("count"), RemoteValue(int32_t{5}));
    // No provider is mapped for text, so the asset's value is what gets saved.
    EXPECT_EQ(*saved.Find("text"), RemoteValue("asset"));
    EXPECT_EQ(config->count, 5);
    EXPECT_TRUE(Logged("FakeService is registered to Solvane"));
    EXPECT_TRUE(Logged("Starting configuration: KindsConfig"));
    EXPECT_TRUE(Logged(
        "Remote variable field \"count (count - cache id: count)\" is waiting for configuration with default value: 1"));
    EXPECT_TRUE(Logged("Remote setting field \"count\" is provided by FakeService"));
    EXPECT_TRUE(Logged("Initialized service 1/1: FakeService; Status: Initialized"));
}

TEST_F(SolvaneFixture, CacheWrittenByOneRunIsReadByTheNext) {
    Map("count");
    provider->values["count"] = RemoteValue(int32_t{5});
    Module().Initialize();
    // Stops here if the first run failed, because the second run's result would then mean nothing.
    ASSERT_EQ(State(), InitializationResult::Initialized);

    // Register makes a new KindsConfig whose count is 1 again, so a 5 after this can come only
    // from the saved store.
    Restart();
    Module().Initialize();
    ASSERT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(config->count, 5);  // no provider mapped this run: the cached value stays
}

TEST_F(SolvaneFixture, NewApplicationVersionDiscardsTheCache) {
    // The stored version differs from the running one, so the 9 is dropped: the field keeps 1, and
    // the cache is rebuilt with 1 under the current version.
    WriteCache({{"count", RemoteValue(int32_t{9})}}, "0.0.1-old");
    Module().Initialize();
    EXPECT_EQ(config->count, 1);
    auto saved = SavedCache();
    EXPECT_EQ(*saved.Find("count"), RemoteValue(int32_t{1}));
    EXPECT_EQ(*saved.Find(Solvane::kVersionKey), RemoteValue(Engine::Application::version));
}

TEST_F(SolvaneFixture, OfflineStartKeepsAssetValuesAndLateSyncOnlyUpdatesTheCache) {
    WriteCache({{"count", RemoteValue(int32_t{9})}});
    Map("count");
    provider->values["count"] = RemoteValue(int32_t{5});
    Reach(Engine::NetworkReachability::NotReachable);
    Module().Initialize();
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Module().FailureReason(), FailureReason::NoInternet);
    // Neither the cached 9 nor the provider's 5 is applied by a start that fails for lack of a
    // connection.
    EXPECT_EQ(config->count, 1);

    Reach(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Initialize is not called again; the return of the network alone completes the start.
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(config->count, 9);  // the previous run's value; the fresh one waits for the next start
    // The cache is already one step ahead of the field: 5 is saved while count holds 9.
    EXPECT_EQ(*SavedCache().Find("count"), RemoteValue(int32_t{5}));
    EXPECT_TRUE(Logged("LateInitialized service 1/1: FakeService; Status: Initialized"));
    EXPECT_TRUE(Logged("Remote setting field \"count\" is provided by FakeService [LATE INITIALIZE - CACHE UPDATE ONLY]"));
}

TEST_F(SolvaneFixture, WithoutProvidersTheStartFailsWithNoService) {
    // Drops both registrations made by SetUp. The fixture's pointer keeps the config alive, so it
    // alone can be registered again.
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    Solvane::RegisterConfig(config);
    Module().Initialize();
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Module().FailureReason(), FailureReason::NoService);
    EXPECT_TRUE(Logged("There is no service registered!"));
}

TEST_F(SolvaneFixture, EveryProviderIsAwaitedAndAFailedOneStillCounts) {
    auto slow = std::make_shared<FakeProvider>();
    slow->answerAtStart = false;
    // A failed provider is still asked for its keys, which is why count becomes 6 below.
    slow->result = InitializationResult::FailedToInitialize;
    Solvane::RegisterService("SlowService", slow);
    Map("count", "SlowService");
    slow->values["count"] = RemoteValue(int32_t{6});
    Module().Initialize();
    // FakeService has answered by now, but one answer of two is not enough to finish the start.
    EXPECT_EQ(State(), InitializationResult::Initializing);
    EXPECT_EQ(config->count, 1);
    slow->Answer();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(config->count, 6);
    // Answering late must not make the module start the provider a second time.
    EXPECT_EQ(slow->starts, 1);
    EXPECT_TRUE(Logged("Initialized service 2/2: SlowService; Status: FailedToInitialize"));
}

TEST_F(SolvaneFixture, ProviderThatThrowsAtStartCountsAsFailed) {
    auto broken = std::make_shared<FakeProvider>();
    // The exception comes before any answer, so the module has to count this provider as failed by
    // itself; waiting for its callback would leave the state at Initializing. FakeService still
    // starts, and the module ends up Initialized.
    broken->throwsAtStart = true;
    Solvane::RegisterService("BrokenService", broken);
    Module().Initialize();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("BrokenService could not be started"));
    EXPECT_TRUE(Logged("Initialized service 2/2: BrokenService; Status: FailedToInitialize"));
}

TEST_F(SolvaneFixture, RegistrationsRefuseNullsAndRepeats) {
    // The pointer is typed although null, so the call still selects the KindsConfig registration.
    Solvane::RegisterConfig(std::shared_ptr<KindsConfig>());
    EXPECT_TRUE(Logged("You can't register a null object!"));
    Solvane::RegisterConfig(config);
    // SetUp registered the same config already; the repeat must not list its name twice.
    EXPECT_EQ(Solvane::Config()->ConfigLists, std::vector<std::string>{"KindsConfig"});

    auto second = std::make_shared<FakeProvider>();
    Solvane::RegisterService("FakeService", second);
    EXPECT_TRUE(Logged("FakeService is already added to Solvane"));
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(Solvane::Services().size(), 1u);
    // The first registration wins and the second provider is dropped.
    EXPECT_EQ(Solvane::Services()[0].second, provider);
}

TEST_F(SolvaneFixture, NamesInTheShippedListResolveThroughTheirLoaders) {
    auto shared = std::make_shared<SharedKeyConfig>();
    // A loader makes a name known without listing it; the config takes part only because
    // ConfigLists names it below.
    Solvane::RegisterConfigLoader("SharedKeyConfig", [shared] {
        return OrvendellGames::SolvaneModule::RemoteConfigRef::Of(shared);
    });
    // Inserted ahead of KindsConfig, which SetUp has already listed, so the order of the start
    // lines can be checked. Nameless has no loader and must be skipped without stopping the
    // others.
    Solvane::Config()->ConfigLists.insert(Solvane::Config()->ConfigLists.begin(), {"SharedKeyConfig", "Nameless"});
    Module().Initialize();
    EXPECT_TRUE(Logged("ConfigLists names Nameless, which no one has made known; it is skipped"));
    auto lines = Engine::Log::Captured();
    // Gives the index of the first captured line containing the text, or the number of lines when
    // none does.
    auto at = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&text](const Engine::LogEntry& e) { return e.Message.find(text) != std::string::npos; }) -
               lines.begin();
    };
    EXPECT_LT(at("Starting configuration: SharedKeyConfig"), at("Starting configuration: KindsConfig"));
    // Without this, a missing KindsConfig line would yield the line count and let the comparison
    // above pass.
    EXPECT_LT(at("Starting configuration: KindsConfig"), static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_TRUE(Module().DefaultRemoteVariables().ContainsKey("shared"));
}

TEST_F(SolvaneFixture, RegisterConfigWithoutTheModuleAssetRegistersNothing) {
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    // The root changes before RegisterConfig, which looks for the module's asset and has to find
    // none.
    Engine::Resources::SetRoot(folder);  // no Config/SolvaneConfig there
    Solvane::RegisterConfig(config);
    EXPECT_TRUE(Logged("SolvaneConfig is missing; KindsConfig is not registered"));
    EXPECT_EQ(Solvane::Config(), nullptr);
}

TEST_F(SolvaneFixture, KeyOfAnUnregisteredProviderKeepsTheCacheLoadedValue) {
    WriteCache({{"count", RemoteValue(int32_t{9})}});
    // No service is registered under this name. The key is reported and skipped, so the value
    // loaded from the cache remains.
    Map("count", "AdmostRemoteConfigService");
    Module().Initialize();
    EXPECT_EQ(config->count, 9);
    EXPECT_TRUE(Logged("Remote setting field \"count\" has an invalid provider! (provider: AdmostRemoteConfigService)"));
}

TEST_F(SolvaneFixture, ProviderFaultKeepsTheOldCacheEntry) {
    auto throws = std::make_shared<ThrowsConfig>();
    // Registered beside KindsConfig, so the fault happens in a start that has other fields to
    // handle.
    Solvane::RegisterConfig(throws);
    WriteCache({{"throws", RemoteValue(int32_t{4})}});
    Map("throws");
    Module().Initialize();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("Couldn't update cache"));
    // The field began at 1, so 4 shows that the cache was loaded before the provider threw; the
    // saved entry must survive as well.
    EXPECT_EQ(throws->value, 4);
    EXPECT_EQ(*SavedCache().Find("throws"), RemoteValue(int32_t{4}));
}

TEST_F(SolvaneFixture, SharedKeyTakesTheMarkedDefaultAndEveryFieldTheProviderValue) {
    auto shared = std::make_shared<SharedKeyConfig>();
    Solvane::RegisterConfig(shared);
    Module().Initialize();
    EXPECT_TRUE(Logged("Re-adding shared to cache"));
    EXPECT_EQ(*Module().DefaultRemoteVariables().Find("shared"), RemoteValue(int32_t{20}));
    // It began at 30. The second field replaced the entry with 20, and this field then loaded
    // that.
    EXPECT_EQ(shared->third, 20);  // through the shared cache entry

    Restart();
    // Restart replaces config and provider but not this object, so second and third enter the new
    // run holding 20. The mapping and the value follow Restart because it would discard them.
    Solvane::RegisterConfig(shared);
    Map("shared");
    provider->values["shared"] = RemoteValue(int32_t{7});
    Module().Initialize();
    // The provider's 7 is a number and this field is text, so it keeps its own value.
    EXPECT_EQ(shared->first, "ten");
    EXPECT_EQ(shared->second, 7);
    EXPECT_EQ(shared->third, 7);
}

TEST_F(SolvaneFixture, StartWaitsForTheConsentGate) {
    std::function<void()> resume;
    // The first function says whether the gate is open, here never. The second receives the
    // continuation, which is stored so that the test decides when to go on.
    Solvane::SetConsentGate({[] { return false; }, [&resume](std::function<void()> go) { resume = std::move(go); }});
    Map("count");
    provider->values["count"] = RemoteValue(int32_t{5});
    Module().Initialize();
    EXPECT_TRUE(Logged("DataUsageConsentManager is required for Solvane. Will continue after DataUsageConsentManager initialization"));
    // A closed gate holds back the providers as well as the fields.
    EXPECT_EQ(provider->starts, 0);
    // Calling an empty std::function throws, so the test stops here if the module never handed
    // over its continuation.
    ASSERT_TRUE(resume);
    resume();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(config->count, 5);
}

struct CacheIdCase {
    std::string name;
    std::string key;
    std::string expected;
};
// Computing an id needs no registered module, so this suite goes without SolvaneFixture.
class CacheIds : public testing::TestWithParam<CacheIdCase> {};
TEST_P(CacheIds, AreTheKeyOrTheAssetAndFieldName) {
    using OrvendellGames::SolvaneModule::SolvaneUtility;
    // A key of whitespace alone, such as a space and a tab, counts as blank and gives
    // "KindsConfig_count", just as an empty key does. The config name in front keeps equally named
    // fields of two configs apart.
    EXPECT_EQ(SolvaneUtility::GetCacheId(GetParam().key, "KindsConfig", "count"), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Solvane, CacheIds,
                         testing::Values(CacheIdCase{"Key", "remoteKey", "remoteKey"},
                                         CacheIdCase{"Empty", "", "KindsConfig_count"},
                                         CacheIdCase{"Blank", " \t", "KindsConfig_count"}),
                         [](const testing::TestParamInfo<CacheIdCase>& info) { return info.param.name; });

}  // namespace
}  // namespace SolvaneTesting

namespace SolvaneTesting {
namespace {

TEST_F(SolvaneFixture, DebugPanelShowsEachProviderAndLogsTheDefaultsAndTheCache) {
    auto& panel = Engine::DebugPanel::Instance();
    panel.Initialize();
    Solvane::Inject();
    Module().Initialize();
    world->Advance(5.1);
    auto row = panel.Find("FakeService");
    // The row is dereferenced next, so a missing one has to end the test.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->SortPriority(), INT_MIN + 5);
    // Compared with an option whose getter returns true, so the panel's wording for a true value
    // is not repeated here.
    EXPECT_EQ(row->DisplayText(), Engine::DebugOption::Bool("x", "x", [] { return true; }, {}, 0)->DisplayText());
    // The start has logged lines of its own; clearing them ensures that the matches below come
    // from the buttons.
    Engine::Log::ClearCaptured();
    ASSERT_TRUE(panel.Press("ExpandOptions"));
    ASSERT_TRUE(panel.Press("Log Default Variables"));
    // This button logs the defaults, so count shows the asset's 1.
    EXPECT_TRUE(Logged("count = 1"));
    EXPECT_TRUE(Logged("list = [1,2]"));
    ASSERT_TRUE(panel.Press("Log Cached Variables"));
    // The version entry is kept in the saved cache with the settings, so finding it shows that the
    // second button logs the cache and not the defaults.
    EXPECT_TRUE(Logged(std::string(Solvane::kVersionKey) + " = " + Engine::Application::version));
}

}  // namespace
}  // namespace SolvaneTesting
