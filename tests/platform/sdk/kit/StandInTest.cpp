#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "platform/sdk/kit/SimulationFile.h"
#include "platform/sdk/kit/StandIn.h"
#include "platform/sdk/kit/StandInRegistry.h"
#include "tests/engine/core/TestWorld.h"

using namespace Platform::Sdk;

namespace {

// A client stand-in as later clients write them: one call, recorded, answered by plan.
class FakeClient : public StandIn {
public:
    FakeClient() : StandIn("FakeClient") {}
    void Load(const std::string& unit, std::function<void()> done, std::function<void(std::string)> failed) {
        // The unit is recorded but not used to find the plan, as the answer below is asked for by
        // the call's name alone. Buy does pass its unit on.
        Record("Load", {{"unit", unit}, {"retry", "0"}});
        // Joins error and message into one string, so a test can check both at once, as in
        // "NoFill|empty".
        Answer("Load", std::move(done), [failed](const Failure& f) { failed(f.Error + "|" + f.Message); });
    }
    // Kept with the client's own form of the call too.
    void Show() { Record("Show", {}, "Show()"); }
    // A report the client sends of its own accord, fired by the control side with a plan.
    void Report(AnswerPlan plan, std::function<void(const nlohmann::json&)> reported) {
        AnswerWith(std::move(plan), std::move(reported));
    }
    // A call under a time-out the client is configured with.
    void Fetch(double timeout, std::function<void()> done, std::function<void(std::string)> failed) {
        Record("Fetch");
        // Three endings share two callbacks: an answer goes to done, a failure passes its error
        // on, and the time-out reports the fixed text "timed out".
        AnswerWithin(
            "Fetch", {}, timeout, [done](const nlohmann::json&) { done(); },
            [failed](const Failure& f) { failed(f.Error); }, [failed] { failed("timed out"); });
    }
    // A call on a unit whose answer carries data, as an ad or store client's does.
    void Buy(const std::string& unit, std::function<void(const nlohmann::json&)> done,
             std::function<void(const nlohmann::json&, std::string)> failed) {
        Record("Buy", {{"unit", unit}});
        // A failure hands over its data together with the error, so tests can check that planned
        // data also survives a failing answer.
        Answer("Buy", unit, std::move(done), [failed](const Failure& f) { failed(f.Data, f.Error); });
    }
};

// Filled in by callbacks that may run on a worker. The plain string and thread id are written
// before the atomic counter goes up, so a reader who has seen the count may read them; keep that
// order when adding fields.
struct Outcome {
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    std::string failure;
    std::atomic<bool> onMain{false};
    std::thread::id thread;
};

class StandInTest : public EngineTest::WorldTest {
protected:
    // The callbacks hold a reference to the outcome, so it has to outlive the answer, or the
    // client must be reset or destroyed first.
    void Load(Outcome& out) {
        client.Load(
            "banner",
            [&out] {
                out.thread = std::this_thread::get_id();
                out.onMain = Engine::MainThreadQueue::IsMainThread();
                ++out.successes;
            },
            [&out](std::string f) {
                out.failure = std::move(f);
                out.onMain = Engine::MainThreadQueue::IsMainThread();
                ++out.failures;
            });
    }
    // Frames with a short yield between them, for answers that come from another thread.
    bool StepUntilArrived(const std::function<bool()>& arrived) {
        return EngineTest::StepUntilFromWorker(*world, arrived);
    }
    FakeClient client;
};

TEST_F(StandInTest, MainThreadModesAnswerOnTheFrameClock) {
    struct Case {
        const char* name;
        AnswerPlan plan;
        double silentFor;   // seconds of frames with no answer yet
        double answeredBy;  // further seconds by which the answer is in (negative: never)
        bool fails;
    };
    // The two spans bracket the due time. For the delay of 0.5 s, 0.45 s pass in silence and 0.1 s
    // more reach 0.55 s; the failure delayed by 1 s is silent at 0.9 s and in by 1.1 s.
    const Case cases[] = {
        {"immediate waits for the next frame", AnswerPlan::Immediate(), 0, 0.1, false},
        {"simulated delay", AnswerPlan::AfterDelay(0.5), 0.45, 0.1, false},
        {"failure", AnswerPlan::Failure("NoFill", "nothing to show"), 0, 0.1, true},
        {"delayed failure", [] { auto p = AnswerPlan::Failure("Timeout"); p.Seconds = 1; return p; }(), 0.9, 0.2, true},
        {"never", AnswerPlan::Never(), 30, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client.Reset();
        client.SetAnswer("Load", c.plan);
        Outcome out;
        Load(out);
        EXPECT_EQ(out.successes + out.failures, 0) << "never answered inside the call";
        // Rows without a silent span run no frames here, since the very next frame may bring their
        // answer.
        if (c.silentFor > 0) world->Advance(c.silentFor, 0.05);
        EXPECT_EQ(out.successes + out.failures, 0);
        world->Advance(c.answeredBy < 0 ? 1 : c.answeredBy, 0.05);
        if (c.answeredBy < 0) {
            EXPECT_EQ(out.successes + out.failures, 0);
            // The never row has nothing further to check once its extra second has passed in
            // silence.
            continue;
        }
        EXPECT_EQ(out.successes, c.fails ? 0 : 1);
        EXPECT_EQ(out.failures, c.fails ? 1 : 0);
        EXPECT_TRUE(out.onMain);
        if (c.fails) {
            EXPECT_EQ(out.failure, c.plan.Error + "|" + c.plan.Message);
        }
        // One more second of frames would expose an answer delivered twice.
        world->Advance(1, 0.05);
        EXPECT_EQ(out.successes + out.failures, 1) << "answered once";
    }
}

TEST_F(StandInTest, WorkerDeliveryRunsOffTheMainThreadUntilTheModulePostsBack) {
    // The same check runs for a worker answer without delay, after a delay on the frame clock and
    // after a delay on the real clock.
    for (auto plan : {AnswerPlan::Immediate(AnswerThread::Worker),
                      AnswerPlan::AfterDelay(0.2, AnswerClock::Simulated, AnswerThread::Worker),
                      AnswerPlan::AfterDelay(0.02, AnswerClock::Real, AnswerThread::Worker)}) {
        client.Reset();
        client.SetAnswer("Load", plan);
        std::atomic<bool> onWorker{false};
        // A plain bool is enough, as both the posted function and the waiting test use it on the
        // main thread. The flag above is written on the worker and has to be atomic.
        bool backOnMain = false;
        client.Load(
            "banner",
            [&] {
                onWorker = !Engine::MainThreadQueue::IsMainThread();
                // What a module does with a foreign-thread callback.
                Engine::MainThreadQueue::Post([&] { backOnMain = Engine::MainThreadQueue::IsMainThread(); });
            },
            [](std::string) { FAIL(); });
        // The callbacks refer to locals of this loop body, so the round must not end normally
        // before the posted function has run.
        ASSERT_TRUE(StepUntilArrived([&] { return backOnMain; }));
        EXPECT_TRUE(onWorker);
    }
}

TEST_F(StandInTest, AnswersOnWorkersCountUntilTheWorkerIsDone) {
    client.SetAnswer("Load", AnswerPlan::AfterDelay(0.05, AnswerClock::Real, AnswerThread::Worker));
    Outcome out;
    Load(out);
    // The pending answer is already counted when the call returns. Its delay runs on the real
    // clock, so it is still outstanding here.
    EXPECT_EQ(StandInRegistry::AnswersOnWorkers(), 1u);
    ASSERT_TRUE(StepUntilArrived([] { return StandInRegistry::AnswersOnWorkers() == 0; }));
    // The wait above watched only the registry's count, so this shows that the callback had run by
    // the time the count fell to zero.
    EXPECT_EQ(out.successes, 1);
}

TEST_F(StandInTest, ASimulatedDelayAskedFromAnotherThreadRunsOnTheFrameClock) {
    // The world's timers belong to the main thread; calls from a worker reach them through it.
    client.SetAnswer("Load", AnswerPlan::AfterDelay(0.05));
    constexpr int kCalls = 200;
    std::atomic<int> answered{0};
    std::atomic<bool> allOnMain{true};
    // The calls come from a second thread while the main thread goes on stepping frames, so asking
    // and delivering overlap.
    std::thread caller([&] {
        for (int i = 0; i < kCalls; ++i)
            client.Load(
                "banner",
                [&] {
                    if (!Engine::MainThreadQueue::IsMainThread()) allOnMain = false;
                    ++answered;
                },
                [](std::string) { FAIL(); });
    });
    const bool done = StepUntilArrived([&] { return answered == kCalls; });
    // Joined before anything can leave the test, because the thread and its callbacks use these
    // locals.
    caller.join();
    // The first wait may run out while the caller is still making calls. After the join all 200
    // have been made, so a second wait gives the remaining answers their frames.
    EXPECT_TRUE(done || StepUntilArrived([&] { return answered == kCalls; }));
    EXPECT_TRUE(allOnMain);
}

// No thread is named in the plan, so the answer must come back to the main thread although the
// delay runs outside the frame clock.
TEST_F(StandInTest, RealClockDelayCanAnswerOnTheMainThread) {
    client.SetAnswer("Load", AnswerPlan::AfterDelay(0.02, AnswerClock::Real));
    Outcome out;
    Load(out);
    ASSERT_TRUE(StepUntilArrived([&] { return out.successes == 1; }));
    EXPECT_TRUE(out.onMain);
}

// A call bounded by the client's time-out: the plan's answer when it comes first, else the
// time-out, once, on the main thread; the late answer is never heard.
struct BoundCase {
    const char* name;
    AnswerPlan plan;
    // Zero means no time-out: the NoTimeOut row still hears its answer after 8 seconds.
    double timeout;
    double settlesAt;   // simulated seconds after the call
    std::string heard;  // "done", or the failure
};
// Makes GoogleTest print the case's name in its messages where it would otherwise dump the
// struct's bytes.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class BoundedAnswer : public StandInTest, public testing::WithParamInterface<BoundCase> {};

TEST_P(BoundedAnswer, SettlesOnceByTheAnswerOrTheTimeOut) {
    const BoundCase& c = GetParam();
    client.SetAnswer("Fetch", c.plan);
    // A list and not a flag, so that a second settling shows up as a second entry.
    std::vector<std::string> heard;
    bool onMain = true;
    client.Fetch(
        c.timeout,
        [&] {
            heard.push_back("done");
            onMain = onMain && Engine::MainThreadQueue::IsMainThread();
        },
        [&](std::string failure) {
            heard.push_back(failure);
            onMain = onMain && Engine::MainThreadQueue::IsMainThread();
        });
    // Checks a window of 0.1 s on either side of the due time: an answer due at 2 s must be silent
    // at 1.9 s and heard by 2.1 s. The failure row settles at 0.1, so no time passes before its
    // first check.
    world->Advance(c.settlesAt - 0.1);
    EXPECT_TRUE(heard.empty()) << "too early";
    world->Advance(0.2);
    EXPECT_EQ(heard, std::vector<std::string>{c.heard});
    // Long enough to cover the late answer: planned for 8 s and timed out at 5 s, it falls due in
    // this span and must not be heard.
    world->Advance(30);
    EXPECT_EQ(heard.size(), 1u) << "settled once";
    EXPECT_TRUE(onMain);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, BoundedAnswer,
    testing::Values(BoundCase{"AnswerWithinTheTimeOut", AnswerPlan::AfterDelay(2), 5, 2, "done"},
                    BoundCase{"FailureWithinTheTimeOut", AnswerPlan::Failure("Offline"), 5, 0.1, "Offline"},
                    BoundCase{"AnswerAfterTheTimeOut", AnswerPlan::AfterDelay(8), 5, 5, "timed out"},
                    BoundCase{"NeverAnswered", AnswerPlan::Never(), 5, 5, "timed out"},
                    BoundCase{"NoTimeOut", AnswerPlan::AfterDelay(8), 0, 8, "done"}),
    [](const auto& info) { return std::string(info.param.name); });

// The outcome is declared outside the loop and shared by all rounds, so one late answer from any
// of them would spoil the final zero.
TEST_F(StandInTest, ResetAndDestructionDropPendingAnswers) {
    Outcome out;
    for (auto plan : {AnswerPlan::Immediate(), AnswerPlan::AfterDelay(0.2),
                      AnswerPlan::AfterDelay(30, AnswerClock::Real),  // Reset must not wait this out
                      AnswerPlan::AfterDelay(0.2, AnswerClock::Simulated, AnswerThread::Worker)}) {
        client.SetAnswer("Load", plan);
        Load(out);
        // Reset follows the call with no frame in between, so the answer is still pending when it
        // is dropped.
        client.Reset();
    }
    {
        // Goes out of scope with its default answer still pending; destruction has to drop it just
        // as Reset does.
        FakeClient shortLived;
        shortLived.Load("x", [&] { ++out.successes; }, [](std::string) {});
    }
    // One second of frames goes past the delays of 0.2 s, so an answer that was not dropped would
    // have arrived.
    world->Advance(1, 0.05);
    EXPECT_EQ(out.successes + out.failures, 0);
}

TEST_F(StandInTest, CallLogKeepsCallsAndArgumentsInOrder) {
    // The calls below pass empty callbacks. With answers that never come, none of them is invoked.
    client.SetDefaultAnswer(AnswerPlan::Never());
    client.Load("first", {}, {});
    client.Show();
    client.Load("second", {}, {});
    const auto& log = client.Calls();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"Load", "Show", "Load"}));
    // Only Show records a form of its own; the other calls leave an empty line in their place,
    // which keeps this list aligned with the names.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"", "Show()", ""}));
    EXPECT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Count("Load"), 2u);
    auto loads = log.Calls("Load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].Arg("unit"), "first");
    // Arguments are kept as an ordered list of pairs, so this comparison also fixes their order.
    EXPECT_EQ(loads[1].Args, (std::vector<std::pair<std::string, std::string>>{{"unit", "second"}, {"retry", "0"}}));
    EXPECT_FALSE(loads[0].HasArg("missing"));
    EXPECT_EQ(log.Last()->Arg("unit"), "second");
    EXPECT_EQ(log.Last("Show")->Name, "Show");
    // Asking for a call that was never made gives an empty optional.
    EXPECT_FALSE(log.Last("Initialize").has_value());
    client.Reset();
    EXPECT_EQ(client.Calls().Count(), 0u);
}

