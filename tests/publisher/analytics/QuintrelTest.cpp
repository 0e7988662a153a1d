/*
 * Exercises a registry of analytics services from registration through lookup and start to the
 * sending of events. Add registers a service whose answer the test chooses, Module().Initialize()
 * starts what is registered, and State(), the service count and the captured log show the result.
 * Answers must be set before Initialize, because a service may report its result inside that call;
 * one told to answer later needs Finish afterwards. The placeholder and deferring services arrive
 * by load hooks instead, so their hooks are registered before world->Boot(). The closing tests
 * follow events that are sent too early or whose first send throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LoadHooks.h"
#include "publisher/analytics/DeferredSend.h"
#include "publisher/analytics/IFacebookAnalyticsService.h"
#include "publisher/analytics/NullAnalyticsServices.h"
#include "publisher/analytics/QuintrelRegistration.h"
#include "publisher/framework/LogManager.h"
#include "publisher/framework/Service.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace QuintrelTesting {
namespace {

using OrvendellGames::QuintrelModule::DeferredSend;
using OrvendellGames::QuintrelModule::IEngineAnalyticsService;
using OrvendellGames::QuintrelModule::IFacebookAnalyticsService;
using OrvendellGames::QuintrelModule::IGameAnalyticsService;
using OrvendellGames::QuintrelModule::IVarnholtAnalyticsService;
using OrvendellGames::QuintrelModule::Services::NullGameAnalyticsService;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using QuintrelTest = QuintrelFixture;

TEST_F(QuintrelTest, RegistrationKeepsOrderAndEachInstanceOnce) {
    auto first = Add<PlainService>();
    auto second = Add<OtherPlainService>();
    // Add has already registered both services, so registering the same instance again must leave
    // the list at two entries. The null after it is turned away with a log line, and neither call
    // disturbs the order.
    Quintrel::RegisterService(first);
    Quintrel::RegisterService(nullptr);
    EXPECT_THAT(Quintrel::Services(), ElementsAre(first, second));
    EXPECT_TRUE(Logged("PlainService is registered to Quintrel"));
    EXPECT_TRUE(Logged("OtherPlainService is registered to Quintrel"));
    EXPECT_TRUE(Logged("PlainService is already added to Quintrel"));
    EXPECT_TRUE(Logged("A null service cannot be registered to Quintrel"));
}

TEST_F(QuintrelTest, LookupAnswersTheFirstServiceOfTheTypeOrNone) {
    EXPECT_EQ(Quintrel::Service<IAnalyticsService>(), nullptr);
    const size_t linesBefore = Engine::Log::Captured().size();
    EXPECT_EQ(Quintrel::Service<IAdjustAnalyticsService>(), nullptr);
    EXPECT_EQ(Engine::Log::Captured().size(), linesBefore);  // none is no error and no log

    // The interface and the adjust type were both looked up above and gave null. The lookups below
    // must find the new services all the same, so a miss must not be remembered past a
    // registration.
    auto plain = Add<PlainService>();
    auto other = Add<OtherPlainService>();
    auto adjust = Add<RecordingAdjust>();
    auto firebase = Add<RecordingFirebase>();
    EXPECT_EQ(Quintrel::Service<IAnalyticsService>(), plain);  // registration order
    EXPECT_EQ(Quintrel::Service<PlainService>(), plain);
    EXPECT_EQ(Quintrel::Service<OtherPlainService>(), other);
    EXPECT_EQ(Quintrel::Service<IAdjustAnalyticsService>(), adjust);
    EXPECT_EQ(Module().GetService<IFirebaseAnalyticsService>(), firebase);
    EXPECT_EQ(Quintrel::Service<IFacebookAnalyticsService>(), nullptr);

    // Answers kept between lookups follow the registrations: none once they are reset.
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
    EXPECT_EQ(Quintrel::Service<IAdjustAnalyticsService>(), nullptr);
    EXPECT_EQ(Quintrel::Service<IAnalyticsService>(), nullptr);
}

// A start in which each of three services answers in its own way.
struct StartCase {
    std::string name;
    // answers and results run in parallel: entry i of both belongs to the i-th registered service.
    std::vector<Answer> answers;
    std::vector<InitializationResult> results;
    InitializationResult before;  // after the start call, before the later answers
    InitializationResult after;   // after the later answers
};

class StartOrder : public QuintrelFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(StartOrder, StartsEveryServiceInOrderAndIsReadyWhenAllHaveAnswered) {
    const StartCase& c = GetParam();
    std::vector<std::shared_ptr<PlainService>> services;
    std::vector<std::string> order;
    for (size_t i = 0; i < c.answers.size(); ++i) {
        // Alternates the two types, so three services carry the names PlainService,
        // OtherPlainService, PlainService. The start lines checked below rely on this pattern.
        auto service = i % 2 ? std::static_pointer_cast<PlainService>(Add<OtherPlainService>()) : Add<PlainService>();
        service->answer = c.answers[i];
        service->result = c.results[i];
        services.push_back(service);
    }
    // Services that answer at once or throw are settled when this returns, so c.before is
    // Initializing just where a Later or Never service is left.
    Module().Initialize();
    EXPECT_EQ(State(), c.before);
    for (auto& service : services) {
        // Holds for a throwing service too: its start is not tried again, and it does not keep the
        // services after it from starting.
        EXPECT_EQ(service->starts, 1);
        if (service->answer == Answer::Later) service->Finish();
    }
    EXPECT_EQ(State(), c.after);
    // Each start line comes before the services after it are started.
    std::vector<std::string> starts;
    // A captured message may run over several lines; the cut keeps its first one. Without a line
    // break, find gives npos and substr keeps the whole message.
    for (const auto& line : ModuleLines())
        if (line.starts_with("Initializing ")) starts.push_back(line.substr(0, line.find('\n')));
    EXPECT_THAT(starts, ElementsAre("Initializing PlainService", "Initializing OtherPlainService",
                                    "Initializing PlainService"));
    // Counts answers, not successes. OneNeverKeepsWaiting has AtOnce, Never and Later, so the
    // count is 2 of 3 and the module stays Initializing. In ThrowingStartCountsAsFailed the throw
    // is an answer as well, which makes 3 of 3.
    EXPECT_EQ(Quintrel::InitializedServiceCount(),
              static_cast<int>(std::count_if(c.answers.begin(), c.answers.end(),
                                             [](Answer a) { return a != Answer::Never; })));
}

// In FailuresStillCount two of three services fail and the module still ends Initialized: it waits
// for answers and does not weigh them. OneLater adds a late failure, which leaves the module
// Initializing until Finish and Initialized after it.
const StartCase kStartCases[] = {
    {"AllAtOnce", {Answer::AtOnce, Answer::AtOnce, Answer::AtOnce},
     {InitializationResult::Initialized, InitializationResult::Initialized, InitializationResult::Initialized},
     InitializationResult::Initialized, InitializationResult::Initialized},
    {"FailuresStillCount", {Answer::AtOnce, Answer::AtOnce, Answer::AtOnce},
     {InitializationResult::FailedToInitialize, InitializationResult::Initialized, InitializationResult::FailedToInitialize},
     InitializationResult::Initialized, InitializationResult::Initialized},
    {"OneLater", {Answer::AtOnce, Answer::Later, Answer::AtOnce},
     {InitializationResult::Initialized, InitializationResult::FailedToInitialize, InitializationResult::Initialized},
     InitializationResult::Initializing, InitializationResult::Initialized},
    {"OneNeverKeepsWaiting", {Answer::AtOnce, Answer::Never, Answer::Later},
     {InitializationResult::Initialized, InitializationResult::Initialized, InitializationResult::Initialized},
     InitializationResult::Initializing, InitializationResult::Initializing},
    {"ThrowingStartCountsAsFailed", {Answer::Throws, Answer::AtOnce, Answer::Later},
     {InitializationResult::Initialized, InitializationResult::Initialized, InitializationResult::Initialized},
     InitializationResult::Initializing, InitializationResult::Initialized},
};
// GoogleTest needs these names to be unique within the suite and usable in a test name, so a new
// case should keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Quintrel, StartOrder, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(QuintrelTest, AnswerLinesCountServicesAndNameTheResult) {
    auto first = Add<PlainService>();
    auto second = Add<OtherPlainService>();
    // Splits the answers in time: PlainService reports inside Initialize, OtherPlainService at
    // Finish. The failure is named in its line but does not change the module's state.
    second->answer = Answer::Later;
    second->result = InitializationResult::FailedToInitialize;
    Module().Initialize();
    second->Finish();
    EXPECT_TRUE(Logged("Service 1 / 2: \"PlainService\" initialization result: Initialized"));
    EXPECT_TRUE(Logged("Service 2 / 2: \"OtherPlainService\" initialization result: FailedToInitialize"));
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

TEST_F(QuintrelTest, NoServiceFailsTheStart) {
    // With an empty registry, zero answers out of zero could pass for a complete start. It must
    // fail instead, with a reason of its own.
    Module().Initialize();
    EXPECT_EQ(State(), InitializationResult::FailedToInitialize);
    EXPECT_EQ(Module().FailureReason(), FailureReason::NoService);
    EXPECT_TRUE(Logged("There is no service registered!"));
}

TEST_F(QuintrelTest, StartWaitsForTheConsentGateWhateverItReports) {
    auto service = Add<PlainService>();
    // Holds the continuation that the module gives the gate, so the test decides when consent
    // arrives.
    std::function<void()> resume;
    bool consentReady = false;
    // The first function reports readiness, the second takes what to run once consent is there.
    // consentReady stays false to the end, so the start after resume() rests on the callback and
    // not on another look at the first function.
    Quintrel::SetConsentGate({[&] { return consentReady; }, [&](std::function<void()> r) { resume = std::move(r); }});
    Module().Initialize();
    EXPECT_TRUE(Logged("DataUsageConsentManager is required for Quintrel. Will continue after DataUsageConsentManager "
                       "initialization"));
    EXPECT_EQ(service->starts, 0);
    EXPECT_EQ(State(), InitializationResult::Initializing);
    ASSERT_TRUE(resume);
    resume();
    resume();  // a gate that calls back twice starts the services once
    EXPECT_EQ(service->starts, 1);
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

TEST_F(QuintrelTest, ReadyConsentGateStartsWithoutTheWarning) {
    auto service = Add<PlainService>();
    // This gate calls back before it returns, so the whole start runs inside Initialize and the
    // state can be checked right after it.
    Quintrel::SetConsentGate({[] { return true; }, [](std::function<void()> r) { r(); }});
    Module().Initialize();
    EXPECT_FALSE(Logged("DataUsageConsentManager is required for Quintrel"));
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

TEST_F(QuintrelTest, AServiceAnsweringTwiceCountsOnce) {
    auto twice = Add<PlainService>();
    twice->answerTwice = true;  // a faulty service that calls its waiters twice
    auto later = Add<OtherPlainService>();
    later->answer = Answer::Later;
    // Two services are registered and the first reports twice inside this call. Counting raw
    // answers would give 2 of 2 and end the start too early; counting services gives 1 of 2, and
    // Finish below makes it 2.
    Module().Initialize();
    // Its second answer must not stand in for the service still starting.
    EXPECT_EQ(State(), InitializationResult::Initializing);
    EXPECT_EQ(Quintrel::InitializedServiceCount(), 1);
    later->Finish();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_EQ(Quintrel::InitializedServiceCount(), 2);
}

// The shipped placeholders with four recording services: all seven of the system.
TEST_F(QuintrelTest, SevenServicesWithThePlaceholdersEndInitialized) {
    OrvendellGames::QuintrelModule::RegisterQuintrel();
    auto adjust = Add<RecordingAdjust>();
    auto firebase = Add<RecordingFirebase>();
    firebase->answer = Answer::Later;
    auto plain = Add<PlainService>();
    auto other = Add<OtherPlainService>();
    world->Boot();  // the load hooks register the three placeholders
    EXPECT_FALSE(Logged("Auto Initializing")) << "the shipped configuration leaves the start to the sequencer";
    Module().Initialize();
    ASSERT_EQ(Quintrel::Services().size(), 7u);
    // Six services have answered by now; firebase alone is still awaited.
    EXPECT_EQ(State(), InitializationResult::Initializing);
    firebase->Finish();
    EXPECT_EQ(State(), InitializationResult::Initialized);
    EXPECT_TRUE(Logged("Service 7 / 7:"));
    // Two placeholders answer with a failure and one with success, yet the module ends
    // Initialized, because either answer ends the wait for that service.
    EXPECT_TRUE(Logged("\"NullGameAnalyticsService\" initialization result: FailedToInitialize"));
    EXPECT_TRUE(Logged("\"NullVarnholtAnalyticsService\" initialization result: FailedToInitialize"));
    EXPECT_TRUE(Logged("\"NullEngineAnalyticsService\" initialization result: Initialized"));
}

TEST_F(QuintrelTest, ServiceRegisteredAfterTheStartIsNamedAsNotStarted) {
    Add<PlainService>();
    Module().Initialize();
    // Arrives when the start is already over. The service is listed and can be looked up, but a
    // service has to be registered before Initialize for the module to start it.
    auto late = Add<OtherPlainService>();
    EXPECT_EQ(late->starts, 0);
    EXPECT_TRUE(Logged("OtherPlainService is registered after Quintrel started its services; it is not started by Quintrel"));
    EXPECT_EQ(Quintrel::Service<OtherPlainService>(), late);
}

// Placeholder, its contract, what its start answers, and its warning.
struct PlaceholderCase {
    std::string name;
    std::function<void()> send;  // one send operation through the lookup
    // Expected to be false: these tests boot the world but do not start the module.
    std::function<bool()> ready;
    std::string logger;
    std::string warning;
};

class Placeholders : public QuintrelFixture, public testing::WithParamInterface<PlaceholderCase> {};

TEST_P(Placeholders, OnlyWarnOnTheirOwnLogger) {
    const PlaceholderCase& c = GetParam();
    OrvendellGames::QuintrelModule::Services::NullEngineAnalyticsService::RegisterHooks();
    NullGameAnalyticsService::RegisterHooks();
    OrvendellGames::QuintrelModule::Services::NullVarnholtAnalyticsService::RegisterHooks();
    world->Boot();
    EXPECT_FALSE(c.ready());
    c.send();
    // One matcher means exactly one line: ready() must log nothing here and the send must warn
    // once. StartsWith leaves room for more text after the warning.
    EXPECT_THAT(Lines(c.logger), ElementsAre(StartsWith(c.warning)));
}

template <class T>
std::shared_ptr<T> Lookup() {
    auto service = Quintrel::Service<T>();
    // GoogleTest reports the exception as a failed test, whereas calling through the null pointer
    // could end the whole run.
    if (!service) throw std::logic_error("no placeholder registered");
    return service;
}

const PlaceholderCase kPlaceholders[] = {
    {"GameDesignEvent", [] { Lookup<IGameAnalyticsService>()->SendDesignEvent("tapped", 2.5f); },
     [] { return Lookup<IGameAnalyticsService>()->Ready(); }, "NullGameAnalyticsService",
     "You are using game analytics service without importing it! Is this intentional?"},
    {"GameCustom", [] { Lookup<IGameAnalyticsService>()->SendCustom("x"); },
     [] { return Lookup<IGameAnalyticsService>()->Ready(); }, "NullGameAnalyticsService",
     "You are using game analytics service without importing it! Is this intentional?"},
    {"EngineLevelStart", [] { Lookup<IEngineAnalyticsService>()->SendLevelStart("level1"); },
     [] { return Lookup<IEngineAnalyticsService>()->Ready(); }, "NullEngineAnalyticsService",
     "You are using engine analytics service without importing it! Is this intentional?"},
    {"VarnholtUserProperty",
     [] {
         // SetUserProperty is called on the placeholder's own class, so the pointer from the
         // lookup is cast down first. The cast gives null if another kind of service answers for
         // the interface.
         auto service = std::dynamic_pointer_cast<OrvendellGames::QuintrelModule::Services::NullVarnholtAnalyticsService>(
             Lookup<IVarnholtAnalyticsService>());
         // On failure this leaves the lambda and not the test, whose log check still runs.
         ASSERT_TRUE(service);
         service->SetUserProperty("a", "b");
     },
     [] { return Lookup<IVarnholtAnalyticsService>()->Ready(); }, "NullVarnholtAnalyticsService",
     "You are using Varnholt analytics service without importing it! Is this intentional?"},
    {"VarnholtLevelUp", [] { Lookup<IVarnholtAnalyticsService>()->SendLevelUp(int64_t{3}); },
     [] { return Lookup<IVarnholtAnalyticsService>()->Ready(); }, "NullVarnholtAnalyticsService",
     "You are using Varnholt analytics service without importing it! Is this intentional?"},
};
INSTANTIATE_TEST_SUITE_P(Quintrel, Placeholders, testing::ValuesIn(kPlaceholders),
                         [](const testing::TestParamInfo<PlaceholderCase>& info) { return info.param.name; });

// A framework service of the module that defers its sends to its own successful start, as the
// attribution service does, and one that tries at once and falls back, as the analytics one does.
class DeferringService : public OrvendellGames::Tinkwell::Service<DeferringService, Quintrel, QuintrelConfig,
                                                                  OrvendellGames::QuintrelModule::QuintrelDebugger>,
                         public IAnalyticsService {
public:
    static constexpr std::string_view kTypeName = "DeferringService";
    DeferringService() : _logger(OrvendellGames::Utilities::LogManager::GetLogger("Quintrel-Deferring")) {}
    OrvendellGames::Utilities::ILog& Logger() override { return *_logger; }
    // Initialize and Ready name InitializationState outright: an unqualified call would be virtual
    // and come straight back to these overrides.
    void Initialize() override { InitializationState::Initialize(); }
    bool Ready() const override { return InitializationState::Ready(); }

    void SendCustom(const std::string& eventName, EventParameters parameters) override {
        // The send may run long after this call, so it works on a copy of the parameters. The weak
        // pointer keeps a queued send from holding the service alive; if the service is gone by
        // then, the event is skipped.
        auto kept = parameters.Copy();
        auto weak = Weak();
        WhenInitialized(
            [weak, eventName, kept] {
                if (auto self = weak.lock())
                    static_cast<DeferringService*>(self.get())->sent.push_back(eventName + " " +
                                                                              Describe(EventParameters::Of(kept)));
            },
            "SendCustom");
    }
    // Fails `failures` times, then goes through.
    void SendWithFallback(const std::string& eventName, int failures) {
        // Shared through a pointer because the send can run twice and its closure may be copied:
        // both runs have to count down the same number.
        auto left = std::make_shared<int>(failures);
        std::weak_ptr<OrvendellGames::Tinkwell::InitializationState> weak = Weak();
        // Takes the way to defer and the send itself as two callables. The send is tried first; if
        // it throws, the message is logged and the first callable queues the send until the start
        // has succeeded.
        DeferredSend::Run(
            _logger, "SendCustom", "SendCustom (" + eventName + ") produced an exception, sending WhenInitialized",
            [weak](std::function<void()> callback, const std::string& method) {
                if (auto self = weak.lock()) static_cast<DeferringService*>(self.get())->WhenInitialized(callback, method);
            },
            [weak, eventName, left] {
                auto self = weak.lock();
                if (!self) return;
                auto* service = static_cast<DeferringService*>(self.get());
                ++service->attempts;
                // Compares before decreasing. With failures = 1 the first attempt sees 1 and
                // throws, the second sees 0 and sends; with 2 both attempts throw. attempts is
                // raised beforehand, so refused tries count as well.
                if ((*left)-- > 0) throw std::runtime_error("client refused");
                service->sent.push_back(eventName);
            });
    }
    // Delivers the answer that Initialize(SetResult) held back. It has to come after the start,
    // since _setResult is filled in there.
    void Finish(InitializationResult result) { _setResult(result); }

    std::vector<std::string> sent;
    int attempts = 0;

protected:
    // Hands over a shared owner taken from the framework's instance. A new shared_ptr made from
    // this would have a count of its own and delete the object a second time.
    void RegisterToModule() override {
        Quintrel::RegisterService(OrvendellGames::Tinkwell::detail::LazyInstance<DeferringService>::Weak().lock());
    }
    // Keeps the setter without calling it, so the service remains in its start until a test calls
    // Finish.
    void Initialize(SetResult setResult) override { _setResult = std::move(setResult); }

private:
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger;
    SetResult _setResult;
};

class DeferredSends : public QuintrelFixture {
protected:
    void SetUp() override {
        QuintrelFixture::SetUp();
        DeferringService::RegisterHooks();
        world->Boot();
    }
    static DeferringService& Service() { return DeferringService::Instance(); }
};

TEST_F(DeferredSends, EventSentBeforeTheStartGoesOutAfterItOnce) {
    // The lookup must lead to the object that Service() returns, or the sent list read below would
    // belong to another service.
    ASSERT_EQ(Quintrel::Service<IAnalyticsService>().get(), static_cast<IAnalyticsService*>(&Service()));
    // The parameter table is a temporary, gone when this statement ends. That "early a=1,b=x"
    // still comes out after Finish shows that the queued send has its own copy.
    Quintrel::Service<IAnalyticsService>()->SendCustom("early", AnalyticsParameters{{"a", 1}, {"b", "x"}});
    EXPECT_TRUE(Service().sent.empty());
    EXPECT_TRUE(Logged("SendCustom will be invoked after successful initialization"));
    Module().Initialize();  // starts the service; it answers later
    EXPECT_TRUE(Service().sent.empty());
    Service().Finish(InitializationResult::Initialized);
    EXPECT_THAT(Service().sent, ElementsAre("early a=1,b=x"));
    EXPECT_TRUE(Logged("SendCustom invoked after successful initialization"));
    Step();
    Step();
    EXPECT_THAT(Service().sent, ElementsAre("early a=1,b=x"));
    EXPECT_EQ(State(), InitializationResult::Initialized);
}

TEST_F(DeferredSends, FailedServiceNeverSendsTheQueuedEvent) {
    Quintrel::Service<IAnalyticsService>()->SendCustom("early");
    Module().Initialize();
    // A failed start does not release the queue: the callback given to WhenInitialized waits for
    // success, which does not come here.
    Service().Finish(InitializationResult::FailedToInitialize);
    EXPECT_TRUE(Service().sent.empty());
    EXPECT_EQ(State(), InitializationResult::Initialized);  // a failed service does not fail the module
}

// How many times the send fails, whether the service is started at the time, and the outcome.
struct FallbackCase {
    std::string name;
    int failures;
    bool startedBefore;
    int attempts;
    std::vector<std::string> sent;
    bool droppedLine;
};

class Fallback : public DeferredSends, public testing::WithParamInterface<FallbackCase> {};

TEST_P(Fallback, ResendsOnceAfterTheStartAndNeverAgain) {
    const FallbackCase& c = GetParam();
    // Starts the service in both variants, but it has not answered yet. The two conditions below
    // put its one Finish before or after the send.
    Module().Initialize();
    if (c.startedBefore) Service().Finish(InitializationResult::Initialized);
    Service().SendWithFallback("ev", c.failures);
    if (!c.startedBefore) Service().Finish(InitializationResult::Initialized);
    // Gives a further resend the chance to show before the attempts are counted; there must be
    // none.
    Step();
    EXPECT_EQ(Service().attempts, c.attempts);
    EXPECT_EQ(Service().sent, c.sent);
    EXPECT_EQ(Logged("SendCustom failed again after successful initialization; the event is dropped"), c.droppedLine);
    EXPECT_EQ(Logged("SendCustom (ev) produced an exception, sending WhenInitialized"), c.failures > 0);
}

// The last case allows 5 failures but stops at 2 attempts: the first send throws, the resend
// throws too, and the event is dropped. With failures = 1 the resend goes through, so attempts is
// 2 and the event is sent once.
const FallbackCase kFallbackCases[] = {
    {"GoesThroughAtOnce", 0, false, 1, {"ev"}, false},
    {"FailsOnceResentAfterStart", 1, false, 2, {"ev"}, false},
    {"FailsTwiceIsDropped", 2, false, 2, {}, true},
    {"FailsAlwaysWhileStartedIsDropped", 5, true, 2, {}, true},
};
INSTANTIATE_TEST_SUITE_P(Quintrel, Fallback, testing::ValuesIn(kFallbackCases),
                         [](const testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

}  // namespace
}  // namespace QuintrelTesting
