/*
 * Follows an attribution report through the service: from the client, on the thread where it
 * fires, to the registered callback and the current record, and then on the main thread to the
 * PlayerPrefs keys and the Firebase properties. Stored values can be read only after frames have
 * run, which the tests do with FramesUntil, Step or Advance. The last two tests ask for the
 * attribution through a task and check what completes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "tests/publisher/analytics/adjust/AdjustFixture.h"

namespace {

using namespace AdjustTesting;
using OrvendellGames::QuintrelModule::Services::Adjust::IAttributionInfo;
using OrvendellGames::QuintrelModule::Services::Adjust::NullAttribution;
using AttributionPtr = std::shared_ptr<const IAttributionInfo>;

// Every value set here is different, so a getter wired to the wrong field shows up as a mismatch.
Platform::Sdk::AdjustAttribution Paid() {
    Platform::Sdk::AdjustAttribution a;
    a.TrackerName = "Paid Campaign";
    a.TrackerToken = "tt9";
    a.Network = "net";
    a.Campaign = "camp";
    a.Adgroup = "group";
    a.Creative = "cre";
    a.ClickLabel = "click";
    a.CostType = "cpi";
    a.CostAmount = 0.75;
    a.CostCurrency = "EUR";
    a.FbInstallReferrer = "ref";
    return a;
}

using AdjustAttribution = AdjustFixture;

TEST_F(AdjustAttribution, AReportFromTheClientsThreadReachesTheCallbackThereAndTheStoreOnTheMainThread) {
    auto firebase = AddFirebase();
    firebase->Initialize();
    Started();
    // The callback runs on the client's worker while this thread runs frames, so the list needs
    // the lock and the flag is atomic.
    std::mutex mutex;
    std::vector<AttributionPtr> seen;
    std::atomic<bool> offMain{false};
    // A second registration replaces the first. If both were kept, this one would fail the test
    // when the report arrives.
    Service().SetAttributionChangeCallback([](AttributionPtr) { ADD_FAILURE() << "replaced"; });
    Service().SetAttributionChangeCallback([&](AttributionPtr info) {
        offMain = !Engine::MainThreadQueue::IsMainThread();
        std::lock_guard lock(mutex);
        seen.push_back(std::move(info));
    });
    client().FireAttributionChanged(Paid(), AnswerPlan::Immediate(AnswerThread::Worker));
    ASSERT_TRUE(
        FramesUntil([&] { return Engine::PlayerPrefs::HasKey(AdjustAnalyticsService::kTrackerTokenKey); }));
    {
        std::lock_guard lock(mutex);
        // An assertion that returns, because `seen[0]` below must not be read from an empty list.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(offMain) << "called where the report arrived";
        const IAttributionInfo& info = *seen[0];
        EXPECT_EQ(info.network(), "net");
        EXPECT_EQ(info.adgroup(), "group");
        EXPECT_EQ(info.campaign(), "camp");
        EXPECT_EQ(info.creative(), "cre");
        EXPECT_EQ(info.clickLabel(), "click");
        EXPECT_EQ(info.trackerName(), "Paid Campaign");
        EXPECT_EQ(info.trackerToken(), "tt9");
        EXPECT_EQ(info.costType(), "cpi");
        EXPECT_EQ(info.costAmount(), 0.75);
        EXPECT_EQ(info.costCurrency(), "EUR");
        EXPECT_EQ(info.fbInstallReferrer(), "ref");
        // Compares pointers: the callback receives the very record that the service now holds as
        // current.
        EXPECT_EQ(AdjustAnalyticsService::CurrentAttribution(), seen[0]);
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetString(AdjustAnalyticsService::kTrackerNameKey), "Paid Campaign");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(AdjustAnalyticsService::kTrackerTokenKey), "tt9");
    std::vector<std::string> properties;
    for (const auto& call : firebase->calls) properties.push_back(call.name);
    // The exact list fixes the order, token before name, and shows that Firebase recorded nothing
    // else.
    EXPECT_EQ(properties, (std::vector<std::string>{"trackerToken=tt9", "trackerName=Paid Campaign"}));
}

TEST_F(AdjustAttribution, WithFirebaseFailedOrAbsentTheKeysAreStoredAndNoPropertyIsSet) {
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "failed" : "absent");
        // Both cases share one test body, so the fixture is rebuilt by hand for each round. The
        // first round discards the SetUp that the framework has just run.
        TearDown();
        SetUp();
        std::shared_ptr<QuintrelTesting::RecordingFirebase> firebase;
        if (registered) {
            firebase = AddFirebase();
            firebase->result = InitializationResult::FailedToInitialize;
            firebase->Initialize();
        }
        Started();
        client().FireAttributionChanged(Paid());
        Step();
        EXPECT_EQ(Engine::PlayerPrefs::GetString(AdjustAnalyticsService::kTrackerNameKey), "Paid Campaign");
        if (firebase) {
            EXPECT_TRUE(firebase->calls.empty());
        }
    }
}

TEST_F(AdjustAttribution, ManyReportsFromWorkersWhileTheMainThreadReadsLeaveOneWholeRecord) {
    Started();
    std::atomic<int> calls{0};
    Service().SetAttributionChangeCallback([&](AttributionPtr) { ++calls; });
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([w] {
            for (int i = 0; i < 200; ++i) {
                auto a = Paid();
                // Name and token carry the same text within a report and differ between workers,
                // so reading "t1" beside "t3" would mean a record mixed from two reports.
                a.TrackerName = "t" + std::to_string(w);
                a.TrackerToken = "t" + std::to_string(w);
                client().FireAttributionChanged(a);
            }
        });
    for (int i = 0; i < 2000; ++i) {
        AttributionPtr now = AdjustAnalyticsService::CurrentAttribution();
        // Holds from the first read on: before any report has landed, the current record is the
        // placeholder and not null.
        ASSERT_TRUE(now);
        EXPECT_EQ(now->trackerName(), now->trackerToken()) << "never a torn record";
    }
    for (auto& t : workers) t.join();
    // 4 workers with 200 reports each make 800 calls, so reports are not merged. The joins come
    // first, because until then the count is still growing.
    EXPECT_EQ(calls, 800);
    world->Advance(0.5);
    // Which worker reports last is not fixed, so the two stored keys are compared with each other
    // and not with a set text.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(AdjustAnalyticsService::kTrackerNameKey),
              Engine::PlayerPrefs::GetString(AdjustAnalyticsService::kTrackerTokenKey));
}

// Ask starts the request and keeps its task. Done is false until Ask has been called. Result
// dereferences the task unchecked, so call it only once Done is true.
class AdjustGetAttribution : public AdjustAttribution {
protected:
    void Ask() { task.emplace(Service().GetAttribution()); }
    bool Done() const { return task && task->IsCompleted(); }
    AttributionPtr Result() const { return task->Result(); }
    std::optional<Engine::Task<AttributionPtr>> task;
};

TEST_F(AdjustGetAttribution, CompletesOnlyAfterAnAttributionHasBeenReported) {
    Started();
    Ask();  // the client knows none yet: the placeholder stays
    // With no attribution known, the request must stay open and not complete with the placeholder.
    world->Advance(3);
    EXPECT_FALSE(Done());
    EXPECT_EQ(AdjustAnalyticsService::CurrentAttribution(), NullAttribution::Instance());
    // A lower bound, so the test does not depend on how often the service asks the client while it
    // waits.
    EXPECT_GE(client().Calls().Count("GetAttribution"), 1u);
    client().FireAttributionChanged(Paid(), AnswerPlan::Immediate(AnswerThread::Worker));
    ASSERT_TRUE(FramesUntil([&] { return Done(); }));
    EXPECT_EQ(Result()->trackerName(), "Paid Campaign");
}

TEST_F(AdjustGetAttribution, TheClientsAnswerIsTheAttribution) {
    Started();
    client().SetAttribution(Paid());
    // The fixture holds back the client's own attribution report and none is fired here, so the
    // result has to come from this delayed answer.
    client().SetAnswer("GetAttribution", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker));
    Ask();
    ASSERT_TRUE(FramesUntil([&] { return Done(); }));
    EXPECT_EQ(Result()->trackerToken(), "tt9");
}

}  // namespace