TEST_F(StandInTest, InlineAnswersInsideTheCallOnTheAskingThread) {
    client.SetAnswer("Load", AnswerPlan::Inline());
    Outcome out;
    Load(out);
    EXPECT_EQ(out.successes, 1) << "answered before the call returned";
    EXPECT_TRUE(out.onMain);
    Outcome fromWorker;
    std::thread caller([&] { Load(fromWorker); });
    // The id is taken before the join, since a joined thread object no longer holds one.
    const auto callerId = caller.get_id();
    caller.join();
    EXPECT_EQ(fromWorker.successes, 1);
    // An inline answer runs on whichever thread asked, so here it must be the caller's and not the
    // main thread.
    EXPECT_EQ(fromWorker.thread, callerId);
    world->Advance(1, 0.05);
    EXPECT_EQ(out.successes + fromWorker.successes, 2) << "and never again later";
}

TEST_F(StandInTest, AUnitPlanOverridesTheCallsPlanForThatUnitOnly) {
    client.SetAnswer("Buy", AnswerPlan::Inline().With({{"revenue", 1}}));
    client.SetAnswer({"Buy", "gold"}, AnswerPlan::Inline().With({{"revenue", 5}}));
    std::map<std::string, int> revenue;
    // "gold" has a plan of its own, while "silver" and the empty unit fall back to the call's
    // plan. The answers are inline, so the map is complete when the loop ends.
    for (const char* unit : {"gold", "silver", ""})
        client.Buy(unit, [&, unit](const nlohmann::json& d) { revenue[unit] = d.value("revenue", 0); }, {});
    EXPECT_EQ(revenue, (std::map<std::string, int>{{"gold", 5}, {"silver", 1}, {"", 1}}));
    EXPECT_EQ(client.AnswerFor("Load", "gold").Mode, AnswerMode::Immediate) << "other calls keep the default";
}

