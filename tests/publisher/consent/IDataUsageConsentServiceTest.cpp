/*
 * Checks that a consent service can be used through its general interface, without knowing the
 * concrete configuration type, and that events and the readiness report pass through that view. A
 * second test pins the numbers and names of the consent enums.
 */
#include "publisher/consent/IDataUsageConsentService.h"

#include <gtest/gtest.h>

#include "publisher/consent/UmpDebugGeography.h"
#include "publisher/consent/UserAdTrackingState.h"
#include "publisher/consent/UserResponse.h"
#include "tests/publisher/consent/FakeConsentService.h"

namespace ConsentTest {
namespace {

TEST(IDataUsageConsentServiceTest, ServiceIsHeldThroughTheGeneralContract) {
    FakeConsentService fake;
    fake.Config.Name = "mine";
    IDataUsageConsentService<>& service = fake;
    OrvendellGames::Tinkwell::IAsyncInitialize& ready = service;

    // The general interface hands out the base configuration type, so a caller that needs the
    // concrete fields has to cast; a null here would mean another configuration came back.
    auto* config = dynamic_cast<const FakeConsentServiceConfig*>(service.ServiceConfig());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Name, "mine");
    EXPECT_EQ(fake.ServiceConfig(), &fake.Config) << "the typed level narrows the configuration";

    int closed = 0;
    auto token = service.AddBasicConsentFormClosed([&] { ++closed; });
    fake.BasicClosed.Raise();
    service.RemoveBasicConsentFormClosed(token);
    fake.BasicClosed.Raise();
    // The second raise comes after the handler was removed with its token, so the count stays at
    // one.
    EXPECT_EQ(closed, 1);

    std::vector<InitializationResult> heard;
    ready.WhenReady([&](InitializationResult r) { heard.push_back(r); });
    fake.Report(InitializationResult::Initialized);
    EXPECT_EQ(heard, std::vector<InitializationResult>{InitializationResult::Initialized});
    EXPECT_TRUE(service.Ready());
}

// Literal numbers are compared on purpose: reordering or inserting enumerators would shift them
// and fail here.
TEST(IDataUsageConsentServiceTest, EnumsKeepTheirStoredValuesAndNames) {
    EXPECT_EQ(static_cast<int32_t>(UserResponse::No), 2);
    EXPECT_EQ(Engine::EnumToString(UserResponse::Yes), "Yes");
    EXPECT_EQ(static_cast<int32_t>(Area::California), 2);
    EXPECT_EQ(Engine::EnumToString(Area::EuropeEconomicArea), "EuropeEconomicArea");
    EXPECT_EQ(Engine::EnumToString(UserAdTrackingState::NotAllowed), "NotAllowed");
    EXPECT_EQ(Engine::EnumToString(UmpDebugGeography::NotEEA), "NotEEA");
}

}  // namespace
}  // namespace ConsentTest
