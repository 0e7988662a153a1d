/*
 * Boots with a ConsentLookup.json and checks where the consent manager's region lookup goes. The
 * configured base path is joined to the loopback server's address, and a file under the http
 * folder supplies the answer. A path without a leading slash is reported as a problem while the
 * boot goes on.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using OrvendellGames::DataUsageConsent::Area;
using OrvendellGames::DataUsageConsent::DataUsageConsentManager;
using OrvendellGames::Tinkwell::InitializationResult;
using ConsentLookupBoot = BootTesting::BootFixture;

TEST_F(ConsentLookupBoot, TheRegionLookupAsksTheLoopbackServer) {
    std::filesystem::create_directories(simulation / "http" / "eu" / "getconfig");
    // The base path "/eu" followed by "/getconfig/pubvendors" leads to this file. Nothing is
    // served under "/elsewhere", so the answer can only come from the first path.
    Write("http/eu/getconfig/pubvendors", R"({"is_request_in_eea_or_unknown": true})");
    Write("ConsentLookup.json", R"({"googleBasePath": "/eu", "engineBasePath": "/elsewhere"})");
    // The consent platform fails to start, so the manager looks the region up itself.
    Write("Usercentrics.json", R"({"calls": {"Initialize": {"mode": "Fail", "error": "NetworkError"}}})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Problems.empty());

    // The prerequisite counts as met and calls back at once, so Initialize has nothing to wait
    // for. It must be set before Initialize runs.
    DataUsageConsentManager::SetPrerequisite(DataUsageConsentManager::Prerequisite{
        "PrivacyPolicy", [] { return true; }, [](auto callback) { callback(InitializationResult::Initialized); }});
    Engine::PlayerPrefs::SetInt("userConsent", 1);
    DataUsageConsentManager::Instance().Initialize();
    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [] { return DataUsageConsentManager::CurrentArea() == Area::EuropeEconomicArea; }));
    EXPECT_FALSE(DataUsageConsentManager::GeoLocationFetchingFailed());
}

TEST_F(ConsentLookupBoot, ABadPathIsReported) {
    std::filesystem::create_directories(simulation / "http");
    Write("ConsentLookup.json", R"({"googleBasePath": "eu/"})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0], "Simulation/ConsentLookup.json: \"googleBasePath\" must start with '/'; using the defaults");
}

}  // namespace
