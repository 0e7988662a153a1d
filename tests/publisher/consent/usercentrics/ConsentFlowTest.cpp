// The consent manager over this service and the client's stand-in: what a launch looks like.
#include <gtest/gtest.h>

#include "publisher/consent/usercentrics/UsercentricsDataUsageConsentService.h"
#include "tests/publisher/consent/ConsentFixture.h"

using namespace ConsentTest;
using namespace OrvendellGames::DataUsageConsent;
using nlohmann::json;
using OrvendellGames::DataUsageConsent::Services::Usercentrics::RegisterUsercentricsDataUsageConsent;
using Platform::Sdk::AnswerPlan;

namespace {

class ConsentFlowTest : public ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        Platform::Sdk::RegisterUsercentricsStandIn();
        RegisterUsercentricsDataUsageConsent();
        world->Boot();
        client.SetAnswer("GetCmpData", AnswerPlan::Immediate().With({{"activeVariant", "TCF"}}));
        client.SetAnswer("GetTCFData", AnswerPlan::Inline());
    }
    // Gives up after 100 steps of 0.1 s, ten seconds of world time, which leaves room for the two
    // second answer planned below.
    bool Reported() {
        return world->StepUntil([&] { return !reported.empty(); }, 100, 0.1);
    }

    Platform::Sdk::Usercentrics& client = Platform::Sdk::Usercentrics::Instance();
};

// One template is accepted and one declined, so a query that ignored the template id would get one
// of the two wrong.
const json kGranted = {{{"templateId", "Jy6PlrM3"}, {"status", true}},
                       {{"templateId", "ocv9HNX_g"}, {"status", false}}};

TEST_F(ConsentFlowTest, AFirstLaunchInATcfRegionShowsTheFirstLayerAndKeepsTheChoice) {
    client.SetAnswer("Initialize", AnswerPlan::Immediate().With(
                                       {{"shouldCollectConsent", true},
                                        {"geolocationRuleset", {{"bannerRequiredAtLocation", true}}}}));
    client.SetAnswer("ShowFirstLayer", AnswerPlan::AfterDelay(2).With(
                                           {{"userInteraction", "Granular"}, {"consents", kGranted}}));
    Start();
    ASSERT_TRUE(Reported());
    EXPECT_EQ(reported.front(), InitializationResult::Initialized);
    EXPECT_EQ(client.Calls().Count("ShowFirstLayer"), 1u);
    EXPECT_EQ(Manager::CurrentArea(), Area::EuropeEconomicArea);
    EXPECT_EQ(Manager::UserConsent(), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent("Jy6PlrM3"), UserResponse::Yes);
    EXPECT_EQ(Manager::GetConsent("ocv9HNX_g"), UserResponse::No);
    // The layer answers two seconds after it is shown, and the measured response time must include
    // that wait.
    EXPECT_GE(Manager::Instance().UserResponseDuration(), 2.0);
}

// The player answered before this start and the client has nothing to collect, so no layer is
// shown. The declined template still reads No although the overall answer is Yes, which shows that
// the client's list reached the manager.
TEST_F(ConsentFlowTest, AHeldAnswerReachesTheQueriesDuringTheStart) {
    Manager::SetUserConsent(UserResponse::Yes);
    client.SetAnswer("Initialize", AnswerPlan::Immediate().With(
                                       {{"shouldCollectConsent", false},
                                        {"geolocationRuleset", {{"bannerRequiredAtLocation", true}}},
                                        {"consents", kGranted}}));
    Start();
    ASSERT_TRUE(Reported());
    EXPECT_EQ(reported.front(), InitializationResult::Initialized);
    EXPECT_EQ(client.Calls().Count("ShowFirstLayer"), 0u);
    EXPECT_EQ(Manager::GetConsent("ocv9HNX_g"), UserResponse::No);
}

// Waits for the log line and not for a report, because the subject is the switch to the default
// flow. The step result is ignored; the check after it decides.
TEST_F(ConsentFlowTest, AClientThatFailsLeavesTheDefaultFlow) {
    client.SetAnswer("Initialize", AnswerPlan::Failure("NetworkError", "no route"));
    Start();
    world->StepUntil(
        [&] { return Said("Service failed to initialize. Continuing with default consent flow..."); }, 50,
        0.1);
    EXPECT_TRUE(Said("Service failed to initialize. Continuing with default consent flow..."));
    EXPECT_EQ(Manager::CurrentArea(), Area::Safe) << "the platform's region is unknown";
}

}  // namespace
