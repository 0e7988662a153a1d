/*
 * Drives the Firebase clients by plan: a test sets the answer for a named call, makes the call,
 * and compares the task's result or the client's recorded state with what the plan should lead to.
 * One parameterised test walks the dependency check through its table of outcomes; two plain tests
 * cover the default app and the crash reporter. Both clients are reached through Instance(), so
 * plans and recorded calls live in those shared objects and not in the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/firebase-app/FirebaseApp.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class FirebaseAppTest : public ClientTesting::ClientTest<FirebaseApp, FirebaseCrashlytics> {
protected:
    FirebaseApp& app = FirebaseApp::Instance();
    FirebaseCrashlytics& crashlytics = FirebaseCrashlytics::Instance();
};

struct CheckCase {
    std::string name;
    AnswerPlan plan;
    std::optional<DependencyStatus> status;  // none: the task faults
    bool completes;
};

class FirebaseAppCheck : public FirebaseAppTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(FirebaseAppCheck, EndsTheTaskAsPlanned) {
    const CheckCase& c = GetParam();
    app.SetAnswer("CheckAndFixDependencies", c.plan);
    Engine::Task<DependencyStatus> task = app.CheckAndFixDependenciesAsync();
    // The expected ending goes in beside the condition because the Never row's condition has to
    // stay false.
    Settle(c.completes, [&] { return task.IsCompleted(); });
    ASSERT_EQ(task.IsCompleted(), c.completes);
    // The Never row ends here: its task has no result to read yet.
    if (!c.completes) return;
    // A row without a status must throw on reading the result. UnknownStatusFaults gets there with
    // a successful plan, since "Sideways" names no status.
    if (c.status)
        EXPECT_EQ(task.Result(), *c.status);
    else
        EXPECT_THROW(task.Result(), FirebaseAppException);
}

const CheckCase kCheckCases[] = {
    {"AvailableByDefault", AnswerPlan::Immediate(), DependencyStatus::Available, true},
    {"StatusFromTheData", AnswerPlan::Inline().With({{"status", "UnavailableUpdating"}}),
     DependencyStatus::UnavailableUpdating, true},
    {"LaterOnAWorker", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker), DependencyStatus::Available,
     true},
    {"FailedFaults", AnswerPlan::Failure("Internal", "broken"), std::nullopt, true},
    {"UnknownStatusFaults", AnswerPlan::Immediate().With({{"status", "Sideways"}}), std::nullopt, true},
    {"Never", AnswerPlan::Never(), std::nullopt, false},
};
INSTANTIATE_TEST_SUITE_P(FirebaseApp, FirebaseAppCheck, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(FirebaseAppTest, TheDefaultAppIsOneObject) {
    auto first = app.DefaultInstance();
    EXPECT_EQ(first, app.DefaultInstance());
    EXPECT_EQ(first->Name, FirebaseApp::kDefaultAppName);
}

TEST_F(FirebaseAppTest, CrashReporterAppliesOrThrowsAsPlanned) {
    crashlytics.SetCrashlyticsCollectionEnabled(true);
    crashlytics.SetUserId("u1");
    EXPECT_EQ(crashlytics.CollectionEnabled(), true);
    EXPECT_EQ(crashlytics.UserId(), "u1");
    // The failure is planned only after "u1" went through, so the second call has a value to
    // spoil: "u1" must survive, while the refused call is still recorded and SetUserId appears
    // twice in the log.
    crashlytics.SetAnswer("SetUserId", AnswerPlan::Failure("NotSetUp", "not set up"));
    EXPECT_THROW(crashlytics.SetUserId("u2"), FirebaseAppException);
    EXPECT_EQ(crashlytics.UserId(), "u1");
    EXPECT_EQ(crashlytics.Calls().Names(),
              (std::vector<std::string>{"SetCrashlyticsCollectionEnabled", "SetUserId", "SetUserId"}));
}

}  // namespace