TEST_F(StandInTest, AGivenPlanAnswersLikeACallsPlanAndIgnoresThePlanTable) {
    // A report that took its plan from the table would never arrive under this default.
    client.SetDefaultAnswer(AnswerPlan::Never());
    std::atomic<int> reports{0};
    std::atomic<bool> onWorker{false};
    client.Report(AnswerPlan::Immediate(AnswerThread::Worker).With({{"n", 2}}), [&](const nlohmann::json& d) {
        // Stored before the count goes up, so once the test has seen the count it also sees the
        // flag.
        onWorker = !Engine::MainThreadQueue::IsMainThread();
        // Adds the planned 2, which proves that the data arrived; the later report adds 1 and
        // brings the count to 3.
        reports += d.value("n", 0);
    });
    ASSERT_TRUE(StepUntilArrived([&] { return reports == 2; }));
    EXPECT_TRUE(onWorker);
    client.Report(AnswerPlan::AfterDelay(0.5), [&](const nlohmann::json&) { ++reports; });
    // The delay is 0.5 s: at 0.4 s nothing may have come, and 0.2 s more take it past the due
    // time.
    world->Advance(0.4, 0.05);
    EXPECT_EQ(reports, 2);
    world->Advance(0.2, 0.05);
    EXPECT_EQ(reports, 3);
    client.Report(AnswerPlan::AfterDelay(0.5), [&](const nlohmann::json&) { ++reports; });
    client.Reset();
    world->Advance(1, 0.05);
    EXPECT_EQ(reports, 3) << "a pending report is dropped at reset";
}

