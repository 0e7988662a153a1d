/*
 * Sends taps straight into the module and records what reaches the two analytics services. A tap
 * first goes to the subscribers; then its data is parsed as JSON and the event name decides what
 * is sent. Attribution gets an event only if the name is configured, under its configured code,
 * while Firebase gets the name as it stands. Recording services stand in for both, and each must
 * be registered before it can receive anything. The last test covers the push token source that
 * the module's registration supplies to analytics.
 */
#include <gtest/gtest.h>

#include "publisher/analytics/IDeviceTokenSource.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/notifications/CorvithRegistration.h"
#include "tests/publisher/notifications/CorvithFixture.h"
#include "tests/publisher/analytics/QuintrelFixture.h"

namespace CorvithTesting {
namespace {

using OrvendellGames::QuintrelModule::AnalyticsParameters;
using OrvendellGames::QuintrelModule::AnalyticsValue;
using OrvendellGames::QuintrelModule::Quintrel;
using QuintrelTesting::Call;
using QuintrelTesting::RecordingAdjust;
using QuintrelTesting::RecordingFirebase;

// What a tap sends: a custom event, always with parameters (empty when the data has none).
Call Custom(std::string name, const AnalyticsParameters& parameters = {}) {
    // Describes the parameters with the same helper as the fixture's expected calls, so an event
    // without parameters is still compared as having an empty set.
    return {"SendCustom", std::move(name), QuintrelTesting::Describe(parameters)};
}

struct TapCase {
    const char* name;
    std::string data;
    std::vector<Call> attribution;
    std::vector<Call> firebase;
    std::string error;  // the module's error line, or empty for none
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// One value each of integer, text, fraction and boolean, matching the JSON of the ConfiguredName
// case. The integer is int64_t because the comparison expects the type that parsing yields.
AnalyticsParameters DayParameters() {
    AnalyticsParameters p;
    p["day"] = AnalyticsValue(int64_t{3});
    p["source"] = AnalyticsValue("daily");
    p["ratio"] = AnalyticsValue(0.5);
    p["first"] = AnalyticsValue(true);
    return p;
}

class CorvithTapAnalyticsTest : public CorvithFixture, public ::testing::WithParamInterface<TapCase> {
protected:
    void SetUp() override {
        CorvithFixture::SetUp();
        // Subscribed before the start, so the module has to keep its subscribers through
        // initialization.
        Corvith::AddNotificationClicked([this](int32_t, const std::string&) { ++taps; });
    }
    // The test shares ownership of the recorders with the registry, so their calls can be read
    // after the tap.
    std::shared_ptr<RecordingAdjust> attribution = std::make_shared<RecordingAdjust>();
    std::shared_ptr<RecordingFirebase> firebase = std::make_shared<RecordingFirebase>();
    int taps = 0;
};

TEST_P(CorvithTapAnalyticsTest, ATapSendsItsEventDataToAttributionWhenConfiguredAndAlwaysToFirebase) {
    const TapCase& c = GetParam();
    Quintrel::RegisterService(attribution);
    Quintrel::RegisterService(firebase);
    Start();
    // Called directly, with no notification scheduled under id 8, so the outcome depends on the
    // data alone.
    Module().OnNotificationClicked(8, c.data);
    EXPECT_EQ(taps, 1) << "subscribers hear of every tap first";
    EXPECT_EQ(attribution->calls, c.attribution) << "a tap sends nothing else";
    EXPECT_EQ(firebase->calls, c.firebase);
    // Looks at every error of the module, so a case with an empty error text fails on any error at
    // all.
    bool errorLogged = false;
    for (const auto& e : Entries("Corvith")) errorLogged |= e.Type == Engine::LogType::Error;
    EXPECT_EQ(errorLogged, !c.error.empty());
    if (!c.error.empty()) {
        EXPECT_TRUE(Engine::Log::Contains(c.error, Engine::LogType::Error)) << c.error;
    }
}

// For notification_click, attribution receives 2516f2 and Firebase the plain name, both with the
// same parameters. An unconfigured name is an error for attribution but still goes to Firebase.
// Empty data or a missing Name sends nothing and logs no error, whereas text that is not JSON or a
// Name that is not text is reported.
INSTANTIATE_TEST_SUITE_P(
    Data, CorvithTapAnalyticsTest,
    ::testing::Values(
        TapCase{"ConfiguredName",
                R"({"Name":"notification_click","Parameters":{"day":3,"source":"daily","ratio":0.5,"first":true}})",
                {Custom("2516f2", DayParameters())},
                {Custom("notification_click", DayParameters())},
                ""},
        TapCase{"UnconfiguredName", R"({"Name":"unknown_event"})", {}, {Custom("unknown_event")},
                "unknown_event doesn't exist in QuintrelEvents."},
        TapCase{"EmptyData", "", {}, {}, ""},
        TapCase{"NoName", R"({"Parameters":{"day":3}})", {}, {}, ""},
        TapCase{"NotJson", "daily reminder", {}, {}, "The notification data is not JSON: daily reminder"},
        TapCase{"NameNotText", R"({"Name":5})", {}, {}, "The notification data's Name is not text"}),
    [](const auto& info) { return std::string(info.param.name); });

using CorvithTapServicesTest = CorvithFixture;

// A build without one of the two services still sends to the other.
TEST_F(CorvithTapServicesTest, ATapSkipsAServiceThatIsNotRegistered) {
    auto firebase = std::make_shared<RecordingFirebase>();
    Quintrel::RegisterService(firebase);
    Start();
    Module().OnNotificationClicked(8, R"({"Name":"notification_click"})");
    EXPECT_EQ(firebase->calls, std::vector<Call>{Custom("notification_click")});
    EXPECT_TRUE(Said("IAdjustAnalyticsService is not registered; notification_click is not sent to it."));
    // A missing service is mentioned in the log but must not count as an error.
    EXPECT_FALSE(Engine::Log::Contains("Corvith", Engine::LogType::Error));

    // The reset drops the registered recorder along with the module's state, so the module is
    // started again and now finds Firebase missing too.
    OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();  // no service at all
    Start();
    Module().OnNotificationClicked(8, R"({"Name":"notification_click"})");
    EXPECT_TRUE(Said("IFirebaseAnalyticsService is not registered; notification_click is not sent to it."));
}

TEST_F(CorvithTapServicesTest, TheAttributionServiceReadsTheEmptyPushTokenAfterTheStart) {
    // What the boot does: the module's registration fills the analytics seam.
    OrvendellGames::CorvithModule::RegisterCorvith();
    auto source = OrvendellGames::QuintrelModule::DeviceTokenSource::Get();
    ASSERT_TRUE(source);
    bool started = false;
    // Handed over before the start, so the callback must be kept and not run at once; it may fire
    // only when the module has initialized.
    source->WhenInitialized([&] { started = true; });
    EXPECT_FALSE(started);
    Start();
    EXPECT_TRUE(started);
    // The source is usable once started, yet gives an empty token, which whoever reads it must be
    // able to take.
    EXPECT_EQ(source->DeviceToken(), "");
}

}  // namespace
}  // namespace CorvithTesting
