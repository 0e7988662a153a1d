/*
 * Checks what the analytics service logs on the recording client for its send operations, and what
 * becomes of a send made around the start. A typical test starts the service over a ready bridge,
 * sends, and compares the recorded LogEvent lines or the service's own messages. Two tables pin
 * the standard events and the conversion of extra values. The other tests follow names, early
 * sends and throwing sends: one that throws is queued and gets a second attempt once the start
 * succeeds, so the order of setting the client's answer, sending and starting decides the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "publisher/analytics/AnalyticsEvent.h"
#include "tests/publisher/analytics/firebase/FirebaseFixture.h"

namespace FirebaseTesting {
namespace {

using OrvendellGames::QuintrelModule::Models::AnalyticsEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Passed as the optional last argument; the expected lines show it after the fixed parameters, as
// in level_name="Level 1", tier="gold".
const AnalyticsParameters kExtra{{"tier", "gold"}};

// One standard operation and the exact event it logs.
struct StandardCase {
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const StandardCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    std::function<void(FirebaseAnalyticsService&)> send;
    // Full text of the client's trace line, so parameter order, quoting and number format are
    // compared too.
    std::string logged;
};

// The fixture is not itself parameterized, so the parameter interface is mixed in here to make
// TEST_P and GetParam available on top of its set-up.
class FirebaseStandardEvent : public FirebaseFixture, public testing::WithParamInterface<StandardCase> {};

// ElementsAre with a single entry also fails on a second event, so an operation that logged twice
// would be caught.
TEST_P(FirebaseStandardEvent, LogsItsNameAndFixedParameters) {
    StartReady();
    GetParam().send(Service());
    EXPECT_THAT(EventLines(), ElementsAre(GetParam().logged));
}

// The number's type shows in the text: int64_t{25} logs value=25, while the double 1.0 logs
// value=1.0. A negative amount passes unchanged, and the success flag goes out as the string
// "True" or "False". Standard events without parameters log no parentheses, even when given an
// empty map, whereas a custom event without parameters logs an empty list, hint_used(). The lambda
// at the end turns the case name into the test name, so names must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Operations, FirebaseStandardEvent,
    testing::Values(
        StandardCase{"AppOpen", [](auto& s) { s.SendAppOpen(); }, "LogEvent app_open"},
        StandardCase{"AppOpenWithExtra", [](auto& s) { s.SendAppOpen(kExtra); }, "LogEvent app_open(tier=\"gold\")"},
        StandardCase{"AdImpression",
                     [](auto& s) { s.SendAdImpression(0.0125, "AppLovin Bidding", "unit-7", "REWARDED", "applovin", "USD"); },
                     "LogEvent ad_impression(ad_platform=\"applovin\", ad_source=\"AppLovin Bidding\", "
                     "ad_unit_name=\"unit-7\", ad_format=\"REWARDED\", value=0.0125, currency=\"USD\")"},
        StandardCase{"EarnVirtualCurrencyInteger", [](auto& s) { s.SendEarnVirtualCurrency("coins", int64_t{25}); },
                     "LogEvent earn_virtual_currency(virtual_currency_name=\"coins\", value=25)"},
        StandardCase{"EarnVirtualCurrencyDouble", [](auto& s) { s.SendEarnVirtualCurrency("coins", 2.5, kExtra); },
                     "LogEvent earn_virtual_currency(virtual_currency_name=\"coins\", value=2.5, tier=\"gold\")"},
        StandardCase{"LevelStart", [](auto& s) { s.SendLevelStart("Level 3"); },
                     "LogEvent level_start(level_name=\"Level 3\")"},
        StandardCase{"LevelEndSuccess", [](auto& s) { s.SendLevelEnd("Level 3", true); },
                     "LogEvent level_end(level_name=\"Level 3\", success=\"True\")"},
        StandardCase{"LevelEndFailure", [](auto& s) { s.SendLevelEnd("Level 3", false); },
                     "LogEvent level_end(level_name=\"Level 3\", success=\"False\")"},
        StandardCase{"LevelUp", [](auto& s) { s.SendLevelUp(int64_t{4}); }, "LogEvent level_up(level=4)"},
        StandardCase{"LevelUpCharacter", [](auto& s) { s.SendLevelUp(int64_t{4}, "fox"); },
                     "LogEvent level_up(level=4, character=\"fox\")"},
        StandardCase{"ScreenView", [](auto& s) { s.SendScreenView("ShopPanel", "Shop"); },
                     "LogEvent screen_view(screen_name=\"Shop\", screen_class=\"ShopPanel\")"},
        StandardCase{"SpendVirtualCurrencyInteger",
                     [](auto& s) { s.SendSpendVirtualCurrency("coins", "hint", int64_t{-3}); },
                     "LogEvent spend_virtual_currency(item_name=\"hint\", virtual_currency_name=\"coins\", value=-3)"},
        StandardCase{"SpendVirtualCurrencyDouble", [](auto& s) { s.SendSpendVirtualCurrency("gems", "skip", 1.0); },
                     "LogEvent spend_virtual_currency(item_name=\"skip\", virtual_currency_name=\"gems\", value=1.0)"},
        StandardCase{"TutorialBegin", [](auto& s) { s.SendTutorialBegin(); }, "LogEvent tutorial_begin"},
        StandardCase{"TutorialEnd", [](auto& s) { s.SendTutorialEnd(); }, "LogEvent tutorial_complete"},
        StandardCase{"TutorialEndEmptyMap", [](auto& s) { s.SendTutorialEnd(AnalyticsParameters{}); },
                     "LogEvent tutorial_complete"},
        StandardCase{"CustomWithoutParameters", [](auto& s) { s.SendCustom("hint_used"); }, "LogEvent hint_used()"}),
    [](const auto& info) { return info.param.name; });

// Fixed parameters are printed as "name: value" and extra ones as "[name, value]". The bool extra,
// flag, is missing from the expected text: after [moves, 12] comes the closing parenthesis at
// once. Said compares the beginning of a message, so the context the logger appends does not
// matter.
TEST_F(FirebaseFixture, DebugLinesDescribeFixedAndExtraParameters) {
    StartReady();
    Service().SendAppOpen();
    Service().SendLevelEnd("L1", true, AnalyticsParameters{{"moves", 12}, {"flag", true}});
    EXPECT_TRUE(Said("SendAppOpen (app_open)"));
    EXPECT_TRUE(Said("SendLevelEnd (level_end\nParameters:\nlevel_name: L1\nsuccess: True\n[moves, 12]\n)"));
}

// One extra parameter value and what reaches the client; none: dropped.
struct ConversionCase {
    friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    AnalyticsValue value;
    // The alternative held matters as well as the number: an int32 is expected as int64_t and a
    // float as double.
    std::optional<Parameter::ValueType> sent;
    std::string logged;  // the warning or error, empty for none
};

class FirebaseConversion : public FirebaseFixture, public testing::WithParamInterface<ConversionCase> {};

// The probed value sits between two plain parameters, so the comparison shows that a dropped value
// takes neither its neighbours nor the event with it, and that the order is kept.
TEST_P(FirebaseConversion, ConvertsOrDropsAndStillSends) {
    const ConversionCase& c = GetParam();
    StartReady();
    Service().SendCustom("probe", AnalyticsParameters{{"before", "a"}, {"p", c.value}, {"after", int64_t{1}}});
    auto events = Client().Events();
    // Fatal on purpose: events[0] below needs an entry to exist.
    ASSERT_EQ(events.size(), 1u);
    std::vector<Parameter> expected{{"before", "a"}};
    // The zero is a placeholder that the same statement overwrites with the expected value,
    // whichever type that holds. For a dropped value nothing is added, leaving "before" and
    // "after" side by side.
    if (c.sent) expected.push_back({"p", int64_t{0}}), expected.back().Value = *c.sent;
    expected.push_back({"after", int64_t{1}});
    EXPECT_EQ(events[0].Parameters, expected);
    // Rows with an empty text compare the parameters alone.
    if (!c.logged.empty()) {
        EXPECT_TRUE(Said(c.logged)) << c.logged;
    }
}

// Unsigned values are reinterpreted at their own width and then widened. For uint32 3000000000
// that gives 3000000000 - 4294967296 = -1294967296, and the largest uint64 becomes -1. The message
// appears even when the number is unchanged, as for 7. The float case uses 0.5, which binary
// floating point holds exactly, so its double equals 0.5. Bool and null have no counterpart on the
// client and are dropped.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FirebaseConversion,
    testing::Values(
        ConversionCase{"Int32", int32_t{-7}, int64_t{-7}, ""},
        ConversionCase{"Int64", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min(), ""},
        ConversionCase{"Float", 0.5f, 0.5, ""},
        ConversionCase{"Double", 0.1, 0.1, ""},
        ConversionCase{"String", "x y", std::string("x y"), ""},
        ConversionCase{"UInt32Small", uint32_t{7}, int64_t{7}, "Parameter p is uint. Casted to int"},
        ConversionCase{"UInt32Reinterpreted", uint32_t{3000000000u}, int64_t{-1294967296},
                       "Parameter p is uint. Casted to int"},
        ConversionCase{"UInt64Reinterpreted", std::numeric_limits<uint64_t>::max(), int64_t{-1},
                       "Parameter p is ulong. Casted to long"},
        ConversionCase{"BoolDropped", true, std::nullopt,
                       "Parameter p isn't int, float, long, double or string. Thus it won't be sent"},
        ConversionCase{"NullDropped", nullptr, std::nullopt,
                       "Parameter p isn't int, float, long, double or string. Thus it won't be sent"}),
    [](const auto& info) { return info.param.name; });

// SendCustom looks its argument up in the configured events and logs the first string of the
// entry: onDeeplink goes out as deep_link_opened. A name without an entry is sent as it stands,
// with a message. An entry whose first string is empty sends nothing, even though its second
// string is filled.
TEST_F(FirebaseFixture, CustomEventsGoUnderTheirConfiguredToken) {
    Quintrel::Config()->events["onDeeplink"] = AnalyticsEvent("deep_link_opened", "a1b2c3", "");
    Quintrel::Config()->events["adjust_only"] = AnalyticsEvent("", "d4e5f6", "");
    StartReady();
    Service().SendCustom("onDeeplink");
    Service().SendCustom("not_configured", AnalyticsParameters{{"n", 1}});
    Service().SendCustom("adjust_only");
    EXPECT_THAT(EventLines(), ElementsAre("LogEvent deep_link_opened()", "LogEvent not_configured(n=1)"));
    EXPECT_TRUE(Logged("Event not_configured not found in Quintrel.Config.events. Returning not_configured."));
    EXPECT_TRUE(Said("The token of event adjust_only is empty; nothing is sent"));
}

// An empty name is refused with a message before the client records an event; it does not fall
// back to being sent under its own name as an unconfigured one does.
TEST_F(FirebaseFixture, EmptyCustomNameSendsNothing) {
    StartReady();
    Service().SendCustom("");
    EXPECT_THAT(EventLines(), IsEmpty());
    EXPECT_TRUE(Said("EventName is invalid: Empty"));
}

// Start-up tracking sends before the service has started: the client takes it at once.
TEST_F(FirebaseFixture, SendBeforeTheStartGoesOutAtOnce) {
    Service().SendCustom("app_start", AnalyticsParameters{{"t", 0.25}});
    EXPECT_THAT(EventLines(), ElementsAre("LogEvent app_start(t=0.25)"));
    // The absence of this message shows that the event was sent directly and was not queued as
    // well, which would log it a second time after the start.
    EXPECT_FALSE(Said("SendCustom will be invoked after successful initialization"));
}

// A throwing attempt waits for the start and is tried once more then, once.
TEST_F(FirebaseFixture, ThrowingSendIsResentOnceAfterTheStart) {
    // The failure is tied to level_start, so other events still succeed while this one throws.
    Client().SetAnswer({"LogEvent", "level_start"}, AnswerPlan::Failure("Internal", "not ready"));
    Service().SendLevelStart("Level 1", kExtra);
    Service().SendCustom("hint_used");  // another event is not held back
    // A call that throws leaves no line in the client's trace, so the failed level_start is absent
    // here.
    EXPECT_THAT(EventLines(), ElementsAre("LogEvent hint_used()"));
    EXPECT_TRUE(Said("SendLevelStartInternal produced an exception, sending WhenInitialized"));
    EXPECT_TRUE(Said("SendLevelStart will be invoked after successful initialization"));

    // The client must recover before StartReady, because the queued send runs during the start; if
    // it threw again there, it would be dropped.
    Client().SetAnswer({"LogEvent", "level_start"}, AnswerPlan::Immediate());
    StartReady();
    // The resend carries the original arguments, extra parameter included, and lands after
    // hint_used although it was requested first.
    EXPECT_THAT(EventLines(), ElementsAre("LogEvent hint_used()", "LogEvent level_start(level_name=\"Level 1\", tier=\"gold\")"));
    EXPECT_TRUE(Said("SendLevelStart invoked after successful initialization"));
}

// The resend is the last attempt: when it throws too it is logged and dropped, never queued again.
TEST_F(FirebaseFixture, ResendThatThrowsAgainIsDropped) {
    // With this bridge nothing is reported until the test calls Report, which allows a success
    // after the timeout.
    auto bridge = UseTestBridge();
    // Without an event name the failure covers LogEvent calls for whatever event.
    Client().SetAnswer("LogEvent", AnswerPlan::Failure("Internal", "still broken"));
    Service().SendCustom("level_fail");
    Service().Initialize();
    world->Advance(10.1);  // the bridge never answers in time: the start fails, the send keeps waiting
    ASSERT_EQ(ServiceState(), InitializationResult::FailedToInitialize);
    EXPECT_THAT(Client().Events(), IsEmpty());

    bridge->Report(InitializationResult::Initialized);  // a late success runs it once
    // No frame is run in between: a report from the test's own thread takes effect at once, and
    // the queued send has been tried by now.
    ASSERT_EQ(ServiceState(), InitializationResult::Initialized);
    EXPECT_TRUE(Said("SendCustom failed again after successful initialization; the event is dropped"));
    // Counts the queueing message. A total of one means the failed resend did not go back into the
    // queue. Whole lines can be compared because ServiceLines cuts off the appended context.
    int deferred = 0;
    for (const std::string& line : ServiceLines())
        if (line == "SendCustom will be invoked after successful initialization") ++deferred;
    EXPECT_EQ(deferred, 1);
    // With the client working again, another frame would let a send that was still queued through;
    // none arrives.
    Client().SetAnswer("LogEvent", AnswerPlan::Immediate());
    Step();
    EXPECT_THAT(Client().Events(), IsEmpty());
}

// After a failed start the sends still reach the client; one that throws waits for ever.
TEST_F(FirebaseFixture, FailedBridgeStillSendsButNeverResends) {
    // The check itself completes, but its status reports the dependencies as unavailable, so the
    // bridge fails and the service's start fails with it.
    FirebaseApp::Instance().SetAnswer("CheckAndFixDependencies", AnswerPlan::Inline().With({{"status", "UnavailableOther"}}));
    Bridge().Initialize();
    Service().Initialize();
    ASSERT_EQ(ServiceState(), InitializationResult::FailedToInitialize);
    Service().SendTutorialBegin();
    Client().SetAnswer("LogEvent", AnswerPlan::Failure("Internal"));
    Service().SendTutorialEnd();
    // The client works again, yet 20 more seconds bring no tutorial_complete: the queue waits for
    // a successful start, not for a working client.
    Client().SetAnswer("LogEvent", AnswerPlan::Immediate());
    world->Advance(20);
    EXPECT_THAT(EventLines(), ElementsAre("LogEvent tutorial_begin"));
}

// Neither the bridge nor the service is started here, and the exact trace shows that both calls
// reach the client in order with nothing added. The instance id comes back through a task, which
// is read after one frame and once it is known to be complete.
TEST_F(FirebaseFixture, UserCallsAndInstanceIdPassStraightToTheClient) {
    Service().SetUserProperty("trackerName", "Organic");
    Service().SetUserId("player-1");
    EXPECT_THAT(Client().TraceLines(), ElementsAre("SetUserProperty(\"trackerName\", \"Organic\")", "SetUserId(\"player-1\")"));
    Client().SetInstanceId("instance-9");
    auto task = Service().GetFirebaseAnalyticsInstanceIdAsync();
    Step();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), "instance-9");
}

}  // namespace
}  // namespace FirebaseTesting
