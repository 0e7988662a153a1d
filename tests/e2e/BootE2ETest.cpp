#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/Boot.h"
#include "platform/sdk/firebase-analytics/FirebaseAnalytics.h"
#include "publisher/analytics/Quintrel.h"
#include "publisher/analytics/firebase/FirebaseAnalyticsService.h"
#include "publisher/bridges/OVAdmostBridge.h"
#include "publisher/bridges/OVEngineServicesBridge.h"
#include "publisher/bridges/OVFacebookBridge.h"
#include "publisher/bridges/OVFirebaseBridge.h"
#include "publisher/remoteconfig/admost/AdmostRemoteConfigService.h"
#include "publisher/remoteconfig/firebase/FirebaseRemoteConfigService.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using App::Boot;

// The shipped content, as the executable boots it.
class BootE2ETest : public BootTesting::BootFixture {
protected:
    Boot::Options Shipped() const {
        Boot::Options o = Options();
        o.SimulationDir.clear();
        return o;
    }
    // What the executable prints with --registrations, one entry a line; empty when it failed.
    std::vector<std::string> ExecutableRegistrations() const {
        const std::string command = std::string(PQ_PELLIQUIN) + " --registrations --data '" +
                                    (folder / "exe-data").string() + "' 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        if (!pipe) return {};
        std::vector<std::string> lines;
        std::string line;
        for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
};

TEST_F(BootE2ETest, TheExecutableAndTheTestsBootWithTheSameRegistrations) {
    ASSERT_TRUE(Boot::Register(*world, Shipped()).Ok());
    const std::vector<std::string> here = Boot::Registered().Lines();
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(ExecutableRegistrations(), here);
}

TEST_F(BootE2ETest, TheShippedContentBootsCleanlyAndRunsFrames) {
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_TRUE(result.Problems.empty()) << result.Problems.front();
    EXPECT_EQ(world->ActiveScene().name, Boot::kBootSceneName);
    world->Advance(1, 1.0 / Boot::kFrameRate);
    EXPECT_TRUE(Engine::GameObject::Find(Boot::kBootSceneName));
}

// The first line of a logger that starts with `text`; -1 when there is none.
long FirstLine(const std::string& logger, const std::string& text) {
    const auto entries = Engine::Log::Captured();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Tag == logger && entries[i].Message.rfind(text, 0) == 0) return static_cast<long>(i);
    return -1;
}

TEST_F(BootE2ETest, TheBridgesStartAfterTheFirstSceneAndTheProvidersWaitForThem) {
    using namespace OrvendellGames::Bridges;
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    // As `pelliquin --fast --frames 300` runs.
    for (int frame = 0; frame < 300; ++frame) Boot::StepFast(*world, 1.0 / Boot::kFrameRate);
    EXPECT_TRUE(OVAdmostBridge::Instance().Ready());
    EXPECT_TRUE(OVFacebookBridge::Instance().Ready());
    EXPECT_TRUE(OVFirebaseBridge::Instance().Ready());
    EXPECT_TRUE(OVEngineServicesBridge::Instance().Ready());
    EXPECT_TRUE(OrvendellGames::SolvaneModule::Services::Admost::AdmostRemoteConfigService::Instance().Ready());
    // Each provider goes on only once its bridge has reported.
    const long admostBridge = FirstLine("Admost Bridge", "Initialization completed");
    const long admostProvider = FirstLine("Solvane-Admost", "Initialization completed");
    ASSERT_GE(admostBridge, 0);
    EXPECT_GT(admostProvider, admostBridge);
    const long firebaseBridge = FirstLine("Firebase Bridge", "Initialization completed");
    const long firebaseProvider = FirstLine("Solvane-Firebase", "Set config settings");
    ASSERT_GE(firebaseBridge, 0);
    EXPECT_GT(firebaseProvider, firebaseBridge);
}

// The Firebase analytics service goes on after its bridge and carries what the simulation files say.
TEST_F(BootE2ETest, TheFirebaseAnalyticsServiceStartsAfterItsBridge) {
    using OrvendellGames::QuintrelModule::IFirebaseAnalyticsService;
    using OrvendellGames::QuintrelModule::Quintrel;
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    for (int frame = 0; frame < 300; ++frame) Boot::StepFast(*world, 1.0 / Boot::kFrameRate);
    ASSERT_TRUE(OrvendellGames::QuintrelModule::Services::Firebase::FirebaseAnalyticsService::Instance().Ready());
    const long bridge = FirstLine("Firebase Bridge", "Initialization completed");
    ASSERT_GE(bridge, 0);
    EXPECT_GT(FirstLine("Quintrel-Firebase", "Initialization completed"), bridge);
    auto& client = Platform::Sdk::FirebaseAnalytics::Instance();
    EXPECT_EQ(client.UserId(), "desktop-adid-0001");                        // Simulation/Adjust.json
    EXPECT_EQ(client.UserProperty("PackageSource"), "PackageSourceStore");  // Simulation/InstallSource.json
    EXPECT_TRUE(client.CollectionEnabled().has_value());
    auto firebase = Quintrel::Service<IFirebaseAnalyticsService>();
    ASSERT_TRUE(firebase);
    firebase->SendLevelStart("Level 1");
    EXPECT_EQ(client.TraceLines().back(), "LogEvent level_start(level_name=\"Level 1\")");
}

// Every module the shipped content starts reports, and the run logs no error on the way (a remote
// key without a provider, a bad shipped file, a stand-in without its answers).
TEST_F(BootE2ETest, TheShippedRunStartsEveryModuleWithoutAnError) {
    const Boot::Result result = Boot::Start(*world, Shipped());
    ASSERT_TRUE(result.Ok()) << result.Error;
    for (int frame = 0; frame < 600; ++frame) Boot::StepFast(*world, 1.0 / Boot::kFrameRate);
    for (const char* logger : {"PrivacyPolicy", "DataUsageConsentManager", "Solvane", "Solvane-Firebase",
                               "Solvane-Admost", "Quintrel", "Quintrel-Firebase", "Drumlet", "Corvith", "Flarimond", "Brakkon", "Ardelle",
                               "Zelvar"})
        EXPECT_GE(FirstLine(logger, "Initialization completed"), 0) << logger << " did not report";
    for (const auto& entry : Engine::Log::Captured())
        EXPECT_NE(entry.Type, Engine::LogType::Error) << "[" << entry.Tag << "] " << entry.Message;
}

}  // namespace