TEST_F(StandInTest, ResetAllResetsEveryLiveStandIn) {
    // Held by pointer so that it can be destroyed halfway through the test.
    auto other = std::make_unique<FakeClient>();
    {
        FakeClient gone;  // destroyed before ResetAll: no longer known
    }
    Outcome out;
    for (FakeClient* c : {&client, other.get()}) {
        c->SetAnswer("Load", AnswerPlan::AfterDelay(0.2));
        c->Load("banner", [&] { ++out.successes; }, [](std::string) {});
    }
    // Both clients have an answer pending, a plan and a recorded call at this point, and each of
    // the three must be gone afterwards.
    StandInRegistry::ResetAll();
    world->Advance(1, 0.05);
    EXPECT_EQ(out.successes, 0) << "pending answers dropped";
    for (FakeClient* c : {&client, other.get()}) {
        EXPECT_EQ(c->AnswerFor("Load").Mode, AnswerMode::Immediate);
        EXPECT_EQ(c->Calls().Count(), 0u);
    }
    other.reset();
    // Runs again after the second client is gone; the registry must no longer reach the destroyed
    // object.
    StandInRegistry::ResetAll();
    EXPECT_EQ(client.Calls().Count(), 0u);
}

// Answer data in every delivery, set by a test or read from the simulation file.
enum class PlanSource { Test, File };

