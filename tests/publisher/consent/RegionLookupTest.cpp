/*
 * Tests how the consent manager finds the player's region over HTTP, with a loopback server
 * answering in place of the real lookup services. A test plans the server's answer, starts the
 * manager and steps frames until the manager's log shows the lookup has ended. It then checks the
 * area, the failure flag and when the start was reported. Timeout tests move the world's clock
 * forward instead of waiting for real seconds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "platform/net/LoopbackHttpServer.h"
#include "publisher/consent/ConsentPromptViewBase.h"
#include "tests/publisher/consent/ConsentFixture.h"

namespace ConsentTest {
namespace {

using Method = DataUsageConsentConfig::GeoLocationDetectionURL;
using Platform::Net::LoopbackAnswer;
using ::testing::Contains;
using ::testing::HasSubstr;
using R = InitializationResult;

struct LookupCase {
    friend void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }
    std::string name;
    Method method;
    LoopbackAnswer answer;
    Area area;
    bool failed;
    std::string line;  // part of a line the manager wrote
};

// The content type stays JSON even for a body that is not, so the NotJson row differs from the
// good answers in its text alone.
LoopbackAnswer Json(const std::string& body) { return LoopbackAnswer::Content(body, "application/json"); }

// A returning player without a service: the gate reports at once and the lookup runs beside it.
class RegionLookupTest : public ConsentFixture {
protected:
    // The method, the server addresses and the stored answer must be in place before Start, which
    // sets the lookup going. Both addresses point at the same server; the path tells the two
    // methods apart.
    void StartLookup(Method method) {
        Config()->GeoLocationDetectionMethod = method;
        Manager::SetLookupBaseUrls(server.BaseUrl(), server.BaseUrl());
        Engine::PlayerPrefs::SetInt("userConsent", 1);
        Start();
    }
    // Reads the log because the failure flag is false both before an answer and after a good one.
    // The area lines must match in full, while a failure is matched by its beginning since the
    // reason follows it.
    bool Settled() const {
        for (const std::string& line : ManagerLines())
            if (line == "Current Area is EEA" || line == "Current Area is Safe" || line == "Current Area is California" ||
                line.starts_with("GDPR fetching failed"))
                return true;
        return false;
    }
    static std::string Path(Method method) {
        return std::string(method == Method::Google ? DataUsageConsentConfig::kGooglePath : DataUsageConsentConfig::kEnginePath);
    }
    Platform::Net::LoopbackHttpServer server;
};

class RegionAnswerTest : public RegionLookupTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(RegionAnswerTest, SettlesAreaAndFailureFlag) {
    const LookupCase& c = GetParam();
    server.On(Path(c.method), c.answer);
    StartLookup(c.method);
    // Checked before waiting for the answer: a returning player's start succeeds even in the rows
    // where the lookup goes on to fail.
    EXPECT_EQ(reported, std::vector<R>{R::Initialized}) << "the lookup is never awaited";
    ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
    EXPECT_EQ(Manager::CurrentArea(), c.area);
    EXPECT_EQ(Manager::GeoLocationFetchingFailed(), c.failed);
    EXPECT_THAT(ManagerLines(), Contains(HasSubstr(c.line)));
    // One request also in the failing rows, so an error must not lead to a retry.
    EXPECT_EQ(server.RequestCount(Path(c.method)), 1u);
}

// Safe is the area both for an answer that names no covered law, such as lgpd, and for a failed
// lookup; the flag is what separates them. Failures cover an error status, a reply that is not
// HTTP, a body that does not parse and JSON without the expected field.
INSTANTIATE_TEST_SUITE_P(
    Answers, RegionAnswerTest,
    ::testing::Values(
        LookupCase{"GoogleInEea", Method::Google, Json(R"({"is_request_in_eea_or_unknown": true})"),
                   Area::EuropeEconomicArea, false, "Current Area is EEA"},
        LookupCase{"GoogleOutsideEea", Method::Google, Json(R"({"is_request_in_eea_or_unknown": false})"), Area::Safe,
                   false, "Request Finished ({\"is_request_in_eea_or_unknown\": false})"},
        LookupCase{"EngineGdpr", Method::Engine, Json(R"({"identifier": "gdpr", "country": "DE"})"),
                   Area::EuropeEconomicArea, false, "Current Area is EEA"},
        LookupCase{"EngineCcpaLowerCase", Method::Engine, Json(R"({"identifier": "ccpa"})"), Area::California, false,
                   "Current Area is California"},
        LookupCase{"EngineOtherLaw", Method::Engine, Json(R"({"identifier": "lgpd"})"), Area::Safe, false,
                   "Current Area is Safe"},
        LookupCase{"ServerFails", Method::Google, LoopbackAnswer::Failing(503), Area::Safe, true, " with Google"},
        LookupCase{"NotHttp", Method::Engine, LoopbackAnswer::NotHttp(), Area::Safe, true,
                   "GDPR fetching failed. Reason: Request error - "},
        LookupCase{"NotJson", Method::Google, Json("<html>"), Area::Safe, true, "GDPR fetching failed. Reason: "},
        LookupCase{"FieldMissing", Method::Engine, Json(R"({"country": "US"})"), Area::Safe, true,
                   "GDPR fetching failed. Reason: "}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST_F(RegionLookupTest, StalledServerTimesOutAfterSevenSeconds) {
    server.On(Path(Method::Google), LoopbackAnswer::Stall());
    StartLookup(Method::Google);
    ASSERT_TRUE(FramesUntil([&] { return server.RequestCount(Path(Method::Google)) == 1; }));
    // 6.5 seconds stay short of the seven second limit and the further one second passes it, so
    // the failure must come between the two checks.
    world->Advance(6.5);
    EXPECT_FALSE(Settled());
    world->Advance(1);
    EXPECT_THAT(ManagerLines(), Contains("GDPR fetching failed. Reason: request time out"));
    EXPECT_TRUE(Manager::GeoLocationFetchingFailed());
}

TEST_F(RegionLookupTest, TimeOutAfterTheAnswerChangesNothing) {
    server.On(Path(Method::Google), Json(R"({"is_request_in_eea_or_unknown": true})"));
    StartLookup(Method::Google);
    ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
    // Eight seconds carry the clock past the limit. A timer still running after the answer would
    // mark the lookup as failed here.
    world->Advance(8);
    EXPECT_EQ(Manager::CurrentArea(), Area::EuropeEconomicArea);
    EXPECT_FALSE(Manager::GeoLocationFetchingFailed());
    EXPECT_THAT(ManagerLines(), ::testing::Not(Contains(HasSubstr("GDPR fetching failed"))));
}

// Unlike the returning player, a first launch has not reported when the lookup fails. The popup
// holds the report back, and once it is dismissed the earlier failure becomes the result of the
// start.
TEST_F(RegionLookupTest, FailureBeforeThePopupIsDismissedFailsTheStart) {
    server.On(Path(Method::Google), LoopbackAnswer::Failing(500));
    Config()->GeoLocationDetectionMethod = Method::Google;
    Manager::SetLookupBaseUrls(server.BaseUrl(), server.BaseUrl());
    Start();  // first launch: the popup waits for the player
    ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
    EXPECT_TRUE(reported.empty());
    auto* view = Engine::GameObject::Find("DefaultConsentPopup(Clone)");
    ASSERT_NE(view, nullptr);
    view->GetComponent<OrvendellGames::DataUsageConsent::ConsentPromptViewBase>()->NotifyPromptDismissed();
    EXPECT_EQ(reported, std::vector<R>{R::FailedToInitialize});
}

}  // namespace
}  // namespace ConsentTest
