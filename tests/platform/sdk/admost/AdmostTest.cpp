/*
 * Drives the Admost client with scripted answer plans and checks both sides of it: what the start
 * callback receives and what the call record keeps. The parameterized test sets the plan before it
 * calls Initialize, waits for the outcome, then compares the answer and the Initialized flag with
 * the case. The remaining tests read arguments back from the record, where they are kept as text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <stdexcept>
#include <optional>
#include <string>

#include "platform/sdk/admost/Admost.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class AdmostTest : public ClientTesting::ClientTest<Admost> {
protected:
    Admost& client = Admost::Instance();
};

struct StartAnswer {
    bool success;
    std::string error;
};

struct StartCase {
    std::string name;
    std::string appId;
    AnswerPlan plan;
    std::optional<StartAnswer> answer;  // none: no answer
};

class AdmostStart : public AdmostTest, public testing::WithParamInterface<StartCase> {};

TEST_P(AdmostStart, CompletesWithSuccessOrAnErrorText) {
    const StartCase& c = GetParam();
    client.SetAnswer("Initialize", c.plan);
    // One case answers on a worker thread, so got is written and read under this mutex.
    std::mutex mutex;
    std::optional<StartAnswer> got;
    AdmostConfiguration configuration;
    configuration.AppId = c.appId;
    client.Initialize(configuration, [&](bool success, const std::string& error) {
        std::lock_guard lock(mutex);
        got = StartAnswer{success, error};
    });
    Settle(c.answer.has_value(), [&] {
        std::lock_guard lock(mutex);
        return got.has_value();
    });
    // The lock is taken after Settle, not before: the callback and the predicate lock the same
    // non-recursive mutex and would deadlock against a lock held here.
    std::lock_guard lock(mutex);
    ASSERT_EQ(got.has_value(), c.answer.has_value());
    // Under the Never plan both optionals are empty and match above, so there is no answer to
    // dereference.
    if (!got) return;
    EXPECT_EQ(got->success, c.answer->success);
    EXPECT_EQ(got->error, c.answer->error);
    EXPECT_EQ(client.Initialized(), c.answer->success);
}

// A failure reports its message when the plan has one ("network down") and otherwise its error
// code ("NoNetwork"). An empty application id fails even though its plan would succeed.
const StartCase kStartCases[] = {
    {"AtOnce", "app", AnswerPlan::Immediate(), StartAnswer{true, ""}},
    {"OnItsThreadLater", "app", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker), StartAnswer{true, ""}},
    {"FailedWithTheMessage", "app", AnswerPlan::Failure("NoNetwork", "network down"),
     StartAnswer{false, "network down"}},
    {"FailedWithTheErrorWithoutAMessage", "app", AnswerPlan::Failure("NoNetwork"),
     StartAnswer{false, "NoNetwork"}},
    {"WithoutAnApplicationId", "", AnswerPlan::Immediate(),
     StartAnswer{false, "The application id is empty"}},
    {"Never", "app", AnswerPlan::Never(), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Admost, AdmostStart, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdmostTest, RecordsTheConfigurationAndTheUserId) {
    AdmostConfiguration configuration;
    configuration.AppId = "app";
    configuration.UserChild = "1";
    configuration.IsHuaweiApp = true;
    configuration.SubjectToGDPR = "1";
    // With Never no answer comes, so the checks below show that arguments are recorded at the call
    // itself.
    client.SetAnswer("Initialize", AnswerPlan::Never());
    client.Initialize(configuration, {});
    client.SetAttributionUserId("adid");
    auto start = client.Calls().Last("Initialize");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Arg("appId"), "app");
    EXPECT_EQ(start->Arg("userChild"), "1");
    EXPECT_EQ(start->Arg("huawei"), "true");
    EXPECT_EQ(start->Arg("https"), "true");
    // userConsent was not set and is left out of the record, while the equally untouched
    // subjectToCCPA is recorded as "0".
    EXPECT_FALSE(start->HasArg("userConsent"));
    EXPECT_EQ(start->Arg("subjectToGDPR"), "1");
    EXPECT_EQ(start->Arg("subjectToCCPA"), "0");
    EXPECT_EQ(client.AttributionUserId(), "adid");
    EXPECT_EQ(client.LastConfiguration()->UserChild, "1");
}

TEST_F(AdmostTest, RecordsAdmobRevenueInOrderAndRefusesARevenueThatIsNotFinite) {
    client.TrackAdmobRevenue(4, 0.0125, "placement-1", "unit-1");
    client.TrackAdmobRevenue(1, 2, "", "unit-2");
    // NaN is refused before anything is recorded: three calls are made, but two records are
    // expected below.
    EXPECT_THROW(client.TrackAdmobRevenue(0, std::nan(""), "p", "u"), std::invalid_argument);
    const auto calls = client.Calls().Calls("TrackAdmobRevenue");
    ASSERT_EQ(calls.size(), 2u);
    // Comparing the whole list also pins the order of the arguments.
    EXPECT_EQ(calls[0].Args, (std::vector<std::pair<std::string, std::string>>{
                                 {"format", "4"}, {"revenue", "0.0125"}, {"placementId", "placement-1"}, {"adUnitId", "unit-1"}}));
    EXPECT_EQ(calls[1].Arg("format"), "1");
    EXPECT_EQ(calls[1].Arg("revenue"), "2");
    EXPECT_EQ(calls[1].Arg("adUnitId"), "unit-2");
}

}  // namespace