// The file text leaves out the data, because the test puts that on the call's entry. Both forms of
// a row must describe the same delivery, or its two variants would test different things.
struct DataCase {
    const char* name;
    AnswerPlan plan;   // as a test sets it
    const char* file;  // the same plan in the simulation file
    bool fails;
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

std::vector<DataCase> DataCases() {
    // Mixes a number, a string and a nested object, so a delivery that flattened or converted the
    // data would fail the comparison.
    const nlohmann::json data = {{"revenue", 0.25}, {"unit", "gold"}, {"record", {{"id", 7}}}};
    return {
        {"Inline", AnswerPlan::Inline().With(data), R"({"mode": "Inline"})", false},
        {"Main", AnswerPlan::Immediate().With(data), R"({"mode": "Immediate"})", false},
        {"Worker", AnswerPlan::Immediate(AnswerThread::Worker).With(data), R"({"thread": "worker"})", false},
        {"Delayed", AnswerPlan::AfterDelay(0.3).With(data), R"({"mode": "AfterDelay", "seconds": 0.3})", false},
        {"RealDelayOnWorker", AnswerPlan::AfterDelay(0.02, AnswerClock::Real, AnswerThread::Worker).With(data),
         R"({"mode": "AfterDelay", "seconds": 0.02, "clock": "real", "thread": "worker"})", false},
        {"Failure", AnswerPlan::Failure("Declined").With(data), R"({"mode": "Fail", "error": "Declined"})", true},
        {"WorkerFailure", AnswerPlan::Failure("Declined", {}, AnswerThread::Worker).With(data),
         R"({"mode": "Fail", "error": "Declined", "thread": "worker"})", true},
    };
}

class AnswerDataTest : public StandInTest, public ::testing::WithParamInterface<std::tuple<DataCase, PlanSource>> {
protected:
    void TearDown() override {
        // Rows that set their plan directly never create the folder; removing a path that does not
        // exist does nothing.
        std::filesystem::remove_all(folder);
        StandInTest::TearDown();
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("pq-sim-data-" + std::to_string(::getpid()));
};

TEST_P(AnswerDataTest, ReachesTheCallback) {
    const auto& [c, source] = GetParam();
    if (source == PlanSource::Test) {
        client.SetAnswer({"Buy", "gold"}, c.plan);
    } else {
        // The data sits on the call; the unit's entry, over it, says how it is delivered.
        std::filesystem::create_directories(folder);
        // The file gets the shape calls, Buy, units, gold. Data comes from Buy and delivery from
        // gold, so the row also checks that a unit's entry inherits from its call.
        nlohmann::json file = {{"calls", {{"Buy", {{"data", c.plan.Data}}}}}};
        file["calls"]["Buy"]["units"]["gold"] = nlohmann::json::parse(c.file);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(folder / "FakeClient.json") << file.dump();
        ASSERT_TRUE(client.LoadSimulation(folder.string()));
    }
    // The callback may run on a worker while the main thread polls, so both sides take this lock
    // around the result and the error.
    std::mutex mutex;
    std::optional<nlohmann::json> got;
    std::string error;
    client.Buy(
        "gold",
        [&](const nlohmann::json& d) {
            std::lock_guard lock(mutex);
            got = d;
        },
        [&](const nlohmann::json& d, std::string e) {
            std::lock_guard lock(mutex);
            // Data and error are set under one lock, so the waiting test cannot see the data of a
            // failure without its error.
            got = d;
            error = std::move(e);
        });
    ASSERT_TRUE(StepUntilArrived([&] {
        std::lock_guard lock(mutex);
        return got.has_value();
    }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(*got, c.plan.Data);
    EXPECT_EQ(error, c.fails ? "Declined" : "");
}

// Seven deliveries times two sources make fourteen tests, with names such as
// "WorkerFailureFromFile".
INSTANTIATE_TEST_SUITE_P(Deliveries, AnswerDataTest,
                         ::testing::Combine(::testing::ValuesIn(DataCases()),
                                            ::testing::Values(PlanSource::Test, PlanSource::File)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == PlanSource::Test ? "FromTest" : "FromFile");
                         });

TEST(AnswerPlanData, OnlyAnObjectIsAccepted) {
    // A plan without data still holds an object and not null, so callbacks can look up members
    // with a fallback.
    EXPECT_TRUE(AnswerPlan::Immediate().Data.is_object());
    EXPECT_THROW(AnswerPlan::Immediate().With(3), std::invalid_argument);
    EXPECT_THROW(AnswerPlan::Immediate().With(nlohmann::json::array()), std::invalid_argument);
}

// Gives each test a folder of its own. The client looks there for a file with its own name, which
// is why Write always uses FakeClient.json.
class SimulationFileTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        // The process id and test name keep parallel runs apart.
        folder = std::filesystem::temp_directory_path() /
                 ("pq-sim-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        StandInTest::TearDown();
    }
    void Write(const std::string& text) { std::ofstream(folder / "FakeClient.json") << text; }
    std::filesystem::path folder;
};

TEST_F(SimulationFileTest, LoadsPlansForTheClientFromItsFile) {
    Write(R"({"calls": {"Initialize": {"mode": "AfterDelay", "seconds": 0.5, "thread": "worker", "clock": "real"},
                         "Load": {"mode": "Fail", "error": "NoFill", "message": "empty"},
                         "Buy": {"mode": "AfterDelay", "seconds": 2, "data": {"revenue": 1},
                                 "units": {"gold": {"mode": "Inline"}, "silver": {"data": {"revenue": 3}}}}}})");
    ASSERT_TRUE(client.LoadSimulation(folder.string()));
    auto init = client.AnswerFor("Initialize");
    EXPECT_EQ(init.Mode, AnswerMode::AfterDelay);
    EXPECT_DOUBLE_EQ(init.Seconds, 0.5);
    EXPECT_EQ(init.Thread, AnswerThread::Worker);
    EXPECT_EQ(init.Clock, AnswerClock::Real);
    Outcome out;
    Load(out);
    world->Step(0.1);
    EXPECT_EQ(out.failure, "NoFill|empty");
    EXPECT_EQ(client.AnswerFor("Show").Mode, AnswerMode::Immediate) << "unlisted calls keep the default";
    // A unit's entry starts from its call's.
    auto gold = client.AnswerFor("Buy", "gold");
    // "gold" replaces the mode and keeps the call's revenue of 1; "silver" replaces the data and
    // keeps the 2 second delay. "bronze" has no entry and gets the call's plan unchanged.
    EXPECT_EQ(gold.Mode, AnswerMode::Inline);
    EXPECT_EQ(gold.Data, nlohmann::json({{"revenue", 1}}));
    auto silver = client.AnswerFor("Buy", "silver");
    EXPECT_EQ(silver.Mode, AnswerMode::AfterDelay);
    EXPECT_DOUBLE_EQ(silver.Seconds, 2);
    EXPECT_EQ(silver.Data, nlohmann::json({{"revenue", 3}}));
    EXPECT_EQ(client.AnswerFor("Buy", "bronze").Data, nlohmann::json({{"revenue", 1}}));
}

