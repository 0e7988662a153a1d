/*
 * Drives the Usercentrics client through planned answers and checks when, where and with what data
 * its callbacks come. A test sets the plan for a named call with SetAnswer, makes the call, then
 * steps the world in frames of 0.1 s and looks at what has arrived. Start and TCF timing run from
 * parameter tables, while the other tests cover recorded arguments, bad data, direct data calls,
 * layers, events and the shipped simulation file. The client is one shared instance, so the
 * fixture resets it around each test, and plans and subscriptions must be set before the call that
 * uses them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "platform/sdk/usercentrics/Usercentrics.h"
#include "tests/engine/core/TestWorld.h"
#include "tests/support/SourceTree.h"

using namespace Platform::Sdk;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The client outlives a single test, so plans, ids and subscriptions would leak into the next one
// without the resets. Subscribers here capture locals of the test body by reference, which is why
// they must be gone once the test ends.
class UsercentricsTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        client.Reset();
        // This has to follow Reset, which clears the settings id. Without an id, Initialize
        // reports an error instead of starting.
        client.SetSettingsID("settings-1");
    }
    void TearDown() override {
        // The client is reset while the world still exists, the reverse of the order in SetUp.
        client.Reset();
        WorldTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    Usercentrics& client = Usercentrics::Instance();
};

// The inner braces of "consents" build an array holding one object, which the start test reads
// back as consents->at(0).
const json kStatus = {{"shouldCollectConsent", true},
                      {"location", {{"countryCode", "DE"}, {"regionCode", "DEBE"}}},
                      {"geolocationRuleset", {{"activeSettingsId", "s"}, {"bannerRequiredAtLocation", true}}},
                      {"consents", {{{"templateId", "Jy6PlrM3"}, {"status", true}}}}};

// The two frame counts bracket the moment of the answer. For AfterDelay(2), 19 frames reach 1.9 s
// with nothing allowed yet, and the answer is due at 2 s, within the frames that follow.
struct StartCase {
    const char* name;
    AnswerPlan plan;
    bool inCall;        // the answer comes inside Initialize
    int framesBefore;   // frames of 0.1 s without an answer after the call
    int framesUntil;    // then frames until it has come; 0: it never comes
    std::string error;  // the error callback's message; empty: the ready callback
};

class UsercentricsStartTest : public UsercentricsTest, public ::testing::WithParamInterface<StartCase> {};

// Both callbacks note the thread they run on, so one check covers success and failure, including
// the plan that answers from a worker thread.
TEST_P(UsercentricsStartTest, AnswersAsPlannedOnTheMainThread) {
    const StartCase& c = GetParam();
    client.SetAnswer("Initialize", c.plan);
    std::optional<UsercentricsReadyStatus> ready;
    std::optional<std::string> error;
    bool onMain = false;
    client.Initialize(
        [&](const UsercentricsReadyStatus& s) {
            ready = s;
            onMain = Engine::MainThreadQueue::IsMainThread();
        },
        [&](const std::string& message) {
            error = message;
            onMain = Engine::MainThreadQueue::IsMainThread();
        });
    // This is checked before any frame is stepped, so an answer seen here can only have come from
    // inside Initialize.
    EXPECT_EQ(ready.has_value() || error.has_value(), c.inCall);
    Frames(c.framesBefore);
    if (!c.inCall) {
        EXPECT_FALSE(ready || error) << "too early";
    }
    // The 50 extra frames make 5 s, which stays below the 10 s time-out. A longer wait would let
    // the time-out error arrive and break the expectation that nothing comes.
    if (c.framesUntil == 0) {
        Frames(50);
        EXPECT_FALSE(ready || error);
        return;
    }
    // An assertion is used because the checks below read the answer.
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(
        *world, [&] { return ready || error; }, c.framesUntil * 100));
    EXPECT_TRUE(onMain);
    if (!c.error.empty()) {
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->shouldCollectConsent);
    // The members are optional, so their presence is asserted before they are dereferenced.
    ASSERT_TRUE(ready->location && ready->geolocationRuleset && ready->consents);
    EXPECT_EQ(ready->location->regionCode, "DEBE");
    EXPECT_TRUE(ready->geolocationRuleset->bannerRequiredAtLocation);
    EXPECT_EQ(ready->consents->at(0).templateId, "Jy6PlrM3");
}

// Inline answers within the call, while Immediate waits for a following frame. A failure without a
// message hands its code to the callback as the text. For the time-out rows, 99 frames reach 9.9 s
// and the error is due at 10 s; a plan of 12 s loses to it, so its status never counts as the
// answer.
INSTANTIATE_TEST_SUITE_P(
    Modes, UsercentricsStartTest,
    ::testing::Values(
        StartCase{"Immediate", AnswerPlan::Immediate().With(kStatus), false, 0, 1, ""},
        StartCase{"Inline", AnswerPlan::Inline().With(kStatus), true, 0, 1, ""},
        StartCase{"AfterDelay", AnswerPlan::AfterDelay(2).With(kStatus), false, 19, 3, ""},
        StartCase{"Worker", AnswerPlan::Immediate(AnswerThread::Worker).With(kStatus), false, 0, 30, ""},
        StartCase{"Fail", AnswerPlan::Failure("NetworkError", "no route to the consent server"), false, 0, 1,
                  "no route to the consent server"},
        StartCase{"FailWithoutMessage", AnswerPlan::Failure("NetworkError"), false, 0, 1, "NetworkError"},
        StartCase{"Never", AnswerPlan::Never().With(kStatus), false, 0, 0, ""},
        // The options' TimeoutMillis (10 s) ends a start that has not answered by then.
        StartCase{"NeverPastTheTimeOut", AnswerPlan::Never(), false, 99, 2,
                  "Usercentrics initialization timed out after 10000 ms"},
        StartCase{"SlowerThanTheTimeOut", AnswerPlan::AfterDelay(12).With(kStatus), false, 99, 2,
                  "Usercentrics initialization timed out after 10000 ms"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Inline plan carries no data, so the ready status arrives with its optional members absent
// rather than filled with defaults. The ids set beforehand are read back from the recorded call.
TEST_F(UsercentricsTest, StartRecordsItsIdsAndNeedsOne) {
    client.SetObjectName("Usercentrics");
    client.SetRulesetID("ruleset-1");
    client.SetAnswer("Initialize", AnswerPlan::Inline());
    bool ready = false;
    client.Initialize(
        [&](const UsercentricsReadyStatus& s) {
            ready = true;
            EXPECT_FALSE(s.consents || s.location || s.geolocationRuleset) << "left-out members stay absent";
        },
        {});
    EXPECT_TRUE(ready);
    auto call = client.Calls().Last("Initialize");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->Arg("objectName"), "Usercentrics");
    EXPECT_EQ(call->Arg("settingsId"), "settings-1");
    EXPECT_EQ(call->Arg("rulesetId"), "ruleset-1");

    // With both ids empty the start must end in the error callback, even though the plan set above
    // would answer with success.
    client.SetSettingsID("");
    client.SetRulesetID("");
    std::string error;
    client.Initialize([](const UsercentricsReadyStatus&) { FAIL() << "started without ids"; },
                      [&](const std::string& m) { error = m; });
    // One frame is stepped first, so the test holds whether the error comes inside the call or on
    // the next frame.
    Step();
    EXPECT_THAT(error, HasSubstr("settings id or a ruleset id"));
}

// The code "Throw" makes Initialize throw, unlike "NetworkError" in the start table, which goes to
// the error callback. Malformed planned data throws as well, even under a plan that would
// otherwise succeed.
TEST_F(UsercentricsTest, ThrowsWhenPlannedOrGivenBadData) {
    client.SetAnswer("Initialize", AnswerPlan::Failure("Throw", "client crashed"));
    EXPECT_THROW(client.Initialize({}, {}), UsercentricsException);
    client.SetAnswer("Initialize", AnswerPlan::Immediate().With({{"consents", {{{"templateId", 7}}}}}));
    try {
        client.Initialize({}, {});
        FAIL() << "bad data accepted";
    } catch (const UsercentricsException& e) {
        // The message must carry the full path to the bad member, with the array index, so that a
        // faulty plan can be traced to its entry.
        EXPECT_THAT(e.what(), HasSubstr("of Initialize.consents[0].templateId must be a string"));
    }
    // "GDPR" is not an accepted variant name, so the conversion throws rather than falling back to
    // the default variant.
    client.SetAnswer("GetCmpData", AnswerPlan::Immediate().With({{"activeVariant", "GDPR"}}));
    EXPECT_THROW(client.GetCmpData(), UsercentricsException);
    // The calls below take no error callback, so a planned failure reaches the caller as an
    // exception.
    client.SetAnswer("GetTCFData", AnswerPlan::Failure("Crash"));
    EXPECT_THROW(client.GetTCFData({}), UsercentricsException);
    client.SetAnswer("ShowFirstLayer", AnswerPlan::Failure("Crash"));
    EXPECT_THROW(client.ShowFirstLayer({}), UsercentricsException);
}

struct TcfCase {
    const char* name;
    AnswerPlan plan;
    bool inCall;
    bool comes;
};

class UsercentricsTcfTest : public UsercentricsTest, public ::testing::WithParamInterface<TcfCase> {};

// The same data is added to each row's plan, leaving timing as the one difference. Ten frames make
// 1 s, enough for the 0.5 s delay to pass.
TEST_P(UsercentricsTcfTest, CallbackComesInsideLaterOrNever) {
    const TcfCase& c = GetParam();
    client.SetAnswer("GetTCFData", c.plan.With({{"tcString", "CP1R2o"}}));
    std::optional<std::string> tc;
    client.GetTCFData([&](const TCFData& d) { tc = d.tcString; });
    EXPECT_EQ(tc.has_value(), c.inCall);
    Frames(10);
    EXPECT_EQ(tc.has_value(), c.comes);
    if (c.comes) {
        EXPECT_EQ(tc, "CP1R2o");
    }
    // The exact match also shows that setting an id or a plan is not recorded as a call.
    EXPECT_THAT(client.Calls().Names(), ElementsAre("GetTCFData"));
}

INSTANTIATE_TEST_SUITE_P(Modes, UsercentricsTcfTest,
                         ::testing::Values(TcfCase{"Inline", AnswerPlan::Inline(), true, true},
                                           TcfCase{"Later", AnswerPlan::AfterDelay(0.5), false, true},
                                           TcfCase{"Never", AnswerPlan::Never(), false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// These calls return their result directly, so a planned delay of 3 s does not hold them back and
// no frame is stepped. A plan of Never gives an empty optional.
TEST_F(UsercentricsTest, DataCallsAnswerInsideTheCallOrNone) {
    client.SetAnswer("GetCmpData", AnswerPlan::AfterDelay(3).With({{"activeVariant", "CCPA"}}));
    client.SetAnswer(
        "GetAdditionalConsentModeData",
        AnswerPlan::Immediate().With(
            {{"acString", "2~2072~dv."}, {"adTechProviders", {{{"id", 2072}, {"consent", true}}}}}));
    client.SetAnswer("GetUSPData", AnswerPlan::Never());
    auto cmp = client.GetCmpData();
    ASSERT_TRUE(cmp);
    EXPECT_EQ(cmp->activeVariant, UsercentricsVariant::CCPA);
    auto ac = client.GetAdditionalConsentModeData();
    ASSERT_TRUE(ac);
    EXPECT_EQ(ac->acString, "2~2072~dv.");
    ASSERT_EQ(ac->adTechProviders.size(), 1u);
    EXPECT_EQ(ac->adTechProviders[0].id, 2072u);
    EXPECT_FALSE(client.GetUSPData());
    // The variant may be given as a number as well as by name: 2 reads as TCF. An answer without
    // data still yields a result, holding the default variant.
    client.SetAnswer("GetCmpData", AnswerPlan::Immediate().With({{"activeVariant", 2}}));
    EXPECT_EQ(client.GetCmpData()->activeVariant, UsercentricsVariant::TCF);
    client.SetAnswer("GetCmpData", AnswerPlan::Immediate());
    EXPECT_EQ(client.GetCmpData()->activeVariant, UsercentricsVariant::Default);
}

// Both callbacks append to one list, so the order is tested too: subscribers hear of the new
// consents before the layer's own callback runs.
TEST_F(UsercentricsTest, LayersSaveTheChoiceBeforeTheyClose) {
    std::vector<std::string> seen;
    client.SubscribeOnConsentUpdated([&](const UsercentricsConsentUpdatedEvent& e) {
        seen.push_back("updated " + e.controllerId + " " + e.tcString.value_or("null") + " " +
                       std::to_string(e.consents ? e.consents->size() : 0));
    });
    client.SetAnswer("ShowFirstLayer", AnswerPlan::AfterDelay(1).With(
                                           {{"userInteraction", "AcceptAll"},
                                            {"controllerId", "c1"},
                                            {"tcString", "TC"},
                                            {"consents", {{{"templateId", "a"}, {"status", true}}}}}));
    client.ShowFirstLayer([&](const UsercentricsConsentUserResponse& r) {
        seen.push_back("dismissed " + Engine::EnumToString(r.userInteraction));
    });
    // Nine frames reach 0.9 s, short of the planned 1 s, and two more pass it.
    Frames(9);
    EXPECT_TRUE(seen.empty());
    Frames(2);
    EXPECT_THAT(seen, ElementsAre("updated c1 TC 1", "dismissed AcceptAll"));

    seen.clear();
    client.SetAnswer("ShowSecondLayer", AnswerPlan::Immediate());
    BannerSettings settings;
    settings.secondLayerStyleSettings = SecondLayerStyleSettings{true};
    client.ShowSecondLayer(settings,
                           [&](const UsercentricsConsentUserResponse&) { seen.push_back("closed"); });
    Step();
    EXPECT_THAT(seen, ElementsAre("closed")) << "no consents in the answer, no update";
    // The recorded text is parsed before comparing, so spacing and key order do not matter.
    // Settings left unset must be missing from it, not written as null.
    EXPECT_EQ(json::parse(client.Calls().Last("ShowSecondLayer")->Arg("bannerSettings")),
              json({{"secondLayerStyleSettings", {{"showCloseButton", true}}}}));

    seen.clear();
    client.SetAnswer("ShowFirstLayer", AnswerPlan::Never());
    client.ShowFirstLayer([&](const UsercentricsConsentUserResponse&) { seen.push_back("closed"); });
    Frames(30);
    EXPECT_TRUE(seen.empty()) << "the layer stays open";
}

// The mediation counter adds 1 only when the event's applied flag arrives as true, so it checks
// the content along with the delivery. Unsubscribing ends one subscription by its token, and Reset
// ends the remaining one and clears the settings id.
TEST_F(UsercentricsTest, EventsReachSubscribersUntilUnsubscribedOrReset) {
    int updates = 0, mediations = 0;
    auto updated =
        client.SubscribeOnConsentUpdated([&](const UsercentricsConsentUpdatedEvent&) { ++updates; });
    client.SubscribeOnConsentMediation(
        [&](const ConsentMediationEvent& e) { mediations += e.applied ? 1 : 0; });
    client.RaiseConsentUpdated({});
    client.RaiseConsentMediation({"Mediation", true, ""});
    client.Unsubscribe(updated);
    client.RaiseConsentUpdated({});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(mediations, 1);
    client.Reset();
    client.RaiseConsentMediation({"Mediation", true, ""});
    EXPECT_EQ(mediations, 1);
    EXPECT_TRUE(client.SettingsID().empty());
}

// The frame counts are upper limits on the delays in the shipped file: the start must answer
// within 0.6 s and the first layer must close within 1.6 s. Raising those delays in the asset
// means raising the counts here.
TEST_F(UsercentricsTest, ShippedSimulationFileStartsAFirstLaunchInATcfRegion) {
    ASSERT_TRUE(client.LoadSimulation(TestSupport::SourcePath("assets/Simulation").string()));
    std::optional<UsercentricsReadyStatus> ready;
    client.Initialize([&](const UsercentricsReadyStatus& s) { ready = s; }, {});
    Frames(6);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(ready->shouldCollectConsent);
    EXPECT_EQ(client.GetCmpData()->activeVariant, UsercentricsVariant::TCF);
    bool closed = false;
    std::optional<UsercentricsConsentUpdatedEvent> update;
    // The subscription comes before the layer is shown, since the update is raised as the layer
    // closes.
    client.SubscribeOnConsentUpdated([&](const UsercentricsConsentUpdatedEvent& e) { update = e; });
    client.ShowFirstLayer([&](const UsercentricsConsentUserResponse&) { closed = true; });
    Frames(16);
    EXPECT_TRUE(closed);
    ASSERT_TRUE(update && update->consents);
    // Every template the shipped modules ask about (attribution partners, analytics, mediation).
    EXPECT_EQ(update->consents->size(), 16u);
    EXPECT_FALSE(update->tcString.value_or("").empty());
}

}  // namespace
