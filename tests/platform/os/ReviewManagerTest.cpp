/*
 * Drives the two-step review flow, where a successful request yields an info that a launch then
 * uses up. Answers are planned per call name and arrive on later frames, either from the main
 * thread or from a worker. The tests either step frames until an operation is done or let a
 * routine await it.
 */
#include <gtest/gtest.h>

#include "engine/core/MainThreadQueue.h"
#include "tests/platform/os/OsTestFixture.h"

using namespace Platform::Os;
using Platform::Sdk::AnswerPlan;
using Platform::Sdk::AnswerThread;

namespace {

class Host : public Engine::Component {
    PQ_COMPONENT(Host)
};

class ReviewManagerTest : public OsTest::OsTest {
protected:
    // Frames until the operation completes (bounded); worker answers need real time, so yield.
    bool Finish(const std::shared_ptr<ReviewOperation>& op) {
        return EngineTest::StepUntilFromWorker(*world, [&] { return op->isDone(); });
    }
    ReviewManager& store = ReviewManager::Instance();
};

TEST_F(ReviewManagerTest, RequestAndLaunchAnswerWithTheChosenCodes) {
    struct Case {
        const char* name;
        AnswerPlan request;
        AnswerPlan launch;
        ReviewErrorCode requestError;
        ReviewErrorCode launchError;  // only when the request succeeded
    };
    // Failure plans name their code as text. "Bogus" matches no code, so the request ends in
    // InternalError and leaves the warning checked after the loop.
    const Case cases[] = {
        {"both succeed", AnswerPlan::Immediate(), AnswerPlan::Immediate(), ReviewErrorCode::NoError, ReviewErrorCode::NoError},
        {"request fails", AnswerPlan::Failure("PlayStoreNotFound"), AnswerPlan::Immediate(),
         ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError},
        {"launch fails", AnswerPlan::Immediate(), AnswerPlan::Failure("NetworkError"), ReviewErrorCode::NoError,
         ReviewErrorCode::NetworkError},
        {"unknown code", AnswerPlan::Failure("Bogus"), AnswerPlan::Immediate(), ReviewErrorCode::InternalError,
         ReviewErrorCode::NoError},
        {"answered from a worker", AnswerPlan::Immediate(AnswerThread::Worker), AnswerPlan::Failure("ApiNotAvailable", "", AnswerThread::Worker),
         ReviewErrorCode::NoError, ReviewErrorCode::ApiNotAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.Reset();
        store.SetAnswer("RequestReviewFlow", c.request);
        store.SetAnswer("LaunchReviewFlow", c.launch);
        bool completedOnMain = false;
        auto request = store.RequestReviewFlow();
        // In the worker row the answer comes from another thread, yet the completed event still
        // has to be raised on the main one.
        request->completed.Add([&](Engine::AsyncOperation&) { completedOnMain = Engine::MainThreadQueue::IsMainThread(); });
        EXPECT_FALSE(request->isDone()) << "answers come on a later frame";
        ASSERT_TRUE(Finish(request));
        EXPECT_TRUE(completedOnMain);
        EXPECT_EQ(request->Error(), c.requestError);
        EXPECT_EQ(request->Info().has_value(), c.requestError == ReviewErrorCode::NoError);
        // Without an info there is nothing to launch, so launchError in the rows with a failed
        // request is never read.
        if (!request->Info()) continue;
        auto launch = store.LaunchReviewFlow(*request->Info());
        EXPECT_FALSE(launch->isDone());
        ASSERT_TRUE(Finish(launch));
        EXPECT_EQ(launch->Error(), c.launchError);
    }
    EXPECT_TRUE(Engine::Log::Contains("Bogus", Engine::LogType::Warning));
}

TEST_F(ReviewManagerTest, AReviewInfoServesOneLaunch) {
    auto request = store.RequestReviewFlow();
    ASSERT_TRUE(Finish(request));
    ASSERT_TRUE(request->Info());
    auto first = store.LaunchReviewFlow(*request->Info());
    // Made before the first launch has been waited for, and still refused: an info is good for one
    // launch even while that launch is under way. The number in the next one was never handed out
    // by a request.
    auto second = store.LaunchReviewFlow(*request->Info());
    auto forged = store.LaunchReviewFlow(ReviewInfo{12345});
    ASSERT_TRUE(Finish(first) && Finish(second) && Finish(forged));
    EXPECT_EQ(first->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(second->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(forged->Error(), ReviewErrorCode::InvalidRequest);
    // Refused launches are logged like accepted ones, hence three entries.
    EXPECT_EQ(store.Calls().Names(),
              (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow", "LaunchReviewFlow", "LaunchReviewFlow"}));
}

// Needs a plan under which the request succeeds, since Info holds a value only then. The caller's
// steps must outlive the routine, which writes to them across frames.
Engine::Routine ReviewFlow(std::vector<std::string>& steps) {
    auto& store = ReviewManager::Instance();
    auto request = store.RequestReviewFlow();
    // The await takes a pointer to the base operation, while request keeps the derived type for
    // reading Error and Info.
    co_await std::shared_ptr<Engine::AsyncOperation>(request);
    steps.push_back(std::string("request:") + std::string(ToString(request->Error())));
    auto launch = store.LaunchReviewFlow(*request->Info());
    co_await std::shared_ptr<Engine::AsyncOperation>(launch);
    steps.push_back(std::string("launch:") + std::string(ToString(launch->Error())));
}

TEST_F(ReviewManagerTest, ARoutineAwaitsTheFlowOnTheFrameClock) {
    store.SetAnswer("RequestReviewFlow", AnswerPlan::AfterDelay(1));
    store.SetAnswer("LaunchReviewFlow", AnswerPlan::AfterDelay(2));
    auto* host = Engine::GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> steps;
    Engine::StartRoutine(host, ReviewFlow(steps));
    // The request is due at 1 second, so nothing has happened at 0.9 and the first step is there
    // at 1.2. The launch starts only then, so its 2 seconds end by about 3.2, inside the 3.4 run
    // in total.
    world->Advance(0.9, 0.1);
    EXPECT_TRUE(steps.empty());
    world->Advance(0.3, 0.1);
    EXPECT_EQ(steps, std::vector<std::string>{"request:NoError"});
    world->Advance(2.2, 0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"request:NoError", "launch:NoError"}));
}

}  // namespace