TEST_F(SimulationFileTest, AMissingFileKeepsDefaultsWithoutError) {
    // A client without a file counts as loaded, so true does not prove that something was read.
    EXPECT_TRUE(client.LoadSimulation(folder.string()));
    EXPECT_EQ(client.AnswerFor("Load").Mode, AnswerMode::Immediate);
    EXPECT_FALSE(Engine::Log::Contains("FakeClient", Engine::LogType::Error));
}

TEST_F(SimulationFileTest, GarbageIsReportedAndLeavesThePlansAsTheyWere) {
    // The entries range from unreadable text through wrong types and unknown words to misspelt
    // keys and misplaced units. The one that gives Show a valid plan before a bad one for Load
    // matters most: it shows whether a file is applied piece by piece.
    const char* garbage[] = {
        "",
        "{\"calls\": {\"Load\": {\"mode\": \"Fail\"",  // cut off
        "\x01\xff\xfe not json",
        "[]",
        R"({"calls": 3})",
        R"({"calls": {"Load": "Fail"}})",
        R"({"calls": {"Load": {"mode": "Sometimes"}}})",
        R"({"calls": {"Load": {"mode": 1}}})",
        R"({"calls": {"Load": {"mode": "AfterDelay", "seconds": -1}}})",
        R"({"calls": {"Load": {"mode": "AfterDelay", "seconds": "soon"}}})",
        R"({"calls": {"Load": {"thread": "gpu"}}})",
        R"({"calls": {"Load": {"mode": "Fail", "eror": "typo"}}})",
        R"({"calls": {"Show": {"mode": "Never"}, "Load": {"mode": "Never", "clock": "sundial"}}})",
        R"({"cals": {}})",
        R"({"calls": {"Load": {"data": [1, 2]}}})",
        R"({"calls": {"Load": {"data": "revenue"}}})",
        R"({"calls": {"Load": {"units": []}}})",
        R"({"calls": {"Load": {"units": {"": {}}}}})",
        R"({"calls": {"Load": {"units": {"gold": {"units": {}}}}}})",
        R"({"calls": {"Load": {"units": {"gold": {"mode": "Later"}}}}})",
    };
    for (const char* text : garbage) {
        SCOPED_TRACE(text);
        client.Reset();
        // A plan that differs from the default, so a bad file that reset Load to Immediate would
        // be noticed.
        client.SetAnswer("Load", AnswerPlan::AfterDelay(2));
        // Drops the errors of earlier rows, which would otherwise satisfy the log check for this
        // one.
        Engine::Log::ClearCaptured();
        Write(text);
        EXPECT_FALSE(client.LoadSimulation(folder.string()));
        EXPECT_TRUE(Engine::Log::Contains("FakeClient stand-in", Engine::LogType::Error));
        EXPECT_EQ(client.AnswerFor("Load").Mode, AnswerMode::AfterDelay);
        EXPECT_EQ(client.AnswerFor("Show").Mode, AnswerMode::Immediate) << "nothing of a bad file is applied";
    }
}

