/*
 * Exercises the Adjust client by planning its answers and checking three outputs: the callbacks it
 * makes, the trace lines and call log it keeps, and the errors it writes on refusal. Callbacks can
 * arrive inside the call, on a later frame or on a worker thread, so the state they fill is
 * guarded by a mutex. Table-driven tests share Settle, which runs a second of frames and then
 * waits for an answer that is due. Tests of reports use a recording config and mostly start the
 * client with a start that is never answered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "platform/sdk/adjust/Adjust.h"
#include "tests/platform/sdk/ClientTest.h"

using namespace Platform::Sdk;

namespace {

class AdjustTest : public ClientTesting::ClientTest<Adjust> {
protected:
    Adjust& client = Adjust::Instance();
};

// Two outcomes look alike here and differ: no adid means the callback is never called, while an
// empty string means it is called with an empty identifier.
struct AdidCase {
    std::string name;
    AnswerPlan plan;
    std::optional<std::string> adid;  // none: no answer
};

class AdjustAdid : public AdjustTest, public testing::WithParamInterface<AdidCase> {};

TEST_P(AdjustAdid, AnswersAsPlanned) {
    const AdidCase& c = GetParam();
    client.SetAnswer("GetAdid", c.plan);
    std::mutex mutex;
    std::optional<std::string> got;
    client.GetAdid([&](const std::string& adid) {
        std::lock_guard lock(mutex);
        got = adid;
    });
    // The second of frames also runs when no answer is due, which gives an unwanted callback time
    // to show itself. The predicate takes the lock on each look, because a worker may be writing
    // got at that moment.
    Settle(c.adid.has_value(), [&] {
        std::lock_guard lock(mutex);
        return got.has_value();
    });
    std::lock_guard lock(mutex);
    EXPECT_EQ(got, c.adid);
    EXPECT_EQ(client.Calls().Count("GetAdid"), 1u);
}

// Answer data replaces the default identifier: "abc" in the data arrives as "abc". The number 5 is
// not text, so it gives an empty identifier, just as a failed plan does. The names become part of
// the test names, so they must be unique and hold no spaces.
const AdidCase kAdidCases[] = {
    {"TheSetIdentifier", AnswerPlan::Immediate(), std::string(Adjust::kDefaultAdid)},
    {"FromTheAnswerData", AnswerPlan::Inline().With({{"adid", "abc"}}), std::string("abc")},
    {"OnAWorkerLater", AnswerPlan::AfterDelay(0.5, {}, AnswerThread::Worker).With({{"adid", "w"}}),
     std::string("w")},
    {"FailedGivesNone", AnswerPlan::Failure("NotReady"), std::string()},
    {"BadDataGivesNone", AnswerPlan::Immediate().With({{"adid", 5}}), std::string()},
    {"Never", AnswerPlan::Never(), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustAdid, testing::ValuesIn(kAdidCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// The client started with every callback recording what it got, and on which thread.
class AdjustStarted : public AdjustTest {
protected:
    // Written by callbacks on any thread. The mutex guards both lists, and offMain is atomic
    // because it is set outside the lock. Count takes the lock itself, so it must not be called by
    // code that already holds it.
    struct Seen {
        std::mutex mutex;
        std::vector<std::string> reports;
        std::vector<AdjustAttribution> attributions;
        std::atomic<bool> offMain{false};
        size_t Count() {
            std::lock_guard lock(mutex);
            return reports.size();
        }
    };

    // Each callback turns its record into one short line, with "-" for a missing value: a session
    // with message "hi" and adid "a1" becomes "session ok hi a1". The callbacks keep a pointer to
    // the fixture, so they must not run after it is gone.
    AdjustConfig MakeConfig() {
        AdjustConfig config;
        config.AppToken = "app-token";
        auto note = [this](std::string what) {
            if (!Engine::MainThreadQueue::IsMainThread()) seen.offMain = true;
            std::lock_guard lock(seen.mutex);
            seen.reports.push_back(std::move(what));
        };
        config.SessionSuccessDelegate = [note](const AdjustSessionSuccess& r) {
            note("session ok " + r.Message.value_or("-") + " " + r.Adid.value_or("-"));
        };
        config.SessionFailureDelegate = [note](const AdjustSessionFailure& r) {
            note("session failed " + r.Message.value_or("-") + (r.WillRetry ? " retry" : " no-retry"));
        };
        config.EventSuccessDelegate = [note](const AdjustEventSuccess& r) {
            note("event ok " + r.EventToken.value_or("-") + " " + r.CallbackId.value_or("-"));
        };
        config.EventFailureDelegate = [note](const AdjustEventFailure& r) {
            note("event failed " + r.EventToken.value_or("-") + (r.WillRetry ? " retry" : " no-retry"));
        };
        config.DeferredDeeplinkDelegate = [note](const std::string& url) { note("deeplink " + url); };
        config.AttributionChangedDelegate = [this, note](const AdjustAttribution& a) {
            {
                // The inner block releases the mutex before note locks it again; holding on would
                // deadlock, as std::mutex is not recursive. The attribution is stored first, so
                // whoever sees the report in the list can count on the record being there.
                std::lock_guard lock(seen.mutex);
                seen.attributions.push_back(a);
            }
            note("attribution " + a.TrackerName);
        };
        return config;
    }
    std::vector<std::string> Reports() {
        std::lock_guard lock(seen.mutex);
        return seen.reports;
    }
    // An unanswered start brings no session report, and without that no attribution follows, so
    // the list holds only what the test itself causes. The call still counts as a start and leaves
    // one trace line.
    void StartQuietly() {
        client.SetAnswer("Start", AnswerPlan::Never());
        client.Start(MakeConfig());
    }
    Seen seen;
};

TEST_F(AdjustStarted, TheStartKeepsTheRecordAndRefusesAMissingTokenOrASecondStart) {
    AdjustConfig config = MakeConfig();
    // A refused start must leave no trace and must not count as started, or the valid start
    // further down would be refused as a second one.
    config.AppToken.clear();
    client.Start(config);
    EXPECT_FALSE(client.Started());
    EXPECT_TRUE(client.TraceLines().empty());
    EXPECT_TRUE(Engine::Log::Contains("Start refused: the app token is empty"));

    config = MakeConfig();
    config.Environment = AdjustEnvironment::Sandbox;
    config.AllowSuppressLogLevel = true;
    config.LogLevel = AdjustLogLevel::Suppress;
    config.DefaultTracker = "trk";
    config.PreinstallFilePath = "/data/pre";
    config.FbAppId = "fb-1";
    // A missing callback has to be left out of the callbacks list in the trace, which therefore
    // has no eventFailure.
    config.EventFailureDelegate = nullptr;
    client.SetAnswer("Start", AnswerPlan::Never());
    client.Start(config);
    // Both configs carry the same token, so the token alone cannot tell which was kept. The single
    // trace line with the sandbox settings shows that the second start changed nothing.
    client.Start(MakeConfig());
    ASSERT_TRUE(client.Started());
    EXPECT_EQ(client.Config()->AppToken, "app-token");
    EXPECT_TRUE(Engine::Log::Contains("Start refused: the client has already started"));
    EXPECT_EQ(
        client.TraceLines(),
        (std::vector<std::string>{
            "Start(appToken=\"app-token\", environment=Sandbox, allowSuppressLogLevel=true, "
            "logLevel=Suppress, "
            "sendInBackground=false, launchDeferredDeeplink=true, defaultTracker=\"trk\", needsCost=false, "
            "preinstallTracking=false, preinstallFilePath=\"/data/pre\", adServicesInfoReading=true, "
            "idfaInfoReading=true, coppaCompliant=false, playStoreKidsApp=false, linkMe=false, "
            "skAdNetworkHandling=true, fbAppId=\"fb-1\", "
            "callbacks=\"eventSuccess,sessionSuccess,sessionFailure,deferredDeeplink,"
            "attributionChanged\")"}));
}

struct StartCase {
    std::string name;
    AnswerPlan start;
    AnswerPlan attribution;
    std::vector<std::string> reports;
};

class AdjustStartReports : public AdjustStarted, public testing::WithParamInterface<StartCase> {};

// Covers the chain from start to attribution: an attribution report comes only after a session
// that succeeded. The client must hold an attribution exactly when it has reported one.
TEST_P(AdjustStartReports, AsPlanned) {
    const StartCase& c = GetParam();
    client.SetAnswer("Start", c.start);
    client.SetAnswer("Attribution", c.attribution);
    client.Start(MakeConfig());
    const size_t want = c.reports.size();
    Settle(want > 0, [&] { return seen.Count() >= want; });
    // One more second after the expected reports have come, so that a surplus report would still
    // land in the list and fail the comparison.
    world->Advance(1);
    EXPECT_EQ(Reports(), c.reports);
    EXPECT_EQ(client.Attribution().has_value(), !seen.attributions.empty())
        << "a report is the held attribution";
}

// The failed start has an immediate attribution plan and still reports none, because the session
// never succeeded. The data {"tracker": "x"} names no known member, so that attribution is dropped
// and the session report stands alone.
const StartCase kStartCases[] = {
    {"TrackedThenTheDefaultAttribution",
     AnswerPlan::Immediate(),
     AnswerPlan::Immediate(),
     {"session ok - -", "attribution Organic"}},
    {"OnAWorkerWithData",
     AnswerPlan::Immediate(AnswerThread::Worker).With({{"message", "hi"}, {"adid", "a1"}}),
     AnswerPlan::Immediate(AnswerThread::Worker).With({{"trackerName", "Paid"}}),
     {"session ok hi a1", "attribution Paid"}},
    {"FailedWithRetryReportsNoAttribution",
     AnswerPlan::Failure("", "offline").With({{"willRetry", true}}),
     AnswerPlan::Immediate(),
     {"session failed offline retry"}},
    {"AttributionNever", AnswerPlan::Immediate(), AnswerPlan::Never(), {"session ok - -"}},
    {"BadAttributionDataReportsNone",
     AnswerPlan::Immediate(),
     AnswerPlan::Immediate().With({{"tracker", "x"}}),
     {"session ok - -"}},
    {"StartNever", AnswerPlan::Never(), AnswerPlan::Immediate(), {}},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustStartReports, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdjustStarted, EveryCallIsKeptInOrderAndWrittenAsTraceLines) {
    StartQuietly();
    // Keeps the calls below from producing reports, so that only the record of the calls is under
    // test.
    client.SetDefaultAnswer(AnswerPlan::Never());
    client.ProcessDeeplink("pelliquin://level/3");
    client.TrackMeasurementConsent(true);
    // IsEnabled is never set on this one and is traced as unset, which is distinct from the
    // explicit false of the next record.
    AdjustThirdPartySharing google;
    google.AddGranularOption("google_dma", "eea", "1");
    google.AddGranularOption("google_dma", "ad_personalization", "0");
    client.TrackThirdPartySharing(google);
    AdjustThirdPartySharing partner;
    partner.IsEnabled = false;
    partner.AddPartnerSharingSetting("facebook", "install", true);
    client.TrackThirdPartySharing(partner);
    client.SetPushToken("push-1");
    client.SwitchToOfflineMode();
    EXPECT_TRUE(client.Offline());
    client.SwitchBackToOnlineMode();
    client.OnPause();
    EXPECT_TRUE(client.Paused());
    client.OnResume();
    AdjustEvent event("tok1");
    event.SetRevenue(0.5, "USD");
    event.AddCallbackParameter("level", "3");
    // The quotes inside the value have to come out escaped in the trace line, while the call log
    // keeps values bare: level is "3" with quotes in the trace and plain 3 in the log.
    event.AddCallbackParameter("mode", "a \"b\"");
    client.TrackEvent(event);
    AdjustAdRevenue revenue("applovin_max_sdk");
    revenue.SetRevenue(0.000125, "USD");
    revenue.AdRevenueNetwork = "net";
    revenue.AdRevenueUnit = "unit-1";
    revenue.AdRevenuePlacement = "home";
    client.TrackAdRevenue(revenue);
    client.GetAttribution({});

    std::vector<std::string> lines = client.TraceLines();
    lines.erase(lines.begin());  // the start, asserted above
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "ProcessDeeplink(url=\"pelliquin://level/3\")",
                         "TrackMeasurementConsent(consent=true)",
                         "TrackThirdPartySharing(enabled=unset, granular.google_dma.eea=\"1\", "
                         "granular.google_dma.ad_personalization=\"0\")",
                         "TrackThirdPartySharing(enabled=false, partner.facebook.install=true)",
                         "SetPushToken(token=\"push-1\")",
                         "SwitchToOfflineMode",
                         "SwitchBackToOnlineMode",
                         "OnPause",
                         "OnResume",
                         "TrackEvent(token=\"tok1\", revenue=0.5, currency=\"USD\", callback.level=\"3\", "
                         "callback.mode=\"a \\\"b\\\"\")",
                         "TrackAdRevenue(source=\"applovin_max_sdk\", revenue=0.000125, currency=\"USD\", "
                         "network=\"net\", unit=\"unit-1\", placement=\"home\")",
                         "GetAttribution",
                     }));
    EXPECT_EQ(client.Calls().Last("TrackEvent")->Arg("callback.level"), "3")
        << "the call log holds plain values";
    EXPECT_EQ(client.SharingRecords(), (std::vector<AdjustThirdPartySharing>{google, partner}));
    EXPECT_EQ(client.MeasurementConsent(), true);
    EXPECT_EQ(client.PushToken(), "push-1");
    EXPECT_EQ(client.ProcessedDeeplinks(), std::vector<std::string>{"pelliquin://level/3"});

    client.Reset();
    EXPECT_TRUE(client.TraceLines().empty());
    EXPECT_FALSE(client.Started());
    EXPECT_FALSE(client.MeasurementConsent().has_value());
}

TEST_F(AdjustStarted, BadInputIsRefusedWithAnErrorAndKeptOutOfTheStream) {
    StartQuietly();
    // The start has already written a line, so the check compares with this count instead of
    // expecting an empty stream.
    const size_t before = client.TraceLines().size();
    client.TrackEvent(AdjustEvent(""));
    AdjustEvent noCurrency("tok");
    // The record itself accepts a revenue without a currency; the refusal comes when the event is
    // tracked.
    noCurrency.SetRevenue(1, "");
    client.TrackEvent(noCurrency);
    client.TrackAdRevenue(AdjustAdRevenue(""));
    AdjustThirdPartySharing noPartner;
    noPartner.AddGranularOption("", "eea", "1");
    client.TrackThirdPartySharing(noPartner);
    client.ProcessDeeplink("");
    client.SetPushToken("");
    EXPECT_EQ(client.TraceLines().size(), before);
    for (const char* why :
         {"TrackEvent refused: the event token is empty", "TrackEvent refused: a revenue needs a currency",
          "TrackAdRevenue refused: the source is empty",
          "TrackThirdPartySharing refused: a granular option needs a partner and a key",
          "ProcessDeeplink refused: the link is empty", "SetPushToken refused: the token is empty"})
        EXPECT_TRUE(Engine::Log::Contains(why)) << why;
}

TEST_F(AdjustStarted, ABrokenCallThrowsAndKeepsNothingUntilReset) {
    StartQuietly();
    // The exception has to come before the call is logged, so the count stays 0, and it affects
    // this one call name. After Reset the same call is logged again, even though the client has
    // not been started anew.
    client.ThrowOn("TrackEvent", "binding lost");
    EXPECT_THROW(client.TrackEvent(AdjustEvent("tok")), AdjustException);
    client.TrackAdRevenue(AdjustAdRevenue("admob_sdk"));
    EXPECT_EQ(client.Calls().Count("TrackEvent"), 0u);
    EXPECT_EQ(client.Calls().Count("TrackAdRevenue"), 1u) << "other calls go on";
    client.Reset();
    client.TrackEvent(AdjustEvent("tok"));
    EXPECT_EQ(client.Calls().Count("TrackEvent"), 1u);
}

TEST_F(AdjustStarted, AnEventIsReportedAsItsPlanSays) {
    StartQuietly();
    // A plan can be tied to one event token, which leaves "good" on the default plan and its
    // success. After 1 second two events have been reported; "later" is due at 2 and is there at
    // 2.5, with the callback id taken from its answer data.
    client.SetAnswer({"TrackEvent", "bad"}, AnswerPlan::Failure("", "refused").With({{"willRetry", true}}));
    client.SetAnswer({"TrackEvent", "later"}, AnswerPlan::AfterDelay(2).With({{"callbackId", "c7"}}));
    client.TrackEvent(AdjustEvent("good"));
    client.TrackEvent(AdjustEvent("bad"));
    client.TrackEvent(AdjustEvent("later"));
    world->Advance(1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"event ok good -", "event failed bad retry"}));
    world->Advance(1.5);
    EXPECT_EQ(Reports().back(), "event ok later c7");
}

TEST_F(AdjustStarted, TheControlSideFiresReportsInsideTheCallOrOnAWorker) {
    StartQuietly();
    AdjustAttribution paid;
    paid.TrackerName = "Paid";
    paid.CostAmount = 1.5;
    // Without a plan the report is made inside the call, so it can be read at once with no frame
    // in between, and on the main thread.
    client.FireAttributionChanged(paid);
    EXPECT_EQ(Reports(), std::vector<std::string>{"attribution Paid"});
    EXPECT_FALSE(seen.offMain);
    client.FireDeferredDeeplink("pelliquin://deferred", AnswerPlan::Immediate(AnswerThread::Worker));
    AdjustEventFailure failure;
    failure.EventToken = "tok";
    client.FireEventFailure(failure, AnswerPlan::Immediate(AnswerThread::Worker));
    // One report from before plus two from workers makes three. Worker answers take real time, so
    // the test steps until they arrive instead of advancing by a fixed amount.
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [&] { return seen.Count() >= 3; }));
    EXPECT_TRUE(seen.offMain);
    // Three delayed reports bring the total to exactly 6, so a session success fired by hand does
    // not bring an attribution after it, and the held one remains the paid one.
    client.FireSessionSuccess({}, AnswerPlan::AfterDelay(0.5));
    client.FireSessionFailure({}, AnswerPlan::AfterDelay(0.5));
    client.FireEventSuccess({}, AnswerPlan::AfterDelay(0.5));
    world->Advance(1);
    EXPECT_EQ(Reports().size(), 6u);
    EXPECT_EQ(client.Attribution(), paid);
}

// Here the callback is expected in every row, and an empty answer means that it came without an
// attribution.
struct AttributionCase {
    std::string name;
    std::optional<std::string> held;  // tracker name the client holds
    AnswerPlan plan;
    std::optional<std::string> answer;
};

class AdjustGetAttribution : public AdjustTest, public testing::WithParamInterface<AttributionCase> {};

TEST_P(AdjustGetAttribution, AnswersWhatTheClientHolds) {
    const AttributionCase& c = GetParam();
    if (c.held) {
        AdjustAttribution held;
        held.TrackerName = *c.held;
        client.SetAttribution(held);
    }
    client.SetAnswer("GetAttribution", c.plan);
    std::mutex mutex;
    // Kept apart from got, because an empty attribution is a valid answer and could not be told
    // from no answer at all.
    bool answered = false;
    std::optional<std::string> got;
    client.GetAttribution([&](const std::optional<AdjustAttribution>& a) {
        std::lock_guard lock(mutex);
        answered = true;
        if (a) got = a->TrackerName;
    });
    Settle(true, [&] {
        std::lock_guard lock(mutex);
        return answered;
    });
    std::lock_guard lock(mutex);
    EXPECT_TRUE(answered);
    EXPECT_EQ(got, c.answer);
}

// Data in the plan is used even when the client holds nothing. Unusable data and a failed plan
// both answer with none, although "Organic" is held, so there is no falling back to the held
// attribution.
const AttributionCase kAttributionCases[] = {
    {"NoneBeforeOneIsKnown", std::nullopt, AnswerPlan::Immediate(), std::nullopt},
    {"TheHeldOne", std::string("Organic"), AnswerPlan::Immediate(AnswerThread::Worker),
     std::string("Organic")},
    {"FromTheData", std::nullopt, AnswerPlan::Inline().With({{"attribution", {{"trackerName", "Data"}}}}),
     std::string("Data")},
    {"BadDataGivesNone", std::string("Organic"), AnswerPlan::Immediate().With({{"attribution", 3}}),
     std::nullopt},
    {"FailedGivesNone", std::string("Organic"), AnswerPlan::Failure("NotReady"), std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustGetAttribution, testing::ValuesIn(kAttributionCases),
                         [](const auto& info) { return info.param.name; });

TEST(AdjustAttributionRecord, AppliesKnownMembersAndRefusesOthersWhole) {
    AdjustAttribution a = Adjust::DefaultAttribution();
    std::string error;
    // Members that are not named keep their values, so the tracker name stays "Organic". The whole
    // number 2 is accepted for the cost and reads back as 2.0.
    EXPECT_TRUE(a.Apply({{"campaign", "c"}, {"costAmount", 2}}, error));
    EXPECT_EQ(a.Campaign, "c");
    EXPECT_EQ(a.CostAmount, 2.0);
    EXPECT_EQ(a.TrackerName, "Organic");
    const AdjustAttribution before = a;
    // The network member is valid on its own, but the bad cost beside it refuses the whole set.
    // Comparing with the copy taken before shows that no member was applied halfway.
    EXPECT_FALSE(a.Apply({{"network", "n"}, {"costAmount", "two"}}, error));
    EXPECT_EQ(error, "\"costAmount\" must be a number");
    EXPECT_FALSE(a.Apply({{"tracker", "x"}}, error));
    EXPECT_EQ(error, "unknown attribution member \"tracker\"");
    EXPECT_EQ(a, before);
}

}  // namespace
