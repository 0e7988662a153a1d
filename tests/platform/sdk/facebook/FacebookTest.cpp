#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/sdk/facebook/Facebook.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class FacebookTest : public ClientTesting::ClientTest<Facebook> {
protected:
    Facebook& client = Facebook::Instance();
};

struct InitCase {
    std::string name;
    AnswerPlan plan;
    bool calledBack;
    bool initialized;
};

class FacebookInit : public FacebookTest, public testing::WithParamInterface<InitCase> {};

TEST_P(FacebookInit, CallsBackAsPlanned) {
    const InitCase& c = GetParam();
    client.SetAnswer("Init", c.plan);
    std::atomic<bool> called{false};
    client.Init([&] { called = true; });
    Settle(c.calledBack, [&] { return called.load(); });
    EXPECT_EQ(called.load(), c.calledBack);
    EXPECT_EQ(client.IsInitialized(), c.initialized);
}

const InitCase kInitCases[] = {
    {"AtOnce", AnswerPlan::Immediate(), true, true},
    {"LaterOnAWorker", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker), true, true},
    {"FailedCallsBackNotInitialized", AnswerPlan::Failure("Init"), true, false},
    {"Never", AnswerPlan::Never(), false, false},
};
INSTANTIATE_TEST_SUITE_P(Facebook, FacebookInit, testing::ValuesIn(kInitCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FacebookTest, RecordsActivationAndTrackingInOrder) {
    EXPECT_FALSE(client.AdvertiserTrackingEnabled().has_value());
    client.ActivateApp();
    client.SetAdvertiserTrackingEnabled(false);
    EXPECT_TRUE(client.Activated());
    EXPECT_EQ(client.AdvertiserTrackingEnabled(), false);
    EXPECT_EQ(client.Calls().Names(),
              (std::vector<std::string>{"ActivateApp", "SetAdvertiserTrackingEnabled"}));
    EXPECT_EQ(client.Calls().Last()->Arg("enabled"), "false");
}

}  // namespace
