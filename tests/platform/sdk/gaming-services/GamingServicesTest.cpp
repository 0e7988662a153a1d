/*
 * Checks how the gaming services client moves between its states while a planned answer is on its
 * way. Each table row plans the Initialize answer, starts the client and compares the task's
 * ending with the state left behind. A separate test covers the external user id.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/gaming-services/GamingServices.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class GamingServicesTest : public ClientTesting::ClientTest<GamingServices> {
protected:
    GamingServices& client = GamingServices::Instance();
};

struct StartCase {
    std::string name;
    AnswerPlan plan;
    bool completes;
    bool faults;
    ServicesInitializationState state;
};

class GamingServicesStart : public GamingServicesTest, public testing::WithParamInterface<StartCase> {};

TEST_P(GamingServicesStart, MovesThroughItsStates) {
    const StartCase& c = GetParam();
    client.SetAnswer("Initialize", c.plan);
    // Checked before the start, so a state left by an earlier row would show up here.
    EXPECT_EQ(client.State(), ServicesInitializationState::Uninitialized);
    Engine::Task<> task = client.InitializeAsync(InitializationOptions().SetEnvironmentName("staging"));
    // The environment name is readable as soon as the call returns, before the answer has arrived.
    EXPECT_EQ(client.EnvironmentName(), "staging");
    Settle(c.completes, [&] { return task.IsCompleted(); });
    ASSERT_EQ(task.IsCompleted(), c.completes);
    EXPECT_EQ(task.IsFaulted(), c.faults);
    if (c.faults) {
        EXPECT_THROW(task.Result(), ServicesInitializationException);
    }
    // Checked for unfinished tasks too: with no answer the client stays in Initializing.
    EXPECT_EQ(client.State(), c.state);
}

// The planned data can choose the final state: "Initializing" ends the task without a fault yet
// leaves the client in that state. "Ready" names no known state, so the task faults and the client
// falls back to Uninitialized, as after a failed answer.
const StartCase kStartCases[] = {
    {"AtOnce", AnswerPlan::Immediate(), true, false, ServicesInitializationState::Initialized},
    {"LaterOnAWorker", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker), true, false,
     ServicesInitializationState::Initialized},
    {"EndsInTheStateOfTheData", AnswerPlan::Immediate().With({{"state", "Initializing"}}), true, false,
     ServicesInitializationState::Initializing},
    {"FailedGoesBackToUninitialized", AnswerPlan::Failure("Network"), true, true,
     ServicesInitializationState::Uninitialized},
    {"UnknownStateFaults", AnswerPlan::Immediate().With({{"state", "Ready"}}), true, true,
     ServicesInitializationState::Uninitialized},
    {"NeverStaysInitializing", AnswerPlan::Never(), false, false, ServicesInitializationState::Initializing},
};
INSTANTIATE_TEST_SUITE_P(GamingServices, GamingServicesStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(GamingServicesTest, RecordsTheExternalUserId) {
    client.SetExternalUserId("adid-1");
    EXPECT_EQ(client.ExternalUserId(), "adid-1");
    // The id has to reach both the client's state and its call log.
    EXPECT_EQ(client.Calls().Last()->Arg("userId"), "adid-1");
}

}  // namespace
