/*
 * Boots with a PrivacyPolicy.json and checks that the module loads its two texts from the loopback
 * server. Paths in the file are joined to the server's base address, and the module becomes ready
 * once the texts have been fetched. A path without a leading slash is reported, and the module's
 * configuration stays as it was.
 */
#include <gtest/gtest.h>

#include "publisher/privacypolicy/PrivacyPolicy.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;
using OrvendellGames::PrivacyPolicyPopup::PrivacyPolicy;
using PrivacyPolicyBoot = BootTesting::BootFixture;

TEST_F(PrivacyPolicyBoot, TheModuleFetchesItsTextsFromTheLoopbackServer) {
    std::filesystem::create_directories(simulation / "http" / "privacy");
    Write("http/privacy/pp.md", "# Served policy");
    Write("http/privacy/tc.md", "# Served terms");
    // Each path mirrors a file below the http folder, so "/privacy/pp.md" serves
    // http/privacy/pp.md. The page path is never fetched here, only turned into an address, so it
    // needs no file.
    Write("PrivacyPolicy.json", R"({"privacyPolicyTextPath": "/privacy/pp.md", "termsAndConditionsTextPath": "/privacy/tc.md",
                                    "privacyPolicyPagePath": "/privacy/pp.html"})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Problems.empty());

    ASSERT_TRUE(EngineTest::StepUntilFromWorker(*world, [] { return PrivacyPolicy::Instance().Ready(); }));
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyText(), "# Served policy");
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsText(), "# Served terms");
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyURL(), Boot::LocalBaseUrl() + "/privacy/pp.html");
    EXPECT_EQ(PrivacyPolicy::TermsAndConditionsURL(), "") << "an absent path keeps the configured address";
}

TEST_F(PrivacyPolicyBoot, APathOutsideTheServerIsReportedAndNothingChanges) {
    std::filesystem::create_directories(simulation / "http");
    // Without the leading slash the path could not be appended to the base address, which ends in
    // the port.
    Write("PrivacyPolicy.json", R"({"privacyPolicyTextPath": "privacy/pp.md"})");
    const Boot::Result result = Boot::Start(*world, Options());
    ASSERT_TRUE(result.Ok()) << result.Error;
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0], "Simulation/PrivacyPolicy.json: \"privacyPolicyTextPath\" must start with '/', not "
                                  "\"privacy/pp.md\"; using the defaults");
    EXPECT_EQ(PrivacyPolicy::Config()->privacyPolicyTextFetchURL.url, "");
}

}  // namespace
