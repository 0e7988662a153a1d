/*
 * Checks what the service sends to the attribution client for custom events, ad revenue, ECPM
 * events and deferred deeplinks, and what it logs on the way. A send made before the start is
 * queued and goes out after initialization, in call order; one made later is tried at once. The
 * trace is compared with exact lines, so tokens, parameter order and number text all count. The
 * last test runs the other way: the client reports session and event results, and the service logs
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publisher/framework/LogManager.h"
#include "tests/publisher/analytics/adjust/AdjustFixture.h"

namespace {

using namespace AdjustTesting;
using OrvendellGames::Utilities::AnalyticsParameters;

using AdjustSend = AdjustFixture;

TEST_F(AdjustSend, ACustomEventGoesWithItsAttributionTokenAndItsParametersAsText) {
    Started();
    AnalyticsParameters parameters;
    parameters["level"] = 5;
    parameters["ratio"] = 2.5;
    parameters["won"] = true;
    parameters["mode"] = "hard";
    // A null value is left out of both the call and the listing, and gets a log line of its own.
    parameters["gone"] = nullptr;
    Service().SendCustom("level5_start", parameters);
    // Parameters keep the order in which they were added; sorted by name, mode would come before
    // ratio. The boolean goes as "True", with a capital.
    EXPECT_EQ(
        Trace("TrackEvent"),
        std::vector<std::string>{"TrackEvent(token=\"eb7b60\", callback.level=\"5\", callback.ratio=\"2.5\", "
                                 "callback.won=\"True\", callback.mode=\"hard\")"});
    EXPECT_TRUE(Said("Send custom event: level5_start (eb7b60)"));
    EXPECT_TRUE(Said("Parameters:\nlevel: 5\nratio: 2.5\nwon: True\nmode: hard\n"));
    EXPECT_TRUE(Said("Parameter gone of level5_start is null; it is left out"));
}

// Whether the event waits for the start or goes at once, and whatever the level, every parameter
// goes as text; the listing is written only when debug lines are on as the event goes.
struct LevelCase {
    std::string name;
    bool beforeStart;
    OrvendellGames::Utilities::LogLevel level;
    // Covers the line that announces the send as well as the parameter listing.
    bool listed;
};

class AdjustSendAtLevel : public AdjustSend, public testing::WithParamInterface<LevelCase> {};

TEST_P(AdjustSendAtLevel, SendsEveryParameterAndListsThemOnlyForDebug) {
    const LevelCase& c = GetParam();
    // Set before either path runs, so the queued send and the direct one both meet the level under
    // test.
    OrvendellGames::Utilities::LogManager::SetGlobalLevel(c.level);
    AnalyticsParameters parameters;
    parameters["level"] = 5;
    // A float this time. 0.75 has an exact binary form, so its text has no rounding digits.
    parameters["ratio"] = 0.75f;
    parameters["mode"] = "hard";
    if (!c.beforeStart) Started();
    Service().SendCustom("level5_start", parameters);
    if (c.beforeStart) {
        // The send is still waiting; nothing may reach the client before the start.
        EXPECT_TRUE(Trace("TrackEvent").empty());
        Started();
    }
    EXPECT_EQ(Trace("TrackEvent"),
              std::vector<std::string>{
                  "TrackEvent(token=\"eb7b60\", callback.level=\"5\", callback.ratio=\"0.75\", callback.mode=\"hard\")"});
    EXPECT_EQ(Said("Parameters:\nlevel: 5\nratio: 0.75\nmode: hard\n"), c.listed);
    EXPECT_EQ(Said("Send custom event: level5_start (eb7b60)"), c.listed);
}

using OrvendellGames::Utilities::LogLevel;
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustSendAtLevel,
                         testing::Values(LevelCase{"StartedDebug", false, LogLevel::Debug, true},
                                         LevelCase{"StartedQuiet", false, LogLevel::Error, false},
                                         LevelCase{"BeforeStartDebug", true, LogLevel::Debug, true},
                                         LevelCase{"BeforeStartQuiet", true, LogLevel::Error, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdjustSend, ANameOutsideTheTableIsItsOwnTokenAndAnEmptyNameIsRefused) {
    Started();
    Service().SendCustom("not_configured");
    Service().SendCustom("");
    // The single line also proves that the empty name sent nothing.
    EXPECT_EQ(Trace("TrackEvent"), std::vector<std::string>{"TrackEvent(token=\"not_configured\")"});
    // Searched in the engine's log as a whole, whereas Said returns only the lines of the
    // service's own logger.
    EXPECT_TRUE(Engine::Log::Contains("Event not_configured not found in Quintrel.Config.events"));
    EXPECT_FALSE(Said("Parameters:\n")) << "no parameters, no parameter lines";
    EXPECT_TRUE(Said("eventName is invalid!"));
}

// The ad-revenue source of an SDK source text, and what reaches the client.
struct RevenueCase {
    std::string name;
    std::string sdkSource;
    double revenue;
    std::string source;  // empty: nothing tracked
    // The refusal to expect. When it is set nothing may be tracked, even if `source` is filled: a
    // zero revenue from AppLovin still maps to a source but is refused.
    std::string error;
};

class AdjustAdRevenue : public AdjustSend, public testing::WithParamInterface<RevenueCase> {};

TEST_P(AdjustAdRevenue, MapsTheSourceAndRefusesBadInput) {
    const RevenueCase& c = GetParam();
    // The mapping is static and needs no started service. It is checked for every row, including
    // those refused for their revenue.
    EXPECT_EQ(AdjustAnalyticsService::AdRevenueSource(c.sdkSource), c.source) << "the mapping alone";
    Started();
    Service().SendAdRevenue(c.revenue, "net", "unit-1", "home", c.sdkSource, "USD");
    if (c.error.empty()) {
        // Accepted rows use just two amounts, so choosing between "0.25" and "0.001" covers the
        // number text. A new accepted row with another amount needs this expression extended.
        EXPECT_EQ(Trace("TrackAdRevenue"),
                  std::vector<std::string>{
                      "TrackAdRevenue(source=\"" + c.source +
                      "\", revenue=" + (c.revenue == 0.25 ? "0.25" : "0.001") +
                      ", currency=\"USD\", network=\"net\", unit=\"unit-1\", placement=\"home\")"});
        EXPECT_TRUE(Said("Send ad revenue event: " + c.source +
                         " (net): " + (c.revenue == 0.25 ? "0.25" : "0.001") + " USD; unit-1; home"));
    } else {
        EXPECT_TRUE(Trace("TrackAdRevenue").empty());
        EXPECT_TRUE(Said(c.error));
    }
}

// A known name may sit anywhere in the text, in any of the letter cases used here: "Google AdMob
// Network" gives admob_sdk. If two names match, AppLovin wins over Admost, as "applovin-admost"
// shows. "MAX" alone matches nothing, although the AppLovin source contains "max".
const RevenueCase kRevenueCases[] = {
    {"AppLovin", "AppLovin", 0.25, "applovin_max_sdk", ""},
    {"AdmostLowerCase", "admost", 0.25, "admost_sdk", ""},
    {"AdMobInside", "Google AdMob Network", 0.001, "admob_sdk", ""},
    {"IronSource", "ironSource", 0.25, "ironsource_sdk", ""},
    {"AppLovinBeforeAdmost", "applovin-admost", 0.25, "applovin_max_sdk", ""},
    {"MaxIsNotKnown", "MAX", 0.25, "", "source is invalid!"},
    {"NoSource", "", 0.25, "", "source is invalid!"},
    {"ZeroRevenue", "AppLovin", 0, "applovin_max_sdk", "Revenue value is invalid."},
    {"NegativeRevenue", "AppLovin", -1, "applovin_max_sdk", "Revenue value is invalid."},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustAdRevenue, testing::ValuesIn(kRevenueCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdjustSend, AnEcpmEventBeforeTheStartWaitsAndGoesOnceAfterIt) {
    Service().SendECPMEvent("ecpmGreaterThan100", 1.5, "USD");
    EXPECT_TRUE(Said("SendECPMEvent will be invoked after successful initialization"));
    EXPECT_TRUE(Trace("TrackEvent").empty());
    Started();
    // Runs on after the start, so that a second send of the same event would have time to appear
    // in the trace.
    world->Advance(1);
    EXPECT_EQ(Trace("TrackEvent"), std::vector<std::string>{"TrackEvent(token=\"750768\", revenue=1.5, "
                                                            "currency=\"USD\")"})
        << Trace("TrackEvent").size();
    EXPECT_TRUE(Said("SendECPMEvent invoked after successful initialization"));
    EXPECT_EQ(Count("Send ECPM event: ecpmGreaterThan100 (750768)"), 1u);
    Service().SendECPMEvent("", 1, "USD");
    EXPECT_TRUE(Said("eventName is invalid!"));
    // Still one line: the empty name was refused and did not reach the client.
    EXPECT_EQ(Trace("TrackEvent").size(), 1u);
}

TEST_F(AdjustSend, QueuedSendsKeepTheirOrderAndTheirParameters) {
    AnalyticsParameters parameters;
    parameters["n"] = 1;
    Service().SendCustom("level1_start", parameters);
    parameters["n"] = 2;  // the caller's map may change after the call
    Service().SendAdRevenue(0.25, "net", "u", "p", "AppLovin", "USD");
    // A conversion adds no line to the filtered trace below, so its log message is the sign that
    // the queued call ran.
    Service().UpdateConversion(OrvendellGames::QuintrelModule::Models::ConversionValue(3, {}, false));
    Started();
    std::vector<std::string> sends;
    // The start also sends consent records; leaving out the sharing lines keeps just the queued
    // sends.
    for (const std::string& line : TraceFrom("Start"))
        if (line.rfind("Track", 0) == 0 && line.rfind("TrackThirdPartySharing", 0) != 0)
            sends.push_back(line);
    // `n` is "1", the value at the time of the call, although the map held 2 when the queue was
    // sent.
    EXPECT_EQ(sends,
              (std::vector<std::string>{"TrackEvent(token=\"fdd713\", callback.n=\"1\")",
                                        "TrackAdRevenue(source=\"applovin_max_sdk\", revenue=0.25, "
                                        "currency=\"USD\", network=\"net\", unit=\"u\", placement=\"p\")"}));
    EXPECT_TRUE(Said("UpdateConversion invoked after successful initialization"));
}

TEST_F(AdjustSend, AQueuedSendThatFailsAfterTheStartIsDroppedNotQueuedAgain) {
    // Set before the start, so that the queued attempt itself throws. Started then asserts that
    // initialization succeeds all the same.
    client().ThrowOn("TrackEvent", "binding lost");
    Service().SendCustom("level1_start");
    Started();
    // Gives an event that was queued again time to be retried, which would raise the count below
    // to 2.
    world->Advance(1);
    EXPECT_EQ(Count("SendCustom failed; the event is dropped"), 1u);
    EXPECT_EQ(Count("SendCustom will be invoked after successful initialization"), 1u) << "queued once only";
    Service().SendCustom("level1_start");
    EXPECT_EQ(Count("SendCustom failed; the event is dropped"), 2u)
        << "a send after the start is one attempt too";
    EXPECT_EQ(Count("SendCustom will be invoked after successful initialization"), 1u);
}

struct DeeplinkCase {
    std::string name;
    bool sendEvent;
    std::string url;
    bool startedFirst;
    // The TrackEvent lines to expect; empty when the deeplink must not become an event.
    std::vector<std::string> events;
};

class AdjustDeferredDeeplink : public AdjustFixture, public testing::WithParamInterface<DeeplinkCase> {};

TEST_P(AdjustDeferredDeeplink, SendsTheDeeplinkEventWhenConfigured) {
    const DeeplinkCase& c = GetParam();
    // Works on a copy, so the case changes only the deeplink flag and leaves the config object in
    // use untouched.
    auto config = std::make_shared<AdjustAnalyticsServiceConfig>(*AdjustAnalyticsService::ServiceConfig());
    config->deeplink = c.sendEvent;
    AdjustAnalyticsService::UseConfig(config);
    Service().Initialize();
    client().FireDeferredDeeplink(c.url, AnswerPlan::Immediate(AnswerThread::Worker));
    // The report comes from a worker, so its log line is awaited. An empty URL logs nothing, so
    // the wait ends at once, and the Advance below gives an unwanted event time to appear.
    FramesUntil([&] { return c.url.empty() || Said("Deeplink URL: " + c.url); });
    world->Advance(0.5);
    EXPECT_EQ(Trace("TrackEvent"), c.events);
    EXPECT_EQ(Said("Deeplink URL: " + c.url), !c.url.empty());
}

// The URL is logged whether or not the event is configured; the flag decides only if it also goes
// out as the event's `deeplink` parameter.
const DeeplinkCase kDeeplinkCases[] = {
    {"Configured",
     true,
     "pelliquin://deferred",
     true,
     {"TrackEvent(token=\"7bc9fa\", callback.deeplink=\"pelliquin://deferred\")"}},
    {"NotConfiguredOnlyLogs", false, "pelliquin://deferred", true, {}},
    {"EmptyDoesNothing", true, "", true, {}},
};
INSTANTIATE_TEST_SUITE_P(Adjust, AdjustDeferredDeeplink, testing::ValuesIn(kDeeplinkCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdjustSend, TheClientsReportsAreLoggedWithThePresentMembersOnly) {
    // Holds back the client's own answer to Start, so that the log has only the reports fired
    // below. Started still passes, so initialization does not wait for that answer.
    client().SetAnswer("Start", AnswerPlan::Never());
    Started();
    Platform::Sdk::AdjustSessionSuccess session;
    session.Message = "ok";
    session.Adid = "a1";
    session.JsonResponse = "{\"k\":1}";
    client().FireSessionSuccess(session);
    Platform::Sdk::AdjustSessionFailure sessionFailed;
    sessionFailed.Timestamp = "t0";
    sessionFailed.WillRetry = true;
    client().FireSessionFailure(sessionFailed, AnswerPlan::Immediate(AnswerThread::Worker));
    // WillRetry is the last line of the worker's report. The next report must not fire before it,
    // or the lines could mix and break the exact order expected below.
    FramesUntil([] { return Said("WillRetry: True"); });
    Platform::Sdk::AdjustEventSuccess event;
    event.EventToken = "tok";
    event.CallbackId = "c1";
    client().FireEventSuccess(event);
    Platform::Sdk::AdjustEventFailure eventFailed;
    eventFailed.Message = "no";
    client().FireEventFailure(eventFailed);
    std::vector<std::string> said = Said();
    // Cuts off the lines logged during the start.
    auto from = std::find(said.begin(), said.end(), "Session tracked successfully!");
    ASSERT_NE(from, said.end());
    // Empty members get no line: the first session has no timestamp, so none is listed. WillRetry
    // is a boolean and has no empty state, so it is written even when false, as in the last
    // report.
    EXPECT_EQ(std::vector<std::string>(from, said.end()),
              (std::vector<std::string>{"Session tracked successfully!", "Message: ok", "Adid: a1",
                                        "JsonResponse: {\"k\":1}", "Session tracking failed!",
                                        "Timestamp: t0", "WillRetry: True", "Event tracked successfully!",
                                        "EventToken: tok", "CallbackId: c1", "Event tracking failed!",
                                        "Message: no", "WillRetry: False"}));
}

}  // namespace