TEST_F(SimulationFileTest, TheRegistryResetsAndLoadsEveryLiveStandIn) {
    Write(R"({"calls": {"Load": {"mode": "Never"}}})");
    std::ofstream(folder / "OtherClient.json") << "not json";
    // The name passed to the base class decides which file it reads, here the broken
    // OtherClient.json.
    struct OtherClient : StandIn {
        OtherClient() : StandIn("OtherClient") {}
    };
    auto other = std::make_unique<OtherClient>();
    int plainResets = 0;
    // Registers an entry that is no StandIn and has only a reset function; the handle is needed to
    // remove it later.
    const auto plain = StandInRegistry::Add({"PlainStatic", [&] { ++plainResets; }, {}, {}});
    auto names = StandInRegistry::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "FakeClient"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "OtherClient"), names.end());

    // The result names the clients whose file was refused. One bad file does not stop the others,
    // so FakeClient's plan is applied all the same.
    EXPECT_EQ(StandInRegistry::LoadSimulations(folder.string()), (std::vector<std::string>{"OtherClient"}));
    EXPECT_EQ(client.AnswerFor("Load").Mode, AnswerMode::Never);
    client.Show();
    // Gives the second client something to lose, since its own file was refused and left it at the
    // default.
    other->SetAnswer("Load", AnswerPlan::Never());
    StandInRegistry::ResetAll();
    EXPECT_EQ(client.Calls().Count(), 0u);
    EXPECT_EQ(client.AnswerFor("Load").Mode, AnswerMode::Immediate);
    EXPECT_EQ(other->AnswerFor("Load").Mode, AnswerMode::Immediate);
    EXPECT_EQ(plainResets, 1);

    // The entry's function refers to a local counter, so it has to leave the registry before this
    // test ends.
    StandInRegistry::Remove(plain);
    other.reset();
    names = StandInRegistry::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "OtherClient"), 0) << "a destroyed stand-in leaves";
    StandInRegistry::ResetAll();
    // Still 1 after another ResetAll, so the removed entry is no longer called.
    EXPECT_EQ(plainResets, 1);
}

