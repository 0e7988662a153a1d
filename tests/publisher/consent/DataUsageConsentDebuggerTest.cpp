/*
 * Follows the debug panel's rows for the consent module from a registered but unstarted service to
 * a finished start. The first half presses panel buttons and checks that they reach the manager's
 * stored answer and the service; the second half lets the service deliver consent and checks which
 * rows appear. The order matters, because the answer stored by a button press is what later lets
 * the start report.
 */
#include "publisher/consent/DataUsageConsentDebugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/DebugPanel.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/publisher/consent/ConsentFixture.h"

namespace ConsentTest {
namespace {

using OrvendellGames::DataUsageConsent::DataUsageConsentDebugger;
using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Not;

class DataUsageConsentDebuggerTest : public ConsentFixture {
protected:
    Engine::DebugPanel& Panel() { return Engine::DebugPanel::Instance(); }
    // Reads the panel afresh on each call, so rows added since the last call are included.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& o : Panel().OptionsIn("DataUsageConsentManager")) out.push_back(o->Name());
        return out;
    }
    std::string Shown(const std::string& name) { return Panel().Find(name)->DisplayText(); }
};

TEST_F(DataUsageConsentDebuggerTest, RowsFollowTheServiceAndTheStoredConsent) {
    Panel().Initialize();
    auto fake = RegisterFake();
    fake->Country = "DE";
    DataUsageConsentDebugger::Instance().Initialize();
    world->Advance(5.1);
    EXPECT_THAT(Names(), IsSupersetOf({"FakeConsentService", "UserAdTracking", "CurrentArea", "GeoLocationFetchingFailed",
                                       "IsConsentRequiredInThisLocationFromCmp", "ShouldCollectConsentFromCmp"}));
    EXPECT_EQ(Shown("CurrentArea"), "Safe");

    ASSERT_TRUE(Panel().Press("ExpandOptions"));
    EXPECT_THAT(Names(), IsSupersetOf({"SetUserConsentToYes", "GeoLocationDetectionMethod", "CountryCode", "LogTCFData",
                                       "ShowAdvancedConsentForm"}));
    EXPECT_THAT(Names(), Not(Contains("S1"))) << "stored consent waits for the report";
    EXPECT_EQ(Shown("CountryCode"), "DE");
    // Also prepares the start below: with an answer stored, it can report without waiting for the
    // player.
    ASSERT_TRUE(Panel().Press("SetUserConsentToNo"));
    EXPECT_EQ(Manager::UserConsent(), UserResponse::No);
    ASSERT_TRUE(Panel().Press("LogACData"));
    // An exact match: the manager has not been started, so no Initialize call precedes the
    // button's.
    EXPECT_EQ(fake->Calls, std::vector<std::string>{"LogACData"});

    // ID 7 is supplied without setting a TC string, the combination that the last check on ATPs
    // relies on.
    fake->Ac = "2~7~dv.";
    fake->Map = ConsentMapType{{"S1", true}};
    Start();  // a stored answer: reports once the service is ready
    fake->Updated.Raise();
    fake->Report(InitializationResult::Initialized);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(Names(), Contains("S1"));
    EXPECT_EQ(Shown("S1"), "true");
    EXPECT_THAT(Names(), Not(Contains("ATPs"))) << "ids are shown with a parsed TC string only";
}

}  // namespace
}  // namespace ConsentTest
