/*
 * Checks that the Firebase Analytics client keeps an ordered, typed stream of what it is told,
 * refuses calls whose plan fails, and delivers the instance id through a task. Logging and setters
 * take effect within the call, so those tests read the stream straight away. The instance id may
 * come later, so its cases step the world frame by frame until the continuation has run. The last
 * test loads the same kind of plans from a JSON file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/core/MainThreadQueue.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "tests/engine/core/TestWorld.h"

using namespace Platform::Sdk;
using ::testing::ElementsAre;

namespace {

// The client is one shared instance, so it is reset on both sides of a test to keep plans and
// events from leaking into the next. The closing reset runs while the world still exists.
class FirebaseAnalyticsTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        client.Reset();
    }
    void TearDown() override {
        client.Reset();
        WorldTest::TearDown();
    }
    FirebaseAnalytics& client = FirebaseAnalytics::Instance();
};

TEST_F(FirebaseAnalyticsTest, KeepsTheStreamInOrderWithTypedValues) {
    client.SetUserId("adid-1");
    // int64_t and double stay distinct types: -3 is traced without a decimal point, and 2.0 keeps
    // one.
    client.LogEvent("level_start", {{"level_name", "Level \"1\""}, {"level", int64_t{-3}}, {"value", 2.0},
                                    {"ratio", 0.1}, {"big", 1e21}});
    client.LogEvent("app_open");
    client.LogEvent("tutorial_begin", {});
    client.SetUserProperty("PackageSource", "PackageSourceStore");
    client.SetAnalyticsCollectionEnabled(false);
    // Passed with AdPersonalization first, but the trace below lists AnalyticsStorage first, so
    // the order of the argument does not show.
    client.SetConsent({{ConsentType::AdPersonalization, ConsentStatus::Denied},
                       {ConsentType::AnalyticsStorage, ConsentStatus::Granted}});

    EXPECT_THAT(client.TraceLines(),
                ElementsAre("SetUserId(\"adid-1\")",
                            "LogEvent level_start(level_name=\"Level \\\"1\\\"\", level=-3, value=2.0, ratio=0.1, big=1e+21)",
                            "LogEvent app_open", "LogEvent tutorial_begin()",
                            "SetUserProperty(\"PackageSource\", \"PackageSourceStore\")",
                            "SetAnalyticsCollectionEnabled(false)",
                            "SetConsent(AnalyticsStorage=Granted, AdPersonalization=Denied)"));

    auto events = client.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Parameters->at(1), (Parameter{"level", int64_t{-3}}));
    EXPECT_EQ(events[0].Parameters->at(2), (Parameter{"value", 2.0}));
    // An event logged without parameters holds nullopt, and one logged with an empty list holds an
    // empty vector. The trace keeps the difference as "app_open" against "tutorial_begin()".
    EXPECT_EQ(events[1].Parameters, std::nullopt);
    EXPECT_EQ(events[2].Parameters, std::vector<Parameter>{});
    EXPECT_EQ(client.Calls().Last("LogEvent")->Arg("name"), "tutorial_begin");
    // The call record holds the raw text, while the trace line escapes its quotes.
    EXPECT_EQ(client.Calls().Calls("LogEvent")[0].Arg("level_name"), "Level \"1\"");

    EXPECT_EQ(client.UserId(), "adid-1");
    EXPECT_EQ(client.UserProperty("PackageSource"), "PackageSourceStore");
    EXPECT_EQ(client.UserProperty("trackerName"), std::nullopt);
    EXPECT_EQ(client.CollectionEnabled(), false);
    EXPECT_EQ(client.Consent(ConsentType::AnalyticsStorage), ConsentStatus::Granted);
    EXPECT_EQ(client.Consent(ConsentType::AdStorage), std::nullopt);

    client.Reset();
    EXPECT_TRUE(client.TraceLines().empty());
    EXPECT_TRUE(client.Events().empty());
    EXPECT_EQ(client.UserId(), std::nullopt);
    EXPECT_EQ(client.Consent(ConsentType::AnalyticsStorage), std::nullopt);
}

TEST_F(FirebaseAnalyticsTest, FailPlanThrowsAndKeepsNothing) {
    // This plan is bound to one event name, so level_start below still goes through.
    client.SetAnswer({"LogEvent", "level_end"}, AnswerPlan::Failure("Internal", "not now"));
    try {
        client.LogEvent("level_end", {{"level_name", "a"}});
        ADD_FAILURE() << "no throw";
    } catch (const FirebaseAnalyticsException& e) {
        EXPECT_STREQ(e.what(), "not now");
    }
    client.LogEvent("level_start");  // another event is not refused
    client.SetAnswer("SetUserProperty", AnswerPlan::Failure("Internal"));
    EXPECT_THROW(client.SetUserProperty("a", "b"), FirebaseAnalyticsException);
    // Neither refused call left a trace line, and the refused property was not stored.
    EXPECT_THAT(client.TraceLines(), ElementsAre("LogEvent level_start"));
    EXPECT_EQ(client.UserProperty("a"), std::nullopt);

    client.SetAnswer({"LogEvent", "level_end"}, AnswerPlan::Never());  // only Fail refuses
    client.LogEvent("level_end");
    // The two events are level_start and the level_end logged under Never; the refused level_end
    // is not counted.
    EXPECT_EQ(client.Events().size(), 2u);
}

// The instance id under each plan: whether it comes inside the call, after how many frames of
// 0.1 s, and with what.
struct InstanceIdCase {
    std::string name;
    AnswerPlan plan;
    // True if the task is already complete when the call returns.
    bool inCall;
    // Frames that must be stepped with the task still open; 0 makes no claim about when the answer
    // comes.
    int framesBefore;
    std::optional<std::string> id;  // none: fails
    bool never = false;
};

class FirebaseInstanceId : public FirebaseAnalyticsTest, public testing::WithParamInterface<InstanceIdCase> {};

TEST_P(FirebaseInstanceId, AnswersAsPlannedContinuingOnTheMainThread) {
    const InstanceIdCase& c = GetParam();
    client.SetAnswer("GetAnalyticsInstanceId", c.plan);
    client.SetInstanceId("abc123");
    auto task = client.GetAnalyticsInstanceIdAsync();
    bool continuedOnMain = false;
    // Sets the flag just when it runs on the main thread, so a continuation on a worker would
    // leave it false and the wait below would fail.
    task.ContinueWith([&] { continuedOnMain = Engine::MainThreadQueue::IsMainThread(); });
    EXPECT_EQ(task.IsCompleted(), c.inCall);
    for (int i = 0; i < c.framesBefore; ++i) {
        // Checked before each step, so with 9 frames of 0.1 s the last check is at 0.8 s, inside
        // the planned delay of 1 s.
        EXPECT_FALSE(task.IsCompleted()) << "too early";
        Step();
    }
    if (c.never) {
        // 50 frames are 5 seconds of world time, well past the longest delay among the cases.
        for (int i = 0; i < 50; ++i) Step();
        EXPECT_FALSE(task.IsCompleted());
        return;
    }
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return continuedOnMain; }));
    if (c.id) {
        EXPECT_EQ(task.Result(), *c.id);
    } else {
        // A failed task throws its error when the result is read.
        EXPECT_THROW(task.Result(), FirebaseAnalyticsException);
    }
    EXPECT_EQ(client.Calls().Count("GetAnalyticsInstanceId"), 1u);
}

// An id in the plan's data wins over the one from SetInstanceId: "from-data" over "abc123".
// LaterOnWorker runs on the real clock, which stepped frames do not move, so it expects no fixed
// number of them.
INSTANTIATE_TEST_SUITE_P(
    Plans, FirebaseInstanceId,
    testing::Values(InstanceIdCase{"Inline", AnswerPlan::Inline(), true, 0, "abc123"},
                    InstanceIdCase{"NextFrame", AnswerPlan::Immediate(), false, 0, "abc123"},
                    InstanceIdCase{"Worker", AnswerPlan::Immediate(AnswerThread::Worker), false, 0, "abc123"},
                    InstanceIdCase{"Later", AnswerPlan::AfterDelay(1), false, 9, "abc123"},
                    InstanceIdCase{"LaterOnWorker", AnswerPlan::AfterDelay(0.05, AnswerClock::Real, AnswerThread::Worker),
                                   false, 0, "abc123"},
                    InstanceIdCase{"DataId", AnswerPlan::Immediate().With({{"id", "from-data"}}), false, 0, "from-data"},
                    InstanceIdCase{"Error", AnswerPlan::Failure("Unavailable", "no id"), false, 0, std::nullopt},
                    InstanceIdCase{"Never", AnswerPlan::Never(), false, 0, std::nullopt, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(FirebaseAnalyticsTest, SimulationFileScriptsTheClient) {
    const auto folder = std::filesystem::temp_directory_path() / ("pq_fa_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The file is named after the client. Under LogEvent the plan sits in "units", so it applies
    // to the event "crash" and leaves "fine" alone.
    std::ofstream(folder / "FirebaseAnalytics.json")
        << R"({"calls": {"LogEvent": {"units": {"crash": {"mode": "Fail", "message": "boom"}}},
                         "GetAnalyticsInstanceId": {"mode": "Inline", "data": {"id": "sim"}}}})";
    ASSERT_TRUE(client.LoadSimulation(folder.string()));
    // The folder can go before the calls, because the plans have been read by then.
    std::filesystem::remove_all(folder);
    EXPECT_THROW(client.LogEvent("crash"), FirebaseAnalyticsException);
    client.LogEvent("fine");
    auto task = client.GetAnalyticsInstanceIdAsync();
    // The file's Inline mode completes the task within the call, so no frame is stepped.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "sim");
}

}  // namespace