TEST(SimulationFileLimits, NestingTooDeepIsRefused) {
    AnswerPlans plans;
    std::string error;
    // These 400,000 brackets stay below the limit of 1,048,576 bytes, so the depth and not the
    // size must be the reason for the refusal.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    EXPECT_FALSE(SimulationFile::Parse(R"({"calls": {"Load": {"data": {"list": )" + deep + "}}}}", plans, error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    EXPECT_TRUE(plans.empty());
}

// Only a regular file of at most kMaxBytes is read, bounded as it is read; nothing blocks.
TEST(SimulationFileLimits, OnlyASmallRegularFileIsRead) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pq-simulation-read";
    // The folder's name is fixed, and mkfifo fails if its file is still there from an earlier run,
    // so leftovers go first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // One byte over the limit, the smallest size that has to be refused.
    std::ofstream(folder / "big.json") << std::string(SimulationFile::kMaxBytes + 1, ' ');
    std::ofstream(folder / "fine.json") << "{}";
    // Opening a pipe for reading normally blocks until a writer appears. None ever does here, so a
    // careless read would hang the test.
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    // An empty refusal marks the file that must be read. The empty name leaves the folder's own
    // path, which gives the folder case.
    const std::pair<const char*, const char*> cases[] = {
        {"fine.json", ""}, {"big.json", "is larger than 1048576 bytes"}, {"fifo.json", "is not a regular file"}, {"", "is a folder"}};
    for (const auto& [name, refusal] : cases) {
        std::string text, error;
        const bool read = SimulationFile::ReadText((folder / name).string(), text, error);
        EXPECT_EQ(read, std::string(refusal).empty()) << name << ": " << error;
        // An empty refusal is found in any text, so for the readable file only the check above
        // says something.
        EXPECT_NE(error.find(refusal), std::string::npos) << name << ": " << error;
    }
    std::filesystem::remove_all(folder);
}

TEST(SimulationFileLimits, OversizedTextIsRefused) {
    AnswerPlans plans;
    std::string error;
    // The message alone fills the limit and the JSON around it goes beyond. The text is otherwise
    // well formed, so only its size can be refused.
    std::string big = "{\"calls\": {\"Load\": {\"message\": \"" + std::string(SimulationFile::kMaxBytes, 'x') + "\"}}}";
    EXPECT_FALSE(SimulationFile::Parse(big, plans, error));
    EXPECT_NE(error.find("larger"), std::string::npos);
    EXPECT_TRUE(plans.empty());
}

}  // namespace
